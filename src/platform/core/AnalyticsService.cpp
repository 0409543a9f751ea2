/*
 * Stands in for a connected analytics service by writing events to the log and reporting every
 * counter batch as undelivered.
 */
#include "platform/core/AnalyticsService.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace quillmere {
void LogAnalyticsService::LogEvent(std::string_view name, std::string_view parameter, const Value& value) {
    std::string text = "Analytics event " + std::string(name) + " " + std::string(parameter) + "=";
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        text += std::to_string(*i);
    } else {
        text += std::get<std::string>(value);
    }
    Log::Info(text);
}

void LogAnalyticsService::CallFunction(std::string_view function, const Json& data, Delivered done) {
    Log::Debug("Analytics: " + std::string(function) + " not sent while offline (" + std::to_string(data.size()) +
               " counters kept)");
    // Runs before this call returns, so the caller must be ready for its callback already; an
    // empty one is skipped.
    if (done) done(false);
}

}  // namespace quillmere
