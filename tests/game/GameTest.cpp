#include <algorithm>

#include "game/GameFixture.h"
#include "game/View.h"
#include "online/OnlineServices.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace quillmere {
namespace {

using gametest::GameFixture;
using ::testing::Contains;
using ::testing::ElementsAre;

// What the controller asks of the back end, written down.
struct Asked {
    std::vector<std::string> restores;
    std::vector<std::string> tournaments;
    int syncs = 0;
    // An input rather than a record: RecordingAccount returns it from IsSignedIn, and it stays
    // false unless a test sets it.
    bool signedIn = false;
};

// Writes into the fixture's Asked by reference, so the fixture must outlive the game that receives
// this object. Because only a reference is held, a test can reset the record with `asked = {}`
// while the game is running.
class RecordingAccount final : public AccountHandler {
public:
    explicit RecordingAccount(Asked& asked) : asked_(asked) {}
    bool IsSignedIn() const override { return asked_.signedIn; }
    void SyncGameDataToCloud(GameData&) override { ++asked_.syncs; }
    void RestoreDataFromServer(const std::string& key) override { asked_.restores.push_back(key); }
    std::string currentId() const override { return {}; }
    void LoginWithGoogle() override {}
    void LoginWithApple() override {}
    void SignOut() override {}
    void AskToLoadGameFromCloudIfHigherLevel() override {}

private:
    Asked& asked_;
};

class RecordingTournaments final : public TournamentLoader {
public:
    explicit RecordingTournaments(Asked& asked) : asked_(asked) {}
    void Load(const std::string& id, std::function<void(std::optional<TournamentRecord>)> done) override {
        asked_.tournaments.push_back(id);
        // Answers before Load returns, and with no record, so a test sees the outcome of a failed
        // load without running a frame.
        done(std::nullopt);
    }

private:
    Asked& asked_;
};

class GameTest : public GameFixture {
protected:
    // The makers have to be in place before Start, which builds the game from `services`. It can
    // be called again in the same test once the scene has been cleared; a Game reference from
    // before the clear must not be used afterwards.
    Game& StartGame() {
        services.makeAccount = [this](Game&) { return std::make_unique<RecordingAccount>(asked); };
        services.makeTournamentLoader = [this](Game&) { return std::make_unique<RecordingTournaments>(asked); };
        return Start({View::Menu, View::Level, View::Goals, View::LevelCompleted, View::LevelFailed,
                      View::TournamentResults, View::LoadingSpinner, View::RateUs, View::FlowerFallenAsleep});
    }
    // A board with no move left: a checkerboard of two gems that never meet.
    void FillToFailure(Level& level) {
        // The parity of x + y picks the gem: (0, 0) gives Crystal, (1, 0) and (0, 1) give Tri, so
        // direct neighbours differ. Disabled cells are kept, and the other cells are all filled,
        // which leaves no gap to slide into.
        for (int i = 0; i < level.CellCount(); ++i) {
            if (level.GetTile(i) == Tile::Disabled) continue;
            const auto xy = level.GetTileXY(i);
            level.SetTile(i, (xy.x + xy.y) % 2 == 0 ? Tile::Crystal : Tile::Tri);
        }
    }
    // Compares whole lines, arguments included, so "Menu.Visible(true)" doesn't match
    // "Menu.Visible(true,animate)".
    bool Logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }

    Asked asked;
};

TEST_F(GameTest, OnlyTheLinksOfTheTableAct) {
    const struct {
        std::string link;
        std::vector<std::string> restores;
        std::vector<std::string> tournaments;
    } cases[] = {
        {"quillmere://restore/coins", {"coins"}, {}},
        {"restore/game", {"game"}, {}},
        {"quillmere://reward/freeNightSkips", {"freeNightSkips"}, {}},
        {"quillmere://add/coins", {"coins"}, {}},
        {"quillmere://restore/everything", {}, {}},
        {"quillmere://tournament/spring-cup_2", {}, {"spring-cup_2"}},
        {"quillmere://tournament/", {}, {}},  // no id
        {"quillmere://tournament/a b", {}, {}},  // not an id
        {"quillmere://tournament/../../api", {}, {}},
        {"quillmere://tournament/" + std::string(65, 'x'), {}, {}},  // too long
        {"quillmere://somewhere/else", {}, {}},
    };
    Game& game = StartGame();
    for (const auto& c : cases) {
        // Emptied for each link, since one game serves the whole table. Both lists are compared
        // every time, so an ignored link must leave both empty, and a tournament link must not
        // cause a restore.
        asked = {};
        game.DeepLinkOpened(c.link);
        EXPECT_EQ(asked.restores, c.restores) << c.link;
        EXPECT_EQ(asked.tournaments, c.tournaments) << c.link;
    }
}

