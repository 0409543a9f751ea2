/*
 * Checks that a recorded level can be replayed to the same result, and that levels survive being
 * written to and read from JSON and text. A recording is a list of integers: the seed first, then
 * swipes as direction numbers and boosters as a 0 followed by booster and cell. Replaying prepares
 * a copy of the design with that seed and repeats the moves, so both sides must make the same
 * random draws in the same order. The remaining tests cover the catalogue, the design checker and
 * the editor's records.
 */
#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "board/LevelCheck.h"
#include "board/LevelData.h"
#include "board/LevelOnEditor.h"
#include "board/Playback.h"
#include "board/detail/LevelInternals.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace quillmere {
namespace {

using detail::LevelInternals;
using test::Board;

Level Design() {
    Level level = Board({"1.2.", ".s..", "..1B", "c..."});
    level.AddGoal(Tile::Tri, 3);
    return level;
}

// Plays `moves` (swipes and boosters as recorded) on a prepared copy.
Level Play(const Level& design, int seed, const std::vector<int>& moves) {
    // The design itself must stay unprepared, because the replay starts from it again.
    Level level(design);
    // Initialize has to come before the first move: it sets the seed that later draws continue
    // from and puts it at the head of the recording.
    level.Initialize(seed);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (moves[i] != 0) {
            level.Step(static_cast<Direction>(moves[i]), true);
        } else {
            // A 0 takes the next two numbers with it, so a list passed in must hold both. The
            // index is present even for Shuffle, which ignores it.
            const int booster = moves[i + 1], index = moves[i + 2];
            i += 2;
            if (booster == 0) level.Hammer(index);
            if (booster == 1) level.Zap(index);
            if (booster == 2) level.Shuffle();
        }
        // Goals are looked at before failure, so a last move that completes the level wins even on
        // a full board. FinishLevel changes score and cells, and a replay has to do the same at
        // the same point to end up equal.
        if (level.AllGoalsCompleted()) {
            level.FinishLevel();
            break;
        }
        if (level.Failed()) break;
    }
    return level;
}

TEST(PlaybackTest, ReplayRepeatsAPlayedLevel) {
    const Level design = Design();
    // The list reads Right, Right, Zap on cell 12, Down, Shuffle, Left, Up. The shuffle matters
    // most here, since it only repeats if the random state is the same when it is reached.
    const Level played = Play(design, 7, {2, 2, 0, 1, 12, 3, 0, 2, 0, 4, 1});
    const auto replay = Playback::RunPlayback(design, played.playback);
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->ToString(), played.ToString());
    EXPECT_EQ(replay->playback, played.playback);
    EXPECT_TRUE(Playback::ValidatePlayback(&played, &design));
}

TEST(PlaybackTest, RecordingEntries) {
    Level level = Board({"1...", "....", "....", "...."});
    // Without this the preparation could move the Crystal, and the moves below rely on it starting
    // in the top-left corner.
    level.keepItemsOnInitialPositions = true;
    level.Initialize(7);
    level.Step(Direction::Right, true);
    level.Step(Direction::Right, true);  // against the wall: not recorded
    // Cell 12 is 3 * 4 + 0, the top-right corner where the Crystal came to rest.
    level.Zap(12);
    level.Step(Direction::Down, true);
    // Seed 7, Right, the three numbers of the zap, then Down. Leaving out the swipe that moved
    // nothing keeps the recording free of entries without effect.
    EXPECT_EQ(level.playback, (std::vector<int>{7, 2, 0, 1, 12, 3}));
    EXPECT_EQ(Playback::Booster(Booster::Zap, 12), (std::vector<int>{0, 1, 12}));
    EXPECT_EQ(Playback::Direction(Direction::Down), std::vector<int>{3});
    EXPECT_EQ(Playback::Seed(7), std::vector<int>{7});
}

TEST(PlaybackTest, ReplayStopsWhenTheGoalsAreMet) {
    Level design = Board({"1.1", "...", "..."});
    design.keepItemsOnInitialPositions = true;
    design.AddGoal(Tile::Crystal, 2);
    // After seed 3, the 4 is a swipe to the left that joins the two Crystals and meets the goal of
    // 2, so the entries 2, 3 and 1 are not played.
    const auto replay = Playback::RunPlayback(design, {3, 4, 2, 3, 1});
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->playback, (std::vector<int>{3, 4}));  // the rest is ignored
    EXPECT_TRUE(replay->AllGoalsCompleted());
    EXPECT_TRUE(LevelInternals::NoGemsOnBoard(*replay));  // FinishLevel cleared the Tri
}

