/*
 * Moves log lines from request threads to the log through a buffer. Add escapes and appends; the
 * writer thread in Run wakes at intervals and calls Drain, which Flush and the destructor use too.
 */
#include "server/RequestLog.h"

#include <chrono>

#include "platform/core/Log.h"
#include "server/SafeText.h"

namespace quillmere::server {

RequestLog::RequestLog(std::size_t maxPending) : maxPending_(maxPending), writer_([this] { Run(); }) {}

RequestLog::~RequestLog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
    Flush();
}

void RequestLog::Add(std::string_view line) {
    std::string escaped = SafeText::Escape(line);
    std::lock_guard lock(mutex_);
    if (pending_.size() >= maxPending_) {
        ++dropped_;
        return;
    }
    pending_.push_back(std::move(escaped));
}

void RequestLog::Drain() {
    // The write lock is always taken before the buffer's, never the other way.
    std::lock_guard writing(writeMutex_);
    std::vector<std::string> lines;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the buffer at once, so Add never waits while lines are written.
        lines.swap(pending_);
    }
    for (const auto& line : lines) Log::Info(line);
}

void RequestLog::Flush() { Drain(); }

void RequestLog::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, std::chrono::milliseconds(FLUSH_MS), [this] { return stopping_; });
        // Drain locks this mutex itself, and it is not recursive, so holding it here would
        // deadlock.
        lock.unlock();
        Drain();
        lock.lock();
    }
}

}  // namespace quillmere::server