TEST_F(GameTest, ATournamentThatCannotBeLoadedLeavesTheLevelAsItWas) {
    Game& game = StartGame();
    const std::vector<int> before = game.currentLevel().playback;
    game.DeepLinkOpened("quillmere://tournament/cup");
    // The id is remembered although the load failed; only the level being played is left alone,
    // with the spinner gone and a dialog up.
    EXPECT_EQ(game.data.currentTournament, "cup");
    EXPECT_EQ(game.currentLevel().playback, before);
    EXPECT_FALSE(game.views->IsVisible(View::LoadingSpinner));
    ASSERT_NE(game.dialog, nullptr);
}

TEST_F(GameTest, ANewGameCountsItsFirstLevelStart) {
    Game& game = StartGame();
    ASSERT_NE(game.data.stats.counters(), nullptr);
    const auto counts = game.data.stats.counters()->ToDictionary();
    const auto counted = [&counts](const char* key) {
        const auto it = counts.find(key);
        // A counter that was never raised is absent from the dictionary and reads as 0, so the
        // test fails on a value rather than on a missing key.
        return it == counts.end() ? 0 : it->second;
    };
    EXPECT_EQ(counted("level1/unlocked"), 1);
    EXPECT_EQ(counted("level1/started"), 1);
}

TEST_F(GameTest, ASwipeThatMovesNothingStillChecksForTheEnd) {
    Game& game = StartGame();
    FillToFailure(StoredGame(game).currentLevel);
    log.clear();
    // The board is full and has no equal neighbours, so the swipe changes nothing; the level can
    // only fail here if the end is checked regardless.
    game.MoveToDirection(Direction::Up);
    EXPECT_TRUE(game.currentLevel().failed);
    EXPECT_TRUE(game.views->IsCurrent(View::LevelFailed));
    EXPECT_TRUE(Logged("LevelFailed.Open(1.50)"));
}

TEST_F(GameTest, ACompletedLevelShowsTheNumberItHadBeforeAdvancing) {
    Game& game = StartGame();
    Level& level = StoredGame(game).currentLevel;
    // Meeting the goals directly spares the test from playing the level; the check below is what
    // notices it.
    for (Goal& goal : level.goals) goal.collected = goal.goal;
    log.clear();
    game.CheckIfLevelIsCompletedOrFailed(1.0f);
    // The saved level advances at once, while the panel comes later and must still say 1, so the
    // old number has to be kept across the delay.
    EXPECT_EQ(game.data.level, 2);
    EXPECT_TRUE(game.views->IsCurrent(View::LevelCompleted));
    // Leftover gems go at 1.5 s, the panel at 2 s, with the level number from before.
    auto animated = [this]() {
        return std::any_of(log.begin(), log.end(),
                           [](const std::string& l) { return l.starts_with("Level.AnimateSteps"); });
    };
    // At 60 frames a second the three runs end at 85 frames (1.42 s), 95 (1.58 s) and 125 (2.08
    // s), either side of the 1.5 s and 2 s marks.
    for (int frame = 0; frame < 85; ++frame) loop.RunFrame();
    EXPECT_FALSE(animated());
    for (int frame = 0; frame < 10; ++frame) loop.RunFrame();
    EXPECT_TRUE(animated());
    EXPECT_FALSE(Logged("LevelCompleted.Show(1)"));
    for (int frame = 0; frame < 30; ++frame) loop.RunFrame();
    EXPECT_TRUE(Logged("LevelCompleted.Show(1)"));
}

TEST_F(GameTest, ATournamentNeverCompletesAndItsFailureEndsIt) {
    Game& game = StartGame();
    Level& level = StoredGame(game).currentLevel;
    level.tournamentId = "cup";
    // With no goals left to collect, an ordinary level could count as complete; the tournament id
    // is what keeps this one on the board.
    level.ClearGoals();
    game.CheckIfLevelIsCompletedOrFailed(1.0f);
    EXPECT_TRUE(game.views->IsCurrent(View::Level));
    FillToFailure(level);
    game.CheckIfLevelIsCompletedOrFailed(1.0f);
    // A tournament finishes as ended and not failed, which leads to its results instead of the
    // failed screen.
    EXPECT_TRUE(level.ended);
    EXPECT_FALSE(level.failed);
    EXPECT_TRUE(game.views->IsCurrent(View::TournamentResults));
    EXPECT_TRUE(Logged("TournamentResults.Open(1.50)"));
}

