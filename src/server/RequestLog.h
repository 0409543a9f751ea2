#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quillmere::server {

// One log line per request, written by a thread of its own: request threads
// only append to a buffer, so they never queue on the log's lock and its
// write. Lines reach the log within FLUSH_MS, in the order they were added.
class RequestLog final {
public:
    static constexpr int FLUSH_MS = 50;

    RequestLog();
    ~RequestLog();  // writes what is left
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    // Control and format characters are written escaped (SafeText::Escape),
    // so a request's path cannot start a line of its own in the log.
    void Add(std::string_view line);
    // Writes every line added so far before returning.
    void Flush();

private:
    void Run();
    void Drain();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::string> pending_;
    std::mutex writeMutex_;  // keeps the writer thread and Flush() in order
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace quillmere::server
