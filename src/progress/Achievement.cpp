/*
 * Builds the game's achievements, each a list of tiers with an id, a limit, a reward and functions
 * that compute its progress from GameData. The tiers hold no progress themselves: their functions
 * read it afresh from the data passed in, and a tier counts as claimed when its id is in
 * achievementsCompleted. The factories differ mainly in which number they read, and the
 * Achievements constructor calls them to fill the list.
 */
#include "progress/Achievement.h"

#include <algorithm>

#include "progress/Achievements.h"
#include "progress/GameData.h"

namespace quillmere {
namespace {

// Matches by exact id. As ids are built from a prefix and a limit, changing either one makes a
// tier unclaimed for data that holds the old id.
bool Claimed(const GameData& data, const std::string& id) {
    return std::find(data.achievementsCompleted.begin(), data.achievementsCompleted.end(), id) !=
           data.achievementsCompleted.end();
}

std::string Replace(std::string text, int limit) {
    // Replaces the first "{0}" only; a text without one comes back unchanged.
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(limit));
    return text;
}

using Current = std::function<int(const GameData&)>;

// A tier met when current >= limit, with progress current / limit.
ToAchieve AtLeast(std::string id, int limit, int reward, Current current) {
    ToAchieve t;
    t.id = std::move(id);
    t.limit = limit;
    t.reward = reward;
    // Captures by value, so the functions stay valid after the factory's arguments are gone.
    t.isCompleted = [current, limit](const GameData& d) { return current(d) >= limit; };
    t.percentage = [current, limit](const GameData& d) {
        // Not capped: 12 of 10 gives 1.2. The casts keep it from being a whole-number division,
        // and the limit must not be 0.
        return static_cast<float>(current(d)) / static_cast<float>(limit);
    };
    t.progressbar = [current, limit](const GameData& d) {
        return std::to_string(current(d)) + "/" + std::to_string(limit);
    };
    return t;
}

// The tiers of the level, score, daily chest and flower achievements.
std::vector<ToAchieve> Tiers(const std::string& prefix, const std::vector<int>& limits, const Current& current) {
    std::vector<ToAchieve> out;
    for (std::size_t i = 0; i < limits.size(); ++i) {
        // Rewards run 5, 10, 15, 20 and then stay at 20 however many tiers follow.
        const int reward = std::min(5 * static_cast<int>(i) + 5, 20);
        out.push_back(AtLeast(prefix + std::to_string(limits[i]), limits[i], reward, current));
    }
    return out;
}

}  // namespace

Achievement::Achievement(int order_, std::string text_, std::string resource_, float resourceScale_,
                         std::vector<ToAchieve> toAchieve)
    : text(std::move(text_)),
      resource(std::move(resource_)),
      resourceScale(resourceScale_),
      achievements(std::move(toAchieve)),
      order(order_) {
    // Reads the member `text`, as the parameter text_ has already been moved from. The member
    // keeps its "{0}", while a tier with limit 3 gets "Match 3 green gems together".
    for (auto& tier : achievements) tier.text = Replace(text, tier.limit);
}

// Asks whether the tiers are claimed, not whether their limits are reached.
bool Achievement::AllCompleted(const GameData& data) const {
    return std::all_of(achievements.begin(), achievements.end(),
                       [&](const ToAchieve& t) { return Claimed(data, t.id); });
}

const ToAchieve& Achievement::GetAchievement(const GameData& data) const {
    // The first unclaimed tier in list order, so limits must be listed in rising order for the
    // tiers to come up one after another.
    for (const auto& tier : achievements)
        if (!Claimed(data, tier.id)) return tier;
    // With everything claimed the last tier stays on show. The list must hold at least one tier,
    // and the reference is valid only as long as this achievement.
    return achievements.back();
}

Achievement Achievement::MatchGems(Tile gem, const std::string& id, const std::string& color,
                                   const std::string& resource, int baseReward, const std::vector<int>& toMatch) {
    std::vector<ToAchieve> tiers;
    for (std::size_t i = 0; i < toMatch.size(); ++i) {
        // The reward grows by the base with each tier: a base of 10 with limits 2, 3, 4 pays 10,
        // 20 and 30.
        tiers.push_back(AtLeast(id + "_" + std::to_string(toMatch[i]), toMatch[i],
                                baseReward * (static_cast<int>(i) + 1),
                                [gem](const GameData& d) { return d.stats.HighestMatch(gem); }));
    }
    return Achievement(Tiles::GemIndex(gem), "Match {0} " + color + " gems together", resource, 175, std::move(tiers));
}