TEST_F(GameTest, UndoNeedsAMoveToTakeBackAndFirstClosesTheFailedScreen) {
    Game& game = StartGame();
    Level& level = StoredGame(game).currentLevel;
    ASSERT_EQ(level.playback.size(), 1u);  // the seed alone
    log.clear();
    game.Undo(true);
    EXPECT_TRUE(log.empty());
    // Two swipes, then a failed screen on top: the undo pops it at once.
    game.MoveToDirection(Direction::Left);
    game.MoveToDirection(Direction::Right);
    const std::size_t moves = game.currentLevel().playback.size();
    // The seed plus at least one swipe that moved something; otherwise there would be nothing to
    // take back.
    ASSERT_GE(moves, 2u);
    game.views->Open(View::LevelFailed, false);
    log.clear();
    game.Undo(true);
    // The first line has no ",animate": the screen goes at once, before the board's undo
    // animations. Those call their continuation immediately in the recording view, so UndoOut and
    // UndoIn are both logged without running a frame.
    EXPECT_EQ(log.front(), "LevelFailed.Visible(false)");
    EXPECT_EQ(game.currentLevel().playback.size(), moves - 1);
    EXPECT_THAT(log, Contains("Level.UndoOut"));
    EXPECT_THAT(log, Contains("Level.UndoIn"));
}

TEST_F(GameTest, ASignedOutBeginnerOnlySendsTheCounters) {
    Game& game = StartGame();
    StoredGame(game).changesToBeSynced = true;
    game.SyncDataToCloud(false);
    EXPECT_EQ(asked.syncs, 0);
    // The flag survives a skipped sync, so the change is still waiting when a later call does go
    // through.
    EXPECT_TRUE(game.data.changesToBeSynced);
    // Still signed out: the higher level alone is enough for the account to be asked.
    StoredGame(game).level = 30;
    game.SyncDataToCloud(false);
    EXPECT_EQ(asked.syncs, 1);
    EXPECT_FALSE(game.data.changesToBeSynced);
    game.SyncDataToCloud(true);  // nothing left to sync
    EXPECT_EQ(asked.syncs, 1);
}

TEST_F(GameTest, LeavingAFailedLevelClearsTheBoardAndShakesTheEggs) {
    Game& game = StartGame();
    FillToFailure(StoredGame(game).currentLevel);
    game.MoveToDirection(Direction::Up);
    log.clear();
    game.LevelFailed(true);
    EXPECT_TRUE(game.views->IsCurrent(View::Menu));
    EXPECT_THAT(log, Contains("Level.ClearAssets"));
    EXPECT_THAT(log, Contains("Goals.AnimateEggShake"));
    EXPECT_TRUE(game.data.ShowReturnToFailedLevelButton());
}

TEST_F(GameTest, PlayTimeCountsEverySecondAndOnTheBoardOnly) {
    Game& game = StartGame();
    // Baselines are taken because starting the game has already run a frame.
    const int total = game.data.stats.totalPlaytimeSeconds;
    const int onBoard = game.data.stats.levelPlaytimeSeconds;
    for (int frame = 0; frame < 121; ++frame) loop.RunFrame();  // two seconds on the board
    game.views->Change(View::Menu, false);
    for (int frame = 0; frame < 120; ++frame) loop.RunFrame();  // two in the menu
    // 241 frames are just over four seconds in total; the board's own count stops at two once the
    // menu is showing.
    EXPECT_EQ(game.data.stats.totalPlaytimeSeconds - total, 4);
    EXPECT_EQ(game.data.stats.levelPlaytimeSeconds - onBoard, 2);
}

TEST_F(GameTest, AtStartUpAnUnfinishedLevelOpensAndTheMenuIsNeverShownFirst) {
    {
        Game& first = StartGame();
        first.MoveToDirection(Direction::Left);
        // Written to `settings`, which outlives the scene, so the second game finds the move made
        // by the first.
        first.data.Save(*settings);
    }
    // Destroys the first game, and the log is emptied so that only the second start is judged.
    loop.GetScene().Clear();
    log.clear();
    Game& again = StartGame();
    EXPECT_TRUE(again.views->IsCurrent(View::Level));
    EXPECT_FALSE(Logged("Menu.Visible(true)"));
    EXPECT_THAT(log, Contains("Level.Visible(true,animate)"));
    EXPECT_THAT(log, Contains("Level.AnimateIn"));
}

