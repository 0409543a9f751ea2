/*
 * Checks how a GameData record moves through levels: loading a board from the catalogue, playing,
 * undoing, completing and failing it, and keeping the tournament books. The tests change the
 * record directly, then compare its fields, the text in the store and the analytics counters. The
 * level's playback list ties the undo tests together: it opens with the seed, moves are appended,
 * and an undone board must equal the initial level with the remaining entries played on it. Where
 * completion is tested, the level is loaded first, then started, then completed, since the counts
 * depend on that order.
 */
#include "ProgressFixture.h"

#include "platform/core/Json.h"

namespace quillmere::test {
namespace {

using LevelBookkeepingTest = ProgressTest;

// Reduces a board to its tile kinds in cell order. Two boards can then be compared by content
// alone, leaving out the undo count, which differs between an undone board and one played straight
// to the same point.
std::vector<Tile> Kinds(const Level& level) {
    std::vector<Tile> kinds;
    for (int i = 0; i < level.CellCount(); ++i) kinds.push_back(level.GetTile(i));
    return kinds;
}

// Swipes until `count` moves were recorded; the directions that moved.
std::vector<Direction> RecordSwipes(Level& level, int count) {
    std::vector<Direction> done;
    // Directions are tried in rotation by round % 4, so a blocked one is simply passed over. The
    // limit of 40 rounds ends the loop on a board that no longer moves; fewer than count
    // directions then come back, which is why callers assert the size.
    for (int round = 0; round < 40 && static_cast<int>(done.size()) < count; ++round) {
        const Direction d = Directions::all[static_cast<std::size_t>(round % 4)];
        const auto before = level.playback.size();
        level.Step(d, true);
        // A swipe that shifts nothing adds no playback entry, so growth of the list is the sign
        // that the board moved.
        if (level.playback.size() > before) done.push_back(d);
    }
    return done;
}

// Scans in index order and gives the first gem's cell, or -1 when the board has none.
int FirstTileIndex(const Level& level) {
    for (int i = 0; i < level.CellCount(); ++i)
        if (Tiles::IsGem(level.GetTile(i))) return i;
    return -1;
}

TEST_F(LevelBookkeepingTest, LoadingTheCampaignLevelCapsAtTheCatalogueAndSaves) {
    GameData data = NewGame();
    data.level = 7;
    // The flag decides whether the loaded level counts as started: true here, false further down,
    // where started must stay unset.
    data.LoadCurrentLevel(catalogue(), true, store());
    EXPECT_EQ(data.currentLevel.levelNumber, 7);
    EXPECT_TRUE(data.currentLevel.started);
    // The test catalogue gives level n a first goal of n, so a goal of 7 proves that the board
    // really is level 7.
    EXPECT_EQ(data.currentLevel.goals.front().goal, 7);
    // Undo starts again from initialLevel, so it has to match the board exactly at the moment of
    // loading.
    EXPECT_EQ(data.initialLevel.ToString(), data.currentLevel.ToString());
    EXPECT_EQ(Stored(), data.ToJson());

    data.level = CATALOGUE_LEVELS;
    data.LoadCurrentLevel(catalogue(), true, store());
    data.LevelStarted(analytics());
    for (auto& goal : data.currentLevel.goals) goal.collected = goal.goal;
    data.LevelCompleted(store(), analytics());
    // A finished campaign is held as one past the last level. With 45 levels, completing 45 gives
    // 46, MaxLevelReached turns true, and the next load falls back to board 45.
    EXPECT_EQ(data.level, CATALOGUE_LEVELS + 1);
    EXPECT_TRUE(data.MaxLevelReached(catalogue()));
    data.LoadCurrentLevel(catalogue(), false, store());
    EXPECT_EQ(data.currentLevel.levelNumber, CATALOGUE_LEVELS);
    EXPECT_FALSE(data.currentLevel.started);
}

TEST_F(LevelBookkeepingTest, TheCatalogueIsReadOnceAndEveryLevelIsAFreshCopy) {
    auto first = GameData::CatalogueLevel(catalogue(), 3);
    auto second = GameData::CatalogueLevel(catalogue(), 3);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->levelNumber, 3);
    EXPECT_EQ(first->goals.front().goal, 3);
    // A freshly prepared level already holds one playback entry, its seed, so a size of n means n
    // - 1 entries come from play.
    ASSERT_EQ(first->playback.size(), 1u);
    ASSERT_EQ(second->playback.size(), 1u);
    EXPECT_NE(first->playback[0], second->playback[0]);  // each prepared with a seed of its own
    ASSERT_EQ(RecordSwipes(*first, 2).size(), 2u);
    // Level numbers start at 1 and the vector at 0, so index 2 holds level 3.
    const Level& kept = catalogue().levels[2];
    EXPECT_TRUE(kept.playback.empty());  // playing a copy leaves the catalogue as it was
    EXPECT_EQ(GameData::CatalogueLevel(catalogue(), 3)->playback.size(), 1u);