TEST(PlaybackTest, MalformedRecordings) {
    const Level design = Design();
    EXPECT_FALSE(Playback::RunPlayback(design, {}));
    EXPECT_FALSE(Playback::RunPlayback(design, {-3, 2}));  // a negative seed would draw a fresh one
    // A booster entry cut short ends the replay; unknown numbers do nothing.
    const auto cut = Playback::RunPlayback(design, {5, 2, 0, 1});
    ASSERT_TRUE(cut);
    // The 9 and the -4 are no directions and are skipped. Booster 7 does not exist, but its entry
    // is still taken as three numbers, so the 3 after it is a cell and not a swipe down. The
    // hammer on cell 999 hits nothing and is recorded all the same.
    const auto odd = Playback::RunPlayback(design, {5, 9, -4, 0, 7, 3, 0, 0, 999});
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->playback, (std::vector<int>{5, 0, 0, 999}));  // only the out-of-board hammer is recorded
}

TEST(PlaybackTest, ValidationComparesScoreStepsAndKinds) {
    const Level design = Design();
    Level played = Play(design, 11, {1, 2, 3, 4});
    EXPECT_TRUE(Playback::ValidatePlayback(&played, &design));

    Level counters(played);  // counters are not compared
    for (auto& cell : counters.tiles) {
        if (cell->tile == Tile::Bomb) cell->data = {3};
    }
    counters.playback = played.playback;
    EXPECT_TRUE(Playback::ValidatePlayback(&counters, &design));

    Log::Capture log;
    Level forged(played);
    forged.score += 100;
    // Replaying the moves gives the true score, which is 100 below the one claimed here.
    EXPECT_FALSE(Playback::ValidatePlayback(&forged, &design));
    ASSERT_FALSE(log.Lines().empty());
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // beginning of the message.
    EXPECT_EQ(log.Lines().back().rfind("Level validation failed!\n", 0), 0u);
    // The log also has to hold the replayed board, so that a mismatch can be studied from the
    // message alone.
    EXPECT_NE(log.Lines().back().find("\n" + Playback::RunPlayback(design, played.playback)->ToString()),
              std::string::npos);
    EXPECT_FALSE(Playback::ValidatePlayback(nullptr, &design));
    Level wrongSize = Board({"1."});
    EXPECT_FALSE(Playback::CheckPlayback(&wrongSize, &design));
}

TEST(PlaybackTest, StoredFormRoundTrips) {
    Level level = Design();
    level.Initialize(3);
    level.Step(Direction::Left, true);
    level.tournamentId = "cup";
    level.splits = {{1, Split::Direction::Vertical}};
    level.fences = {{2, Fence::Direction::Horizontal}};
    const Json j = level.ToJson();
    // The order of the keys is part of the stored form: the list is compared with what iteration
    // yields, so a key added, dropped or moved in ToJson has to be changed here too.
    const std::vector<std::string> keys = {"width",
                                           "height",
                                           "score",
                                           "stepCount",
                                           "started",
                                           "ended",
                                           "failed",
                                           "flowerLostOnFail",
                                           "adWatched",
                                           "adWatchedAndConsumed",
                                           "hammersUsed",
                                           "zapsUsed",
                                           "shufflesUsed",
                                           "nexts",
                                           "tiles",
                                           "splits",
                                           "fences",
                                           "goals",
                                           "seed",
                                           "playback",
                                           "tournamentId",
                                           "tournamentTitle",
                                           "oneStarLimit",
                                           "twoStarLimit",
                                           "threeStarLimit",
                                           "loadResource",
                                           "keepItemsOnInitialPositions",
                                           "gemsCollected",
                                           "undosTaken"};
    std::vector<std::string> written;
    for (const auto& [key, value] : j.items()) written.push_back(key);
    EXPECT_EQ(written, keys);
    const Level back = Level::ReadJson(j);
    EXPECT_EQ(back.ToString(), level.ToString());
    // Values that are not set are still written, as an empty array and an empty string, so the
    // keys are there for a fresh level as well.
    EXPECT_EQ(Level().ToJson()["gemsCollected"], Json::array());
    EXPECT_EQ(Level().ToJson()["tournamentId"], "");
    EXPECT_EQ(j["tiles"][0].dump().find("{\"tile\":"), 0u);
}

