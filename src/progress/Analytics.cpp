/*
 * Forwards named game events to the AnalyticsService passed in, keeping no state of its own. Level
 * events carry the level as zero-padded text, a purchase carries its id, and plain occurrences go
 * through Count with the value 1. Parameters whose names are commented out are accepted but not
 * sent.
 */
#include "progress/Analytics.h"

#include <cstdio>

#include "platform/core/AnalyticsService.h"

namespace quillmere {
namespace {

void Count(AnalyticsService& to, std::string_view name) { to.LogEvent(name, "count", std::int64_t{1}); }

}  // namespace

std::string Analytics::LevelToString(int level) {
    char text[24];
    // The width is a minimum, not a limit: 123456 stays "123456", and any int fits the buffer.
    std::snprintf(text, sizeof text, "%05d", level);
    return text;
}

void Analytics::LevelStarted(AnalyticsService& to, int level, int /*attemp*/) {
    to.LogEvent("level_start", "level", LevelToString(level));
}
void Analytics::LevelFailed(AnalyticsService& to, int level, int /*steps*/) {
    to.LogEvent("level_fail", "level", LevelToString(level));
}
void Analytics::LevelCompleted(AnalyticsService& to, int level, int /*attemps*/, int /*steps*/) {
    to.LogEvent("level_complete", "level", LevelToString(level));
}

void Analytics::BoosterUsed(AnalyticsService& to, Booster booster, int /*level*/, int attemp) {
    // Any value other than Hammer and Zap is reported as "shuffle".
    const char* parameter = booster == Booster::Hammer ? "hammer" : booster == Booster::Zap ? "zap" : "shuffle";
    // The booster kind is the parameter's name here, so the attempt travels in a second event: a
    // Zap on attempt 3 sends zap = 1, then attemp = 3.
    to.LogEvent("booster_used", parameter, std::int64_t{1});
    to.LogEvent("booster_used_attemp", "attemp", std::int64_t{attemp});
}

void Analytics::PurchaseDone(AnalyticsService& to, std::string_view id, int /*level*/, int /*attemps*/) {
    to.LogEvent("purchase_done", "id", std::string(id));
}

void Analytics::NightStarted(AnalyticsService& to, int /*level*/) { Count(to, "night_started"); }
void Analytics::NightSkipped(AnalyticsService& to, int /*level*/) { Count(to, "night_skipped"); }
void Analytics::SignIn(AnalyticsService& to) { Count(to, "sign_in"); }
void Analytics::SignOut(AnalyticsService& to) { Count(to, "sign_out"); }
void Analytics::AdWatched(AnalyticsService& to, std::string_view /*type*/) { Count(to, "ad_watched"); }

}  // namespace quillmere
