#pragma once

#include <string>
#include <string_view>

#include "board/Booster.h"

namespace quillmere {

// The named events sent at once to the analytics service.
class Analytics final {
public:
    static void LevelStarted(int level, int attemp);
    static void LevelFailed(int level, int steps);
    static void LevelCompleted(int level, int attemps, int steps);
    static void BoosterUsed(Booster booster, int level, int attemp);
    static void PurchaseDone(std::string_view id, int level, int attemps);
    static void NightStarted(int level);
    static void NightSkipped(int level);
    static void SignIn();
    static void SignOut();
    static void AdWatched(std::string_view type);
    // At least five digits, zero-padded: 7 -> "00007".
    static std::string LevelToString(int level);
};

}  // namespace quillmere