    // A new text in the folder leaves the catalogue read as it was; a
    // catalogue read afresh has the new levels only.
    LevelData smaller;
    smaller.levels = {CatalogueEntry(1), CatalogueEntry(2)};
    ASSERT_TRUE(WriteTextFileAtomically(assets().PathOf("Levels"), json::Dump(json::ToJson(smaller))));
    EXPECT_EQ(catalogue().MaxLevel(), CATALOGUE_LEVELS);
    const LevelData reread = LevelData::Load(assets());
    EXPECT_EQ(reread.MaxLevel(), 2);
    EXPECT_TRUE(GameData::CatalogueLevel(catalogue(), 3));
    Log::Capture log;
    // Level 3 is past the two levels of the reread catalogue, so the result is empty and the miss
    // is logged.
    EXPECT_FALSE(GameData::CatalogueLevel(reread, 3));
    EXPECT_TRUE(log.Contains("Level 3 is not in the level catalogue"));
}

TEST_F(LevelBookkeepingTest, CompletingALevelKeepsTheBooks) {
    GameData data = NewGame();
    data.level = 7;
    data.LoadCurrentLevel(catalogue(), true, store());
    data.LevelStarted(analytics());
    data.LevelStarted(analytics());
    EXPECT_EQ(data.levelAttemps, 3);  // the new game counted one for level 1
    // Cleared by hand, so that finding it set again below proves LevelCompleted did it and not an
    // earlier call.
    data.changesToBeSynced = false;
    // Moves the clock away from the start time, so the completion time cannot be confused with it.
    clock_.Advance(Minutes(3));
    data.LevelCompleted(store(), analytics());
    EXPECT_EQ(data.level, 8);
    EXPECT_EQ(data.levelAttemps, 0);
    EXPECT_TRUE(data.currentLevel.ended);
    EXPECT_TRUE(data.changesToBeSynced);
    EXPECT_EQ(data.lastLevelCompletedAt(), Clock::Now());
    EXPECT_EQ(data.stats.totalCompletes, 1);
    // Comparing the whole text shows that the save came after the last change; a field altered
    // after saving would differ here.
    EXPECT_EQ(Stored(), data.ToJson());
    // data.level is 8 by now, but the completion is counted under level 7, the one that was
    // played.
    EXPECT_EQ(counters().ToDictionary().at("level7/completed"), 1);
    EXPECT_TRUE(HasEvent("level_complete"));
}

TEST_F(LevelBookkeepingTest, UndoReplaysAllButTheLastMove) {
    GameData data = NewGame();
    const auto swipes = RecordSwipes(data.currentLevel, 2);
    ASSERT_EQ(swipes.size(), 2u);
    // One seed and two swipes make three entries.
    ASSERT_EQ(data.currentLevel.playback.size(), 3u);

    // The copy carries the same seed, so the first swipe played on it must bring the same new
    // tiles as in the original game.
    Level expected(data.initialLevel);
    expected.Step(swipes[0], true);
    const int number = data.currentLevel.levelNumber;
    ASSERT_GT(number, 0);
    data.Undo();
    EXPECT_EQ(Kinds(data.currentLevel), Kinds(expected));
    EXPECT_EQ(data.currentLevel.playback, expected.playback);
    EXPECT_EQ(data.currentLevel.undosTaken, 1);
    EXPECT_EQ(data.stats.totalUndos, 1);
    EXPECT_EQ(data.currentLevel.levelNumber, number);  // still the same level for the counters

    // A booster use as the last move is dropped whole.
    const int cell = FirstTileIndex(data.currentLevel);
    ASSERT_GE(cell, 0);
    data.currentLevel.Hammer(cell);
    // Seed and first swipe are two entries and the hammer adds three, the first of them a 0 at
    // index 2. Undo has to remove the three together; dropping just the last would leave a broken
    // record to replay.
    ASSERT_EQ(data.currentLevel.playback.size(), 5u);
    ASSERT_EQ(data.currentLevel.playback[2], 0);
    data.Undo();
    EXPECT_EQ(Kinds(data.currentLevel), Kinds(expected));
    EXPECT_EQ(data.currentLevel.undosTaken, 1);  // a recorded move set the count back

    data.Undo();
    EXPECT_EQ(data.currentLevel.playback.size(), 1u);
    EXPECT_EQ(data.currentLevel.undosTaken, 2);
    const auto before = data.currentLevel.ToString();
    data.Undo();  // only the seed: nothing happens
    EXPECT_EQ(data.currentLevel.ToString(), before);
    // Three undos took something back; the fourth found the seed alone and is not counted.
    EXPECT_EQ(data.stats.totalUndos, 3);
}

TEST_F(LevelBookkeepingTest, UndoReplaysBoostersInTheMiddle) {
    GameData data = NewGame();
    ASSERT_EQ(RecordSwipes(data.currentLevel, 1).size(), 1u);
    const int cell = FirstTileIndex(data.currentLevel);
    data.currentLevel.Zap(cell);
    const auto afterZap = Kinds(data.currentLevel);
    // A recorded swipe after the zap is needed here, because otherwise the undo would take back
    // the zap itself. With it, the replay must carry out the swipe and the zap to arrive at
    // afterZap.
    ASSERT_EQ(RecordSwipes(data.currentLevel, 1).size(), 1u);
    data.Undo();
    EXPECT_EQ(Kinds(data.currentLevel), afterZap);
}

TEST_F(LevelBookkeepingTest, CompletingAfterAnUndoCountsUnderItsLevel) {
    GameData data = NewGame();
    data.level = 7;
    data.LoadCurrentLevel(catalogue(), true, store());
    data.LevelStarted(analytics());
    ASSERT_EQ(RecordSwipes(data.currentLevel, 2).size(), 2u);
    data.Undo();
    for (auto& goal : data.currentLevel.goals) goal.collected = goal.goal;
    data.LevelCompleted(store(), analytics());
    const auto counts = counters().ToDictionary();
    EXPECT_EQ(counts.at("level7/completed"), 1);
    // This key would appear if the board rebuilt by Undo had lost its level number.
    EXPECT_EQ(counts.count("level0/completed"), 0u);
    bool sent = false;
    // The event carries the level as text padded to five digits, 7 becoming 00007. std::get throws
    // if the value holds another type, which also fails the test.
    for (const auto& e : events_)
        if (e.name == "level_complete") sent = std::get<std::string>(e.value) == "00007";
    EXPECT_TRUE(sent);
}

TEST_F(LevelBookkeepingTest, StepCollectsScoreCoinsAndMatchesAndSaves) {
    GameData data = NewGame();
    const int coins = data.coins;
    data.Step({Step::Remove(TileData::New(Tile::Coin), 0, 0, 0), Step::Remove(TileData::New(Tile::Coin), 1, 0, 0),
               Step::Squash(TileData::New(Tile::Quad), {2, 3}, 40, 3, 0)},
              store());
    EXPECT_EQ(data.coins, coins + 2);
    // The two coins picked up on the board raise the balance, while the earned total stays at the
    // starting amount.
    EXPECT_EQ(data.stats.totalCoinsEarned, GameData::INITIAL_COINS);
    // The squash's 40 points go towards the next flower, and its match size of 3 becomes the
    // highest match for Quad.
    EXPECT_EQ(data.nextFlowerScoreCollected, 40);
    EXPECT_EQ(data.stats.HighestMatch(Tile::Quad), 3);
    EXPECT_EQ(Stored(), data.ToJson());
}

TEST_F(LevelBookkeepingTest, TournamentAttemptsAndRewards) {
    GameData data = NewGame();
    Level t1 = CatalogueEntry(3);
    t1.tournamentId = "t1";
    Level t2 = CatalogueEntry(3);
    t2.tournamentId = "t2";
    data.LoadLevel(t1, store());
    // Attempts count loads of the same tournament in a row: t1 gives 1, t1 again 2, and the change
    // to t2 starts over at 1.
    EXPECT_EQ(data.tournamentAttemps, 1);
    EXPECT_TRUE(data.currentLevel.started);
    data.LoadLevel(t1, store());
    EXPECT_EQ(data.tournamentAttemps, 2);
    data.LoadLevel(t2, store());
    EXPECT_EQ(data.tournamentAttemps, 1);
    EXPECT_EQ(data.previousTournamentId, "t2");
    EXPECT_EQ(data.stats.totalTournamentsStarted, 3);
    EXPECT_FALSE(data.ShowReturnToFailedLevelButton());

    const int coins = data.coins;
    data.ClaimTournamentReward("t1", GameData::TWO_STAR_REWARD);
    data.ClaimTournamentReward("t1", GameData::TWO_STAR_REWARD);
    EXPECT_EQ(data.coins, coins + 10);
    // The claim is stored as id and reward joined by an underscore. That makes the second claim of
    // 10 a repeat that pays nothing, while the reward of 5 for t1 is still open.
    EXPECT_EQ(data.tournamentRewardsCompleted, std::vector<std::string>{"t1_10"});
    EXPECT_TRUE(data.HasCompletedTournamentReward("t1", 10));
    EXPECT_FALSE(data.HasCompletedTournamentReward("t1", 5));
    // An empty id or a reward of zero is turned down without a trace: no key, no coins, no star.
    data.ClaimTournamentReward("", 5);
    data.ClaimTournamentReward("t1", 0);
    EXPECT_FALSE(data.HasCompletedTournamentReward("", 5));
    EXPECT_EQ(data.coins, coins + 10);
    EXPECT_EQ(data.stats.totalTournamentStarsCollected, 1);

    data.currentTournament = "t2";
    data.ClearTournament(catalogue());
    EXPECT_EQ(data.currentTournament, "");
    EXPECT_TRUE(data.currentLevel.tournamentId.empty());
    EXPECT_FALSE(data.currentLevel.started);

    Level campaign = CatalogueEntry(1);
    // Set by hand to show that LoadLevel with a campaign level resets the count.
    data.levelAttemps = 4;
    data.LoadLevel(campaign, store());
    EXPECT_EQ(data.levelAttemps, 0);
}

TEST_F(LevelBookkeepingTest, UnfinishedLevelAndReturnButton) {
    GameData data = NewGame();
    EXPECT_TRUE(data.HasUnfinishedLevel());
    data.LoadCurrentLevel(catalogue(), false, store());
    EXPECT_FALSE(data.HasUnfinishedLevel());
    data.LoadCurrentLevel(catalogue(), true, store());
    data.LevelFailed(store(), analytics());
    EXPECT_FALSE(data.HasUnfinishedLevel());
    EXPECT_TRUE(data.ShowReturnToFailedLevelButton());
    data.LoadCurrentLevel(catalogue(), true, store());
    data.EndLevel(store(), analytics());
    EXPECT_FALSE(data.HasUnfinishedLevel());
    EXPECT_TRUE(data.ShowReturnToFailedLevelButton());
    data.LoadCurrentLevel(catalogue(), true, store());
    EXPECT_FALSE(data.ShowReturnToFailedLevelButton());

    Level stuck(2, 2);  // full, and no two equal gems in a line
    stuck.SetTile(0, 0, Tile::Crystal).SetTile(1, 0, Tile::Tri).SetTile(0, 1, Tile::Tri).SetTile(1, 1, Tile::Crystal);
    stuck.AddGoal(Tile::Quad, 1);
    // Started and with an unmet goal, the board lacks nothing but a possible move, so that alone
    // makes it count as finished.
    stuck.started = true;
    data.currentLevel = stuck;
    EXPECT_FALSE(data.HasUnfinishedLevel());
    // One empty cell gives the neighbouring gems room to slide, so the level can be played again.
    data.currentLevel.SetTile(0, 0, Tile::Empty);
    EXPECT_TRUE(data.HasUnfinishedLevel());
}

}  // namespace
}  // namespace quillmere::test
