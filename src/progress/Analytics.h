#pragma once

#include <string>
#include <string_view>

#include "board/Booster.h"

namespace quillmere {

class AnalyticsService;

// The named events, each sent at once to the analytics service it is given.
class Analytics final {
public:
    static void LevelStarted(AnalyticsService& to, int level, int attemp);
    static void LevelFailed(AnalyticsService& to, int level, int steps);
    static void LevelCompleted(AnalyticsService& to, int level, int attemps, int steps);
    static void BoosterUsed(AnalyticsService& to, Booster booster, int level, int attemp);
    static void PurchaseDone(AnalyticsService& to, std::string_view id, int level, int attemps);
    static void NightStarted(AnalyticsService& to, int level);
    static void NightSkipped(AnalyticsService& to, int level);
    static void SignIn(AnalyticsService& to);
    static void SignOut(AnalyticsService& to);
    static void AdWatched(AnalyticsService& to, std::string_view type);
    // At least five digits, zero-padded: 7 -> "00007".
    static std::string LevelToString(int level);
};

}  // namespace quillmere
