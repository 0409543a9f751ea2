#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/JsonFwd.h"

namespace quillmere {

// Where the game's analytics go: named events with one named parameter, and
// the batch of aggregated counters for the "analyticsEvent" cloud function.
// The default service writes each event as one log line and delivers no
// counter batch, so stored counters stay stored until a connected service
// takes them.
class AnalyticsService {
public:
    using Value = std::variant<std::int64_t, std::string>;
    // Called once, on the game's thread, with whether the batch was delivered.
    using Delivered = std::function<void(bool delivered)>;

    virtual ~AnalyticsService() = default;

    virtual void LogEvent(std::string_view name, std::string_view parameter, const Value& value) = 0;
    // Sends `data` to the callable cloud function `function`.
    virtual void CallFunction(std::string_view function, const Json& data, Delivered done) = 0;
};

// The offline service: one log line per event, e.g.
// "Analytics event level_start level=00007"; counter batches stay undelivered.
class LogAnalyticsService final : public AnalyticsService {
public:
    void LogEvent(std::string_view name, std::string_view parameter, const Value& value) override;
    void CallFunction(std::string_view function, const Json& data, Delivered done) override;
};

}  // namespace quillmere