TEST_F(GameTest, WhatTheSavedGameHoldsNeverStopsTheGameFromOpening) {
    const int top = levelCatalogue.MaxLevel();
    const struct {
        const char* name;
        int level;
        std::function<void(Json&)> spoil;
    } cases[] = {
        {"beyond the catalogue", 5000, [](Json&) {}},
        {"a negative level", -7, [](Json&) {}},
        {"a board of the wrong size", 3, [](Json& j) { j["currentLevel"]["width"] = 40; }},
        {"a board of no cells", 3, [](Json& j) { j["currentLevel"]["tiles"] = Json::array(); }},
        {"unknown tiles", 3, [](Json& j) { j["currentLevel"]["tiles"][0] = 999; }},
        {"a board that is no object", 3, [](Json& j) { j["currentLevel"] = "lots"; }},
    };
    // The settings are shared by the whole table, so a case's first game starts from whatever the
    // previous case left there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Game& first = StartGame();
            first.MoveToDirection(Direction::Left);
            // The level is set before the game is written out, whereas the board is damaged in the
            // parsed JSON, where values can be put that a Level may not be able to hold.
            StoredGame(first).level = c.level;
            std::optional<Json> stored = json::Parse(first.data.ToJson());
            ASSERT_TRUE(stored.has_value());
            c.spoil(*stored);
            ASSERT_TRUE(settings->SetString(GameData::SAVED_GAME_KEY, json::Dump(*stored), 3));
        }
        loop.GetScene().Clear();
        Game& again = StartGame();
        EXPECT_GE(again.data.level, 1);
        // One past the last level is accepted here, unlike in ChangeLevel, which stops at the
        // last.
        EXPECT_LE(again.data.level, top + 1);
        EXPECT_TRUE(again.views->IsCurrent(View::Level) || again.views->IsCurrent(View::Menu));
        // Holds whether the board was kept or replaced; a stored width of 40 with the old tiles
        // would break it.
        EXPECT_EQ(again.currentLevel().CellCount(), again.currentLevel().width * again.currentLevel().height);
        again.MoveToDirection(Direction::Up);  // and it plays
        loop.GetScene().Clear();
    }
}

TEST_F(GameTest, ChangeLevelStaysInsideTheCatalogue) {
    Game& game = StartGame();
    const int top = levelCatalogue.MaxLevel();
    const struct {
        int asked;
        int level;
    } cases[] = {{0, 1}, {-5, 1}, {7, 7}, {top + 40, top}};
    for (const auto& c : cases) {
        // Set to a nonzero value each time, so the 0 below proves that the change reset it, even
        // when the level number stays at 1.
        StoredGame(game).levelAttemps = 3;
        game.ChangeLevel(c.asked, false);
        EXPECT_EQ(game.data.level, c.level) << c.asked;
        EXPECT_EQ(game.data.levelAttemps, 0);
    }
}

// The reminders are scheduled when the game goes to the background and
// cancelled when it comes back, once per change, and never while it is in front.
TEST_F(GameTest, LosingTheFocusSchedulesTheRemindersAndGettingItBackCancelsThem) {
    class RecordingNotifications final : public Notifications {
    public:
        explicit RecordingNotifications(std::vector<std::string>& calls) : calls_(calls) {}
        void SetLocalNotifications() override { calls_.push_back("set"); }
        void ClearLocalNotifications() override { calls_.push_back("clear"); }

    private:
        std::vector<std::string>& calls_;
    };
    std::vector<std::string> calls;
    // Set before StartGame, which leaves this maker as it is and adds only its own two.
    services.makeNotifications = [&calls](Game&) { return std::make_unique<RecordingNotifications>(calls); };
    StartGame();
    loop.RunFrame();
    // Starting in front neither schedules nor cancels anything.
    EXPECT_TRUE(calls.empty());
    backend.SetFocus(false);
    // Several frames without focus: scheduling once per frame would show up as more than one
    // "set".
    for (int i = 0; i < 3; ++i) loop.RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"set"}));
    backend.SetFocus(true);
    for (int i = 0; i < 3; ++i) loop.RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"set", "clear"}));
}

}  // namespace
}  // namespace quillmere
