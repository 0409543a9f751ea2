#include "server/RequestLog.h"

#include <chrono>

#include "platform/core/Log.h"

namespace quillmere::server {

RequestLog::RequestLog() : writer_([this] { Run(); }) {}

RequestLog::~RequestLog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
    Flush();
}

void RequestLog::Add(std::string line) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(line));
}

void RequestLog::WriteOut(std::unique_lock<std::mutex>& lock) {
    std::vector<std::string> lines;
    lines.swap(pending_);
    std::lock_guard writing(writeMutex_);
    lock.unlock();
    for (const auto& line : lines) Log::Info(line);
    lock.lock();
}

void RequestLog::Flush() {
    std::unique_lock lock(mutex_);
    WriteOut(lock);
}

void RequestLog::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, std::chrono::milliseconds(FLUSH_MS), [this] { return stopping_; });
        WriteOut(lock);
    }
}

}  // namespace quillmere::server
