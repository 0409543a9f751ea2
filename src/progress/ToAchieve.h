#pragma once

#include <functional>
#include <string>

namespace quillmere {

class GameData;

// One tier of an achievement.
struct ToAchieve {
    std::string id;  // stored in GameData::achievementsCompleted once claimed
    std::string text;
    int limit = 0;
    int reward = 0;  // coins
    std::function<bool(const GameData&)> isCompleted;
    std::function<float(const GameData&)> percentage;  // not clamped
    std::function<std::string(const GameData&)> progressbar;  // "7/10"
};

}  // namespace quillmere
