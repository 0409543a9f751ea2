#pragma once

#include <string>
#include <vector>

#include "board/Tile.h"
#include "progress/ToAchieve.h"

namespace quillmere {

// One line of the achievements screen: a goal with tiers claimed in order.
class Achievement final {
public:
    std::string text;  // title pattern with "{0}" for a tier's limit
    std::string resource;
    float resourceScale = 1;
    std::vector<ToAchieve> achievements;
    int order = 0;

    Achievement(int order, std::string text, std::string resource, float resourceScale,
                std::vector<ToAchieve> toAchieve);

    bool AllCompleted(const GameData& data) const;
    // The first unclaimed tier; the last tier when all are claimed.
    const ToAchieve& GetAchievement(const GameData& data) const;

    // The builders of the catalogue.
    static Achievement MatchGems(Tile gem, const std::string& id, const std::string& color, const std::string& resource,
                                 int baseReward, const std::vector<int>& toMatch);
    static Achievement PassLevels(const std::vector<int>& levelsToComplete);
    static Achievement ScoreHigher(const std::vector<int>& toScore);
    static Achievement OpenDailyChests(const std::vector<int>& toOpen);
    static Achievement UnlockFlowers(const std::vector<int>& toUnlock);
    static Achievement LastLevelReached(int catalogueLevels);
};

}  // namespace quillmere