Achievement Achievement::PassLevels(const std::vector<int>& levelsToComplete) {
    // Levels completed is level - 1; a tier is met when level > limit.
    return Achievement(20, "Complete {0} levels", "_Star/Star", 185,
                       Tiers("pass_levels", levelsToComplete, [](const GameData& d) { return d.level - 1; }));
}

Achievement Achievement::ScoreHigher(const std::vector<int>& toScore) {
    return Achievement(
        30, "Score higher than {0}", "_Star/Star", 185,
        Tiers("score_higher_than_", toScore, [](const GameData& d) { return d.stats.highestLevelScore; }));
}

Achievement Achievement::OpenDailyChests(const std::vector<int>& toOpen) {
    return Achievement(
        40, "Open {0} daily chests", "_Chests/DailyChest", 125,
        Tiers("daily_chests_opened", toOpen, [](const GameData& d) { return d.stats.totalDailyChestsOpened; }));
}

Achievement Achievement::UnlockFlowers(const std::vector<int>& toUnlock) {
    // Progress is the number of entries in the collection, so it follows that container's size
    // with no counter of its own.
    return Achievement(41, "Unlock {0} flowers", "_Flowers/Daisy1", 80,
                       Tiers("flowers_unlocked", toUnlock,
                             [](const GameData& d) { return static_cast<int>(d.flowerCollection.size()); }));
}

Achievement Achievement::LastLevelReached(int catalogueLevels) {
    const int maxLevel = catalogueLevels;
    // Built by hand rather than with AtLeast, because progress is measured against the number of
    // levels while `limit` is 1.
    ToAchieve t;
    t.id = "reached_the_end";
    t.limit = 1;
    t.reward = 50;
    // With 500 levels this is met at level 501, when the bar reads "500/500".
    t.isCompleted = [maxLevel](const GameData& d) { return maxLevel < d.level; };
    t.percentage = [maxLevel](const GameData& d) {
        // The lower bound of 1 avoids dividing by zero when there are no levels.
        return static_cast<float>(d.level - 1) / static_cast<float>(std::max(maxLevel, 1));
    };
    t.progressbar = [maxLevel](const GameData& d) {
        return std::to_string(d.level - 1) + "/" + std::to_string(maxLevel);
    };
    return Achievement(100, "Last level reached!", "_Star/Star", 185, {t});
}

Achievements::Achievements(int catalogueLevels) {
    std::vector<Achievement>& out = list_;
    // The limits given here become part of the tier ids, such as "match_crystal_3", and their
    // position in the list sets the reward, so inserting a limit also raises the rewards of the
    // gem tiers after it.
    out.push_back(Achievement::MatchGems(Tile::Crystal, "match_crystal", "green", "_Gems/1_crystal", 5, {3, 4, 5}));
    out.push_back(Achievement::MatchGems(Tile::Tri, "match_tri", "yellow", "_Gems/2_tri", 5, {3, 4, 5}));
    out.push_back(Achievement::MatchGems(Tile::Quad, "match_quad", "light blue", "_Gems/3_quad", 5, {3, 4, 5}));
    out.push_back(Achievement::MatchGems(Tile::Penta, "match_penta", "blue", "_Gems/4_penta", 5, {2, 3, 4, 5}));
    out.push_back(Achievement::MatchGems(Tile::Gem, "match_gem", "light green", "_Gems/5_gem", 5, {2, 3, 4, 5}));
    out.push_back(Achievement::MatchGems(Tile::Hex, "match_hex", "red", "_Gems/6_hex", 10, {2, 3, 4}));
    out.push_back(Achievement::MatchGems(Tile::Sapphire, "match_sapphire", "orange", "_Gems/7_sapphire", 10, {2, 3}));
    out.push_back(Achievement::MatchGems(Tile::Drop, "match_drop", "purple", "_Gems/8_drop", 15, {2, 3}));
    out.push_back(Achievement::MatchGems(Tile::Circle, "match_circle", "pink", "_Gems/9_circle", 20, {2, 3}));
    out.push_back(Achievement::MatchGems(Tile::Diamond, "match_diamond", "white", "_Gems/10_diamond", 30, {2, 3}));
    out.push_back(Achievement::PassLevels({10, 25, 50, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
    out.push_back(Achievement::ScoreHigher({100, 250, 1000, 2500, 5000, 10000}));
    out.push_back(Achievement::OpenDailyChests({3, 5, 10, 20, 30, 50, 100}));
    out.push_back(Achievement::UnlockFlowers({3, 10, 20, 30, 40, 50}));
    out.push_back(Achievement::LastLevelReached(catalogueLevels));
}

}  // namespace quillmere
