#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quillmere::server {

// One log line per request, written by a thread of its own: request threads
// only append to a buffer, so they never queue on the log's lock and its
// write. Lines reach the log within FLUSH_MS, in the order they were added.
// The buffer holds at most `maxPending` lines: while the log cannot keep up
// (a reader of standard error that stopped reading) further lines are
// dropped and counted, so memory stays bounded.
class RequestLog final {
public:
    static constexpr int FLUSH_MS = 50;
    static constexpr std::size_t MAX_PENDING = 10000;

    explicit RequestLog(std::size_t maxPending = MAX_PENDING);
    ~RequestLog();  // writes what is left
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    // Control and format characters are written escaped (SafeText::Escape),
    // so a request's path cannot start a line of its own in the log.
    void Add(std::string_view line);
    // Writes every line added so far before returning.
    void Flush();
    // Lines dropped so far because the buffer was full.
    std::uint64_t dropped() const { return dropped_.load(); }

private:
    void Run();
    void Drain();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::string> pending_;
    std::mutex writeMutex_;  // keeps the writer thread and Flush() in order
    bool stopping_ = false;
    std::size_t maxPending_;
    std::atomic<std::uint64_t> dropped_{0};
    std::thread writer_;
};

}  // namespace quillmere::server
