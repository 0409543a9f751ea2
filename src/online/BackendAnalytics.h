#pragma once

#include "online/Backend.h"
#include "platform/core/AnalyticsService.h"

namespace quillmere {

// The analytics service over the back end: named events go to
// "/v1/analytics/events" (and to the log), counter batches to the function
// that names them, each under a batch id of its own. Lives as long as the
// program; its answers run on the game's thread.
class BackendAnalyticsService final : public AnalyticsService {
public:
    explicit BackendAnalyticsService(Backend& backend) : backend_(backend) {}

    void LogEvent(std::string_view name, std::string_view parameter, const Value& value) override;
    void CallFunction(std::string_view function, const Json& data, Delivered done) override;

private:
    Backend& backend_;
    LogAnalyticsService log_;
};

}  // namespace quillmere
