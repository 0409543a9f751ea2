/*
 * Sends log lines through one process-wide spdlog logger to a distributing sink, which hands them
 * on to the console, to files and to captures. The static calls escape the text first, and the
 * level is checked at the logger, so it holds for all outputs alike. Outputs are attached to and
 * removed from the distributing sink while the logger itself stays the same. A capture shares its
 * line buffer with the sink that fills it.
 */
#include "platform/core/Log.h"

#include <algorithm>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/core/Utf8.h"

namespace quillmere {
namespace {

class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit CaptureSink(std::shared_ptr<Log::Capture::Buffer> buffer) : buffer_(std::move(buffer)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The mutex in base_sink covers only the sink side; Lines() and Contains() read the buffer
        // from outside under this one.
        std::lock_guard lock(buffer_->mutex);
        buffer_->lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}

private:
    std::shared_ptr<Log::Capture::Buffer> buffer_;
};

struct Logger {
    std::shared_ptr<spdlog::sinks::dist_sink_mt> sinks = std::make_shared<spdlog::sinks::dist_sink_mt>();
    std::shared_ptr<spdlog::sinks::sink> console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<spdlog::logger> logger;

    Logger() {
        sinks->add_sink(console);
        logger = std::make_shared<spdlog::logger>("quillmere", sinks);
        logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        logger->set_level(spdlog::level::info);
        // Lines of lower levels may sit in a file's buffer until a warning or error flushes them.
        logger->flush_on(spdlog::level::warn);
    }
};

Logger& Instance() {
    static Logger instance;
    return instance;
}

// The text is passed as an argument to "{}", so braces in it are not read as format fields.
void Write(spdlog::level::level_enum level, std::string_view text) {
    // Text from outside (answers, links, names) often rides along: a log
    // line carries no terminal escape sequence nor raw bytes.
    Instance().logger->log(level, "{}", EscapeControls(text, true));
}

}  // namespace

void Log::Debug(std::string_view text) { Write(spdlog::level::debug, text); }
void Log::Info(std::string_view text) { Write(spdlog::level::info, text); }
void Log::Warning(std::string_view text) { Write(spdlog::level::warn, text); }
void Log::Error(std::string_view text) { Write(spdlog::level::err, text); }

void Log::SetLevel(Level level) {
    // Indexed by Level, so the entries must keep the order of its enumerators.
    static constexpr spdlog::level::level_enum levels[] = {spdlog::level::debug, spdlog::level::info,
                                                           spdlog::level::warn, spdlog::level::err, spdlog::level::off};
    Instance().logger->set_level(levels[static_cast<int>(level)]);
}

void Log::SetConsole(bool enabled) {
    auto& instance = Instance();
    // Removed first in both cases, so enabling twice does not attach the console twice and double
    // its lines.
    instance.sinks->remove_sink(instance.console);
    if (enabled) instance.sinks->add_sink(instance.console);
}

bool Log::AddFile(const std::string& path) {
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path);
        Instance().sinks->add_sink(sink);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        Error(std::string("Could not open the log file ") + path + ": " + e.what());
        return false;
    }
}

Log::Capture::Capture() : buffer_(std::make_shared<Buffer>()) {
    auto sink = std::make_shared<CaptureSink>(buffer_);
    sink_ = sink;
    Instance().sinks->add_sink(sink);
}

Log::Capture::~Capture() {
    auto& sinks = Instance().sinks;
    const auto all = sinks->sinks();  // a copy: remove_sink changes the list
    for (const auto& sink : all) {
        // sink_ is typed void, so the match is by address.
        if (sink.get() == sink_.get()) sinks->remove_sink(sink);
    }
}

std::vector<std::string> Log::Capture::Lines() const {
    std::lock_guard lock(buffer_->mutex);
    return buffer_->lines;
}

bool Log::Capture::Contains(std::string_view text) const {
    std::lock_guard lock(buffer_->mutex);
    return std::any_of(buffer_->lines.begin(), buffer_->lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

}  // namespace quillmere
