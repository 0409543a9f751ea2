/*
 * Turns game happenings into named events and hands them to the shared analytics service. Every
 * event carries exactly one parameter: a level, an id, an attempt number, or a plain count of 1
 * where nothing else is reported.
 */
#include "progress/Analytics.h"

#include <cstdio>

#include "platform/core/AnalyticsService.h"

namespace quillmere {
namespace {

void Send(std::string_view name, std::string_view parameter, AnalyticsService::Value value) {
    AnalyticsService::Shared().LogEvent(name, parameter, value);
}

void Count(std::string_view name) { Send(name, "count", std::int64_t{1}); }

}  // namespace

// Pads with zeros to five digits, so 42 becomes "00042" and levels up to 99999 sort as text in
// number order.
std::string Analytics::LevelToString(int level) {
    char text[24];
    std::snprintf(text, sizeof text, "%05d", level);
    return text;
}

void Analytics::LevelStarted(int level, int /*attemp*/) { Send("level_start", "level", LevelToString(level)); }
void Analytics::LevelFailed(int level, int /*steps*/) { Send("level_fail", "level", LevelToString(level)); }
void Analytics::LevelCompleted(int level, int /*attemps*/, int /*steps*/) {
    Send("level_complete", "level", LevelToString(level));
}

// Sends two events, since one holds a single parameter: the first names the booster, the second
// gives the attempt. A booster other than hammer or zap is reported as "shuffle".
void Analytics::BoosterUsed(Booster booster, int /*level*/, int attemp) {
    const char* parameter = booster == Booster::Hammer ? "hammer" : booster == Booster::Zap ? "zap" : "shuffle";
    Send("booster_used", parameter, std::int64_t{1});
    Send("booster_used_attemp", "attemp", std::int64_t{attemp});
}

void Analytics::PurchaseDone(std::string_view id, int /*level*/, int /*attemps*/) {
    Send("purchase_done", "id", std::string(id));
}

void Analytics::NightStarted(int /*level*/) { Count("night_started"); }
void Analytics::NightSkipped(int /*level*/) { Count("night_skipped"); }
void Analytics::SignIn() { Count("sign_in"); }
void Analytics::SignOut() { Count("sign_out"); }
void Analytics::AdWatched(std::string_view /*type*/) { Count("ad_watched"); }

}  // namespace quillmere
