/*
 * Checks the achievement catalogue and how a player's GameData moves through it. An achievement is
 * a row of tiers, and GetAchievement picks the one to show for the given data. Tests change the
 * data by playing steps or setting the level, then ask the tier whether it is completed and how
 * far along it is. Claiming a tier pays its reward and moves the achievement on to the next one.
 * The last test checks the lookup tables for avatars, dragons and eggs.
 */
#include <set>

#include "ProgressFixture.h"
#include "progress/Achievements.h"
#include "progress/Avatars.h"
#include "progress/Dragons.h"

namespace quillmere::test {
namespace {

class AchievementsTest : public ProgressTest {
protected:
    // The achievements of the sandbox's campaign.
    const Achievements catalogue_{CATALOGUE_LEVELS};

    // Finds an achievement by the id of its first tier, so ids of later tiers are not found. An
    // ASSERT cannot be used in a function that returns a value, so a miss records a failure and
    // returns the first achievement to keep the reference valid; the test goes on.
    const Achievement& Find(const std::string& firstTierId) const {
        for (const auto& a : catalogue_.achievements())
            if (a.achievements.front().id == firstTierId) return a;
        ADD_FAILURE() << "no achievement starting with " << firstTierId;
        return catalogue_.achievements().front();
    }
};

// Only the gem and the count vary between tests; the other arguments are fixed.
Step Squash(Tile gem, int count) { return Step::Squash(TileData::New(gem), {0, 1}, 10, count, 0); }

TEST_F(AchievementsTest, CatalogueTiersIdsAndRewards) {
    const auto& all = catalogue_.achievements();
    ASSERT_EQ(all.size(), 15u);
    // One set for the whole catalogue, so an id repeated in a different achievement fails as well.
    std::set<std::string> ids;
    for (const auto& a : all)
        for (const auto& t : a.achievements) EXPECT_TRUE(ids.insert(t.id).second) << t.id;

    const auto& hex = Find("match_hex_2");
    EXPECT_EQ(hex.order, 5);
    EXPECT_EQ(hex.resource, "_Gems/6_hex");
    EXPECT_FLOAT_EQ(hex.resourceScale, 175);
    ASSERT_EQ(hex.achievements.size(), 3u);
    EXPECT_EQ(hex.achievements[2].id, "match_hex_4");
    EXPECT_EQ(hex.achievements[2].reward, 30);
    EXPECT_EQ(hex.achievements[0].text, "Match 2 red gems together");

    const auto& levels = Find("pass_levels10");
    EXPECT_EQ(levels.order, 20);
    ASSERT_EQ(levels.achievements.size(), 13u);
    // Only the first five of the 13 rewards are checked.
    const int rewards[] = {5, 10, 15, 20, 20};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(levels.achievements[static_cast<std::size_t>(i)].reward, rewards[i]);
    EXPECT_EQ(levels.achievements[1].text, "Complete 25 levels");
    EXPECT_EQ(Find("score_higher_than_100").achievements[5].id, "score_higher_than_10000");
    EXPECT_EQ(Find("daily_chests_opened3").resource, "_Chests/DailyChest");
    EXPECT_EQ(Find("flowers_unlocked3").order, 41);
    const auto& last = Find("reached_the_end");
    EXPECT_EQ(last.achievements.front().reward, 50);
    EXPECT_EQ(last.achievements.front().text, "Last level reached!");
}

TEST_F(AchievementsTest, ANewGameHasNothingToClaim) {
    const GameData data = NewGame();
    EXPECT_FALSE(data.HasUnclaimedAchievements(catalogue_));
}

TEST_F(AchievementsTest, SquashingThreeCrystalsMakesTheFirstGreenTierClaimable) {
    GameData data = NewGame();
    data.Step({Squash(Tile::Crystal, 3), Squash(Tile::Crystal, 3), Squash(Tile::Crystal, 3)}, store());
    EXPECT_TRUE(data.HasUnclaimedAchievements(catalogue_));
    const auto& crystal = Find("match_crystal_3");
    const ToAchieve& tier = crystal.GetAchievement(data);
    EXPECT_EQ(tier.text, "Match 3 green gems together");
    EXPECT_TRUE(tier.isCompleted(data));
    // Read after the steps, so the difference below comes from the claim alone.
    const int coins = data.coins;
    data.ClaimAchievement(tier);
    data.ClaimAchievement(tier);  // pays once
    EXPECT_EQ(data.coins, coins + 5);
    EXPECT_EQ(data.stats.totalAchievements, 1);
    const ToAchieve& next = crystal.GetAchievement(data);
    EXPECT_EQ(next.limit, 4);
    // The next tier starts from what was already reached. The nine crystals are not added up: the
    // progress is 3 of 4, so nothing is left to claim.
    EXPECT_EQ(next.progressbar(data), "3/4");
    EXPECT_FLOAT_EQ(next.percentage(data), 0.75f);
    EXPECT_FALSE(data.HasUnclaimedAchievements(catalogue_));
}

TEST_F(AchievementsTest, LevelTiersCountCompletedLevels) {
    GameData data = NewGame();
    const auto& levels = Find("pass_levels10");
    // The level is the one being played, so level 10 means nine completed, and the tier of ten is
    // met at level 11.
    data.level = 10;
    EXPECT_FALSE(levels.achievements[0].isCompleted(data));
    data.level = 11;
    EXPECT_TRUE(levels.achievements[0].isCompleted(data));
    EXPECT_EQ(levels.achievements[0].progressbar(data), "10/10");
    // A later tier that is met waits until the earlier ones are claimed.
    data.level = 60;
    // Compares addresses, to be sure it is the very same tier. With 59 levels completed the tier
    // of 25 is met too, but it has to wait its turn.
    EXPECT_EQ(&levels.GetAchievement(data), &levels.achievements[0]);
    for (const auto& tier : levels.achievements) data.ClaimAchievement(tier);
    // This goes by what was claimed, not by the level, as 59 levels are far from the limit of
    // 1000. With nothing left to claim, GetAchievement still returns a tier.
    EXPECT_TRUE(levels.AllCompleted(data));
    EXPECT_EQ(levels.GetAchievement(data).limit, 1000);
}

TEST_F(AchievementsTest, TheLastLevelTierIsMetPastTheCatalogue) {
    GameData data = NewGame();
    const ToAchieve& tier = Find("reached_the_end").achievements.front();
    data.level = CATALOGUE_LEVELS;
    EXPECT_FALSE(tier.isCompleted(data));
    // Being on the last level is not enough: 44 of the 45 are completed until the level goes one
    // past the catalogue.
    EXPECT_EQ(tier.progressbar(data), "44/45");
    data.level = CATALOGUE_LEVELS + 1;
    EXPECT_TRUE(tier.isCompleted(data));
    EXPECT_FLOAT_EQ(tier.percentage(data), 1.0f);
}

TEST_F(AchievementsTest, AvatarsAndDragons) {
    EXPECT_EQ(Avatars::AvatarToGem(9), Tile::Diamond);
    EXPECT_EQ(Avatars::AvatarToGem(0), Tile::Crystal);
    EXPECT_EQ(Avatars::tresholds[2], 16);
    // Avatar indices start at 0 and the numbers in the resource names at 1, so index 9 is number
    // 10.
    EXPECT_EQ(Avatars::avatars()[9], "_Avatars/10_dragon_avatar");
    EXPECT_EQ(Dragons::LoadDragon(Tile::Tri), "_Dragons/2_dragon");
    EXPECT_EQ(Dragons::LoadEgg(Tile::Diamond), "_Eggs/10_egg");
    // A gem without a dragon gives an empty optional instead of a name.
    EXPECT_FALSE(Dragons::LoadDragon(Tile::Heart).has_value());
    EXPECT_EQ(Dragons::dragons().size(), 10u);
}

}  // namespace
}  // namespace quillmere::test
