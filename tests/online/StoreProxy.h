#pragma once

// A stand-in between the game and a real back end on loopback: it forwards
// every request, except those whose path ends with a chosen suffix, which it
// holds unanswered, forwards and then loses the answer of, or answers with
// garbage. The store tests use it to stop the game at the moment they want.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillmere::online::test {

class StoreProxy final {
public:
    enum class Rule {
        Forward,
        Hold,  // not answered until released (then a 503)
        LoseAnswer,  // reaches the back end; its answer is lost (a 503 instead)
        Garbage,  // a 200 that is no JSON
    };

    StoreProxy(std::string host, int port) : host_(std::move(host)), port_(port) {
        auto handle = [this](const httplib::Request& request, httplib::Response& response) {
            Handle(request, response);
        };
        server_.Get(".*", handle);
        server_.Post(".*", handle);
        server_.Patch(".*", handle);
        server_.Delete(".*", handle);
        listenPort_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~StoreProxy() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        server_.stop();
        thread_.join();
    }
    StoreProxy(const StoreProxy&) = delete;
    StoreProxy& operator=(const StoreProxy&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(listenPort_); }

    // The rule for paths ending with `suffix` ("" matches every path).
    void Set(const std::string& suffix, Rule rule) {
        std::lock_guard lock(mutex_);
        rules_[suffix] = rule;
    }
    // Waits until a request whose path ends with `suffix` has come (and, for
    // a lost answer, reached the back end); false after `limit`.
    bool AwaitRequest(const std::string& suffix, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return Seen(suffix); });
    }
    // Answers every held request with a 503 and forwards from now on.
    void Release() {
        {
            std::lock_guard lock(mutex_);
            ++releases_;
            rules_.clear();
        }
        changed_.notify_all();
    }
    std::vector<std::string> paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }

private:
    bool Seen(const std::string& suffix) const {
        for (const std::string& path : paths_) {
            if (path.ends_with(suffix)) return true;
        }
        return false;
    }
    Rule RuleFor(const std::string& path) const {
        for (const auto& [suffix, rule] : rules_) {
            if (!suffix.empty() && path.ends_with(suffix)) return rule;
        }
        const auto all = rules_.find("");
        return all != rules_.end() ? all->second : Rule::Forward;
    }

    void Handle(const httplib::Request& request, httplib::Response& response) {
        Rule rule;
        {
            std::lock_guard lock(mutex_);
            rule = RuleFor(request.path);
        }
        if (rule == Rule::Garbage) {
            Note(request.path);
            response.set_content("<html>Gateway of garbage", "text/html");
            return;
        }
        if (rule == Rule::Hold) {
            Note(request.path);
            std::unique_lock lock(mutex_);
            const int release = releases_;
            changed_.wait(lock, [&] { return stopping_ || releases_ != release; });
            response.status = 503;
            return;
        }
        httplib::Client client(host_, port_);
        httplib::Headers headers;
        for (const char* name : {"Authorization"}) {
            if (request.has_header(name)) headers.emplace(name, request.get_header_value(name));
        }
        const std::string type =
            request.has_header("Content-Type") ? request.get_header_value("Content-Type") : "application/json";
        httplib::Result answer = request.method == "GET"     ? client.Get(request.path, request.params, headers)
                                 : request.method == "POST"  ? client.Post(request.path, headers, request.body, type)
                                 : request.method == "PATCH" ? client.Patch(request.path, headers, request.body, type)
                                                             : client.Delete(request.path, headers, request.body, type);
        Note(request.path);
        if (!answer || rule == Rule::LoseAnswer) {
            response.status = 503;
            return;
        }
        response.status = answer->status;
        response.set_content(answer->body, answer->get_header_value("Content-Type"));
    }
    void Note(const std::string& path) {
        {
            std::lock_guard lock(mutex_);
            paths_.push_back(path);
        }
        changed_.notify_all();
    }

    std::string host_;
    int port_ = 0;
    httplib::Server server_;
    std::thread thread_;
    int listenPort_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Rule> rules_;
    std::vector<std::string> paths_;
    bool stopping_ = false;
    int releases_ = 0;
};

}  // namespace quillmere::online::test