TEST(PlaybackTest, TextFormIsIntegersSeparatedByCommas) {
    const std::vector<int> recording = {7, 2, 2, 0, 1, 12, -3};
    EXPECT_EQ(Playback::FromText(Playback::ToText(recording)), recording);
    EXPECT_EQ(Playback::FromText(" 7 ,\t-2\r\n"), (std::vector<int>{7, -2}));
    // Entries are numbered from 1 in the messages. The limit of 3 passed below applies to all
    // these texts, but only the last one goes over it.
    const struct {
        const char* text;
        const char* why;
    } bad[] = {
        {"", "the playback is empty"},
        {" \n", "the playback is empty"},
        {"7,,2", "playback entry 2 is empty"},
        {"7,2,", "playback entry 3 is empty"},
        {"7;2", "playback entry 1 is not an integer"},
        {"7,2.5", "playback entry 2 is not an integer"},
        {"7,0x10", "playback entry 2 is not an integer"},
        {"7,+1", "playback entry 2 is not an integer"},
        {"7,2147483648", "playback entry 2 is out of range"},
        {"1,2,3,4", "the playback has more than 3 entries"},
    };
    for (const auto& c : bad) {
        std::string why;
        EXPECT_FALSE(Playback::FromText(c.text, &why, 3)) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
    }
    // Exactly as many entries as the limit are accepted, and the place for the reason may be null.
    EXPECT_TRUE(Playback::FromText("1,2,3", nullptr, 3));
}

TEST(PlaybackTest, ReadingIsTolerant) {
    // The unknown key is passed over, the missing data of the first cell reads as empty, and a
    // text where a boolean belongs leaves started at false.
    const auto j = json::Parse(R"({"width":2,"height":1,"tiles":[{"tile":2},{"tile":22,"data":[5]}],"extra":true,
                                  "goals":[{"tile":3,"goal":4}],"started":"yes"})");
    ASSERT_TRUE(j);
    const Level level = Level::ReadJson(*j);
    EXPECT_EQ(level.GetTile(0), Tile::Crystal);
    EXPECT_TRUE(level.GetTileData(0)->data.empty());
    EXPECT_EQ(level.GetTileData(1)->explodesIn(), 5);
    EXPECT_FALSE(level.started);
    EXPECT_EQ(level.goals[0].goal, 4);
}

TEST(PlaybackTest, CatalogueRefusesUnplayableLevels) {
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {R"({"levels":[{"width":1,"height":2,"tiles":[{"tile":2},{"tile":0}]}]})", true},
        {R"({"levels":[{"width":2,"height":2,"tiles":[{"tile":2}]}]})", false},  // tile count
        {R"({"levels":[{"width":1,"height":1,"tiles":[{"tile":77}]}]})", false},  // unknown kind
        {R"({"levels":[{"width":1,"height":1,"tiles":[{"tile":2}],"nexts":[40]}]})", false},
        {R"({"levels":[{"width":1,"height":2,"tiles":[{"tile":2},{"tile":0}],"nexts":[0]}]})", false},  // fills nothing
        {R"({"levels":[{"width":100,"height":100}]})", false},
        {R"({"levels":[3]})", false},
        {R"({"level":[]})", false},
        {R"([1,2])", false},
        {R"({"levels":[)", false},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto data = LevelData::Parse(c.text, &error);
        EXPECT_EQ(data.has_value(), c.accepted) << c.text << " " << error;
        // A refusal has to come with a reason for whoever loads the catalogue.
        if (!c.accepted) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(PlaybackTest, GetLevelNumbersAndPrepares) {
    auto data =
        LevelData::Parse(R"({"levels":[{"width":2,"height":2,"tiles":[{"tile":2},{"tile":0},{"tile":0},{"tile":0}]},
        {"width":2,"height":2,"tiles":[{"tile":0},{"tile":0},{"tile":0},{"tile":0}]},
        {"width":3,"height":1,"tiles":[{"tile":2},{"tile":0},{"tile":3}]}]})");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->MaxLevel(), 3);
    Level* level = data->GetLevel(3, 1234);
    ASSERT_NE(level, nullptr);
    // Levels count from 1, and the pointer leads into the catalogue's own vector, not to a copy.
    // The entry is prepared in place, and the pointer is good only while that vector stays as it
    // is.
    EXPECT_EQ(level, &data->levels[2]);
    EXPECT_EQ(level->levelNumber, 3);
    EXPECT_EQ(level->playback, std::vector<int>{1234});
    // The empty cell is drawn for too, so a 3 by 1 board moves the seed on by three.
    EXPECT_EQ(level->seed, 1234 + 3);  // Randomize: one draw per shuffleable cell
    EXPECT_EQ(data->GetLevel(4, 1), nullptr);
    EXPECT_EQ(data->GetLevel(0, 1), nullptr);
}

