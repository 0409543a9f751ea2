/*
 * Checks that LogAnalyticsService writes events to the log as a name with key=value, for text and
 * numbers alike, and reports a batch as not delivered.
 */
#include "platform/core/AnalyticsService.h"

#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace quillmere {
namespace {

TEST(AnalyticsServiceTest, TheOfflineServiceLogsEventsAndDeliversNoBatch) {
    LogAnalyticsService service;
    Log::Capture log;
    service.LogEvent("level_start", "level", std::string("00007"));
    service.LogEvent("booster_used_attemp", "attemp", std::int64_t{3});
    EXPECT_TRUE(log.Contains("Analytics event level_start level=00007"));
    EXPECT_TRUE(log.Contains("Analytics event booster_used_attemp attemp=3"));

    std::optional<bool> delivered;
    // Nothing is pumped before the check, so the completion has to run inside the call.
    service.CallFunction("analyticsEvent", Json{{"level1/started", 1}}, [&](bool ok) { delivered = ok; });
    ASSERT_TRUE(delivered.has_value());
    EXPECT_FALSE(*delivered);
}

}  // namespace
}  // namespace quillmere
