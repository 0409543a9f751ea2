/*
 * Delivers analytics through Backend without keeping the request handles: both calls are detached
 * and their answers only log a failure or inform the caller. Named events are written to the log
 * first and then posted as a list of one, while counter batches go to the function they name.
 */
#include "online/BackendAnalytics.h"

#include "online/Secrets.h"
#include "platform/core/Log.h"

namespace quillmere {

void BackendAnalyticsService::LogEvent(std::string_view name, std::string_view parameter, const Value& value) {
    log_.LogEvent(name, parameter, value);
    // With no account the event stays in the log only; it is not queued for later.
    if (!backend_.auth().HasUser()) return;
    Json event{{"name", name}, {"parameter", parameter}};
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        event["value"] = *number;
    } else {
        event["value"] = std::get<std::string>(value);
    }
    backend_
        .Call("POST", "/v1/analytics/events", Json{{"events", Json::array({event})}},
              [](const HttpResponse& response) {
                  if (!response.Ok()) Log::Debug("An analytics event was not delivered: " + response.Describe());
              })
        .Detach();
}

void BackendAnalyticsService::CallFunction(std::string_view function, const Json& data, Delivered done) {
    // The back end counts a batch once per id; each call is a batch of its own.
    const Json body{{"batchId", Secrets::Base64Url(Secrets::RandomBytes(18))}, {"data", data}};
    backend_
        .Call("POST", "/v1/functions/" + std::string(function), body,
              [done = std::move(done)](const HttpResponse& response) {
                  if (!response.Ok()) Log::Warning("The analytics counters were not delivered: " + response.Describe());
                  // An empty `done` is allowed; otherwise it hears of failure as well as success.
                  if (done) done(response.Ok());
              })
        .Detach();
}

}  // namespace quillmere
