/*
 * Finds achievement tiers that are completed but not yet claimed, and pays out a claimed tier's
 * coins, with the ids in achievementsCompleted deciding what still counts as unclaimed.
 */
#include <algorithm>

#include "progress/Achievements.h"
#include "progress/GameData.h"

namespace quillmere {

bool GameData::HasUnclaimedAchievements(const Achievements& catalogue) const {
    for (const auto& achievement : catalogue.achievements()) {
        const ToAchieve& tier = achievement.GetAchievement(*this);
        const bool claimed = std::find(achievementsCompleted.begin(), achievementsCompleted.end(), tier.id) !=
                             achievementsCompleted.end();
        if (!claimed && tier.isCompleted(*this)) return true;
    }
    return false;
}

// Completion is not checked here, so callers check it first; a repeated claim pays nothing.
void GameData::ClaimAchievement(const ToAchieve& tier) {
    if (std::find(achievementsCompleted.begin(), achievementsCompleted.end(), tier.id) != achievementsCompleted.end())
        return;
    achievementsCompleted.push_back(tier.id);
    AddCoins(tier.reward);
    stats.AchievementClaimed(level);
}

}  // namespace quillmere
