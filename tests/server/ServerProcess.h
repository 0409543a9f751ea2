#pragma once

// The real quillmere-server program, started on a free loopback port for
// tests that need a process of its own (kill -9, the operator's commands
// beside a running server).
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace quillmere::server::test {

inline int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

class ServerProcess {
public:
    // `arguments` follow "serve --port P"; the server's log goes to `logFile`.
    bool Start(int port, std::vector<std::string> arguments, const std::string& logFile) {
        port_ = port;
        std::vector<std::string> args = {QUILLMERE_SERVER_PROGRAM, "serve", "--port", std::to_string(port)};
        args.insert(args.end(), arguments.begin(), arguments.end());
        pid_ = fork();
        if (pid_ == 0) {
            // A test that dies (a crash, a timeout) takes its server with it.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            if (!std::freopen(logFile.c_str(), "a", stderr)) _exit(126);
            execv(argv[0], argv.data());
            _exit(127);
        }
        httplib::Client probe("127.0.0.1", port);
        for (int i = 0; i < 500; ++i) {
            if (auto res = probe.Get("/healthz"); res && res->status == 200) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Sends `signal` and waits; the exit status as waitpid gives it.
    int Signal(int signal) {
        if (pid_ <= 0) return -1;
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    ~ServerProcess() { Signal(SIGKILL); }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace quillmere::server::test