TEST(PlaybackTest, LevelCheckFindsDesignFaults) {
    Level level = Board({"1r.b", "b..."});
    level.AddGoal(Tile::Coin, 2);
    // Column 3 is the last of four, so a split after it parts nothing; the fence on the right side
    // of the same column is refused for the same reason.
    level.splits = {{3, Split::Direction::Horizontal}};
    level.fences = {{level.GetTileIndex(3, 0), Fence::Direction::Vertical}};
    std::vector<std::string> found;
    for (const auto& p : LevelCheck::Problems(level)) found.push_back(p.text);
    auto has = [&](const std::string& text) {
        return std::any_of(found.begin(), found.end(),
                           [&](const std::string& f) { return f.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("goal Coin is not a gem"));
    EXPECT_TRUE(has("PortalOrange at cell 2 (1, 0) has no partner"));
    EXPECT_TRUE(has("horizontal split after 3 is outside the board"));
    EXPECT_TRUE(has("vertical fence at cell 6 is outside the board"));

    // The board is full and no equal gems touch. This problem is expected last in the list.
    EXPECT_TRUE(LevelCheck::Problems(Board({"12", "21"})).back().text.find("no possible first move") == 0);
    // Moving right from the Crystal at (1, 0), the way enters the blue portal at (2, 0), leaves at
    // (0, 1), crosses the empty cell, enters the orange one at (2, 1) and comes out at (0, 0),
    // which leads back to the Crystal.
    const auto loop = LevelCheck::Problems(Board({"r1b", "b.r"}));
    EXPECT_TRUE(
        std::any_of(loop.begin(), loop.end(), [](const LevelProblem& p) { return p.text.find("portal loop") == 0; }));
}

TEST(PlaybackTest, EditorRecords) {
    LevelOnEditor editor(3, 2);
    editor.level.SetTile(0, 0, Tile::Crystal).SetTile(2, 1, Tile::Tri);
    editor.level.AddGoal(Tile::Tri, 4).AddGoal(Tile::Crystal, 2);
    // Going from 3 by 2 to 2 by 3 removes column 2 and the Tri in it, while the Crystal keeps its
    // x and y although the indexes change with the height.
    editor.Resize(2, 3);
    EXPECT_EQ(editor.level.width, 2);
    EXPECT_EQ(editor.level.CellCount(), 6);
    EXPECT_EQ(editor.level.GetTile(0, 0), Tile::Crystal);
    EXPECT_FALSE(editor.level.HasTiles(TileSet{Tile::Tri}));
    editor.simulatedPassPercentage = 55.5f;
    editor.simulationData.push_back({12, 300, {4, 1}});

    LevelRepository repository;
    repository.levels.push_back(editor);
    repository.mode = LevelRepository::Mode::Tournaments;
    // The added level sits in the ordinary list, and the tournament mode selects another one,
    // which is still empty.
    EXPECT_TRUE(repository.current().empty());
    const Json j = json::ToJson(repository);
    LevelRepository back;
    json::Read(j, back);
    ASSERT_EQ(back.levels.size(), 1u);
    EXPECT_EQ(back.levels[0].simulationData[0].score, 300);
    EXPECT_FLOAT_EQ(back.levels[0].simulatedPassPercentage, 55.5f);
    // Comparing the JSON covers the remaining fields without naming them one by one.
    EXPECT_EQ(json::ToJson(back.levels[0]), json::ToJson(editor));
}

}  // namespace
}  // namespace quillmere
