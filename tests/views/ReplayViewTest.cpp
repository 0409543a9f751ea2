/*
 * Checks that a watched attempt shows the board the same steps as the back end's own playback of
 * the recording. The main test plays an attempt, has it judged and traces it with JudgeTrace, then
 * asks the game to watch it and answers the tournament load and the recording request itself.
 * StepsHeard, in the place of the board view, collects what is broadcast, and the two lists are
 * compared as JSON text. The other tests cover a recording that does not come, the ways out of a
 * watched attempt and the links that are accepted.
 */
#include <string>
#include <vector>

#include "board/Playback.h"
#include "game/Dialog.h"
#include "platform/app/Application.h"
#include "platform/core/Json.h"
#include "server/ReplayJudge.h"
#include "views/OnlineViewsFixture.h"
#include "views/online/ReplayView.h"

namespace quillmere::viewtest {
namespace {

// The board view's stand-in: the steps broadcast to the views, move by move.
class StepsHeard final : public BaseView {
public:
    std::vector<std::string> moves;
    void Step(const Steps& steps) override { moves.push_back(json::Dump(json::ToJson(steps))); }
};

// The back end's judge, move by move.
class JudgeTrace final : public PlaybackObserver {
public:
    std::vector<std::string> moves;
    void OnStart(const Level&) override {}
    void OnMove(std::span<const int>, const Steps& steps, const Level&) override {
        // A move without steps is left out here. StepsHeard has no such filter, so the two lists
        // agree only if the game broadcasts nothing for such a move.
        if (!steps.empty()) moves.push_back(json::Dump(json::ToJson(steps)));
    }
    void OnFinish(const Steps&, const Level&) override {}
};

class ReplayViewTest : public OnlineViewsTest {
protected:
    void SetUp() override {
        OnlineViewsTest::SetUp();
        // Set after the base SetUp, which puts a plain BaseView under the same key and would
        // overwrite this one. Board() relies on it, as it dereferences the view without a check.
        extraViews[View::Level] = [](platform::SceneObject& object) -> BaseView& {
            return object.AddComponent<StepsHeard>();
        };
    }
    StepsHeard& Board() { return *game->views->Get<StepsHeard>(View::Level); }
    ReplayView* Replay() { return game->views->Get<ReplayView>(View::Replay); }
};

TEST_F(ReplayViewTest, AWatchedAttemptPlaysTheJudgesStepsAndLeavesTheSavedGameAlone) {
    // A recording as the game posts it, judged as the back end judges it.
    const Level catalogue = *GameData::CatalogueLevel(levelCatalogue, 1);
    const std::string boardText = json::Dump(catalogue.ToJson());
    auto played = server::ReplayJudge::TournamentBoard(boardText, "cup-1", "Winter Cup");
    ASSERT_TRUE(played);
    played->Initialize(4242);
    const Direction order[] = {Direction::Up, Direction::Right, Direction::Down, Direction::Left};
    // The index (i * 7) % 4 runs 0, 3, 2, 1 and round again, so the swipes go Up, Left, Down,
    // Right. The loop stops at a failed board or after 400 swipes.
    for (int i = 0; i < 400 && !played->Failed(); ++i) played->Step(order[(i * 7) % 4], true);
    const std::vector<int> recording = played->playback;
    ASSERT_GT(recording.size(), 10u);
    const server::ReplayJudge judge;
    const server::Verdict verdict = judge.Judge(boardText, "cup-1", "Winter Cup", recording, played->score);
    ASSERT_TRUE(verdict.accepted) << verdict.reason;
    JudgeTrace trace;
    // The recording runs a second time, on a fresh board with the observer attached. Its steps and
    // its final playback are the yardstick for the watched board below.
    auto judged = Playback::RunPlayback(*server::ReplayJudge::TournamentBoard(boardText, "cup-1", "Winter Cup"),
                                        recording, &trace);
    ASSERT_TRUE(judged);
    ASSERT_GT(trace.moves.size(), 10u);

    platform::Application application;
    Start([&application](GameServices& services) { services.application = &application; });
    StoredGame(*game).coins = 321;
    // Taken after the coins are set and before the watching starts, so that any later difference
    // comes from the watched attempt.
    const std::string savedBefore = StoredGame(*game).ToJson();
    game->WatchAttempt("cup-1", "player-2");
    ASSERT_EQ(tournaments->loads.size(), 1u);
    ASSERT_EQ(webApi->recordings.size(), 1u);
    EXPECT_EQ(webApi->recordings[0].tournamentId, "cup-1");
    EXPECT_EQ(webApi->recordings[0].uid, "player-2");
    tournaments->loads[0].second(TournamentRecord{"cup-1", "Winter Cup", catalogue, true});
    ASSERT_TRUE(webApi->recordings[0].call.Answer(
        TournamentRecordingFromApi{"cup-1", "player-2", "Bea", 12, verdict.replayScore, Playback::ToText(recording)}));
    ASSERT_TRUE(game->Watching());
    ASSERT_NE(Replay(), nullptr);
    EXPECT_TRUE(game->views->IsCurrent(View::Replay));
    EXPECT_EQ(TextOf(Replay()->Object(), "ReplayTitle"), "Bea · " + std::to_string(verdict.replayScore));
    // One entry of the recording does not count as a move: 11 entries would give a total of 10.
    EXPECT_EQ(Replay()->total(), recording.size() - 1);
    // Shared, the link that opens this very attempt is on the clipboard.
    ASSERT_TRUE(Click(View::Replay, "ReplayShare"));
    EXPECT_EQ(application.ClipboardText(), "quillmere://replay/cup-1/player-2");
    EXPECT_EQ(game->dialog->Text(), ReplayView::LINK_COPIED);
    std::string tournament, uid;
    // ReplayLinkParts takes only what follows the prefix, here "cup-1/player-2", so the prefix is
    // cut off first.
    ASSERT_TRUE(Game::ReplayLinkParts(
        std::string_view(Replay()->link()).substr(std::string_view(Game::REPLAY_LINK_PREFIX).size()), &tournament,
        &uid));
    EXPECT_EQ(tournament + "/" + uid, "cup-1/player-2");

    // Paused, nothing moves; faster, it goes on.
    Replay()->TogglePause();
    Seconds(2.0f);
    EXPECT_EQ(Replay()->played(), 0u);
    Replay()->TogglePause();
    Replay()->Faster();
    Replay()->Faster();
    EXPECT_EQ(Replay()->speed(), 4);
    // The player's own swipes do nothing to the watched board.
    game->MoveToDirection(Direction::Up);
    // The limit of 7200 frames lets a replay that got stuck fail at the next assertion instead of
    // hanging the test.
    for (int frame = 0; frame < 60 * 120 && Replay()->played() < Replay()->total(); ++frame) Frames(1);
    ASSERT_EQ(Replay()->played(), Replay()->total());
    EXPECT_EQ(TextOf(Replay()->Object(), "ReplayProgress"), "Finished");

    EXPECT_EQ(Board().moves, trace.moves);
    // Had the swipe above reached the board, its move would show up here as an entry the recording
    // does not have.
    EXPECT_EQ(game->currentLevel().playback, judged->playback);
    EXPECT_EQ(game->currentLevel().score, verdict.replayScore);

    ASSERT_TRUE(Click(View::Replay, "ClosePopUp"));
    EXPECT_FALSE(game->Watching());
    EXPECT_TRUE(game->views->IsCurrent(View::Menu));
    GameData after = StoredGame(*game);
    // The play time may run on while the frames pass, so the copy gets the old value back before
    // everything else is compared.
    after.stats.totalPlaytimeSeconds = GameData::FromJson(std::string_view(savedBefore)).stats.totalPlaytimeSeconds;
    EXPECT_EQ(after.ToJson(), savedBefore) << "nothing of the watched attempt reached the saved game";
}

TEST_F(ReplayViewTest, AnAttemptThatDoesNotComeSaysSoAndWatchesNothing) {
    Start();
    game->WatchAttempt("cup-1", "player-2");
    // The tournament does arrive, so it is the missing recording alone that stops the watching.
    tournaments->loads[0].second(
        TournamentRecord{"cup-1", "Winter Cup", *GameData::CatalogueLevel(levelCatalogue, 1), true});
    ASSERT_TRUE(webApi->recordings[0].call.Answer(std::nullopt));
    EXPECT_FALSE(game->Watching());
    EXPECT_EQ(game->dialog->Text(), Game::REPLAY_NOT_LOADED);
}

TEST_F(ReplayViewTest, PlayingAgainOrEndingTheLevelLeavesTheWatchedAttempt) {
    Start();
    // A copy, so that the saved level can still be compared with its earlier state after EndLevel.
    const Level own = StoredGame(*game).currentLevel;
    for (int way = 0; way < 2; ++way) {
        // The level and recording are handed over directly, so no online answers are needed. The
        // second round starts from the menu, where EndLevel left the first.
        ASSERT_TRUE(game->WatchReplay(*GameData::CatalogueLevel(levelCatalogue, 1), {77, 1, 2}));
        ASSERT_TRUE(game->Watching());
        if (way == 0) {
            game->EndLevel(true);
            EXPECT_TRUE(game->views->IsCurrent(View::Menu));
            EXPECT_EQ(StoredGame(*game).currentLevel.ended, own.ended) << "the player's level is not ended";
        } else {
            game->PlayLevel(false);
        }
        EXPECT_FALSE(game->Watching()) << way;
        EXPECT_EQ(game->currentLevel().playback, StoredGame(*game).currentLevel.playback) << way;
    }
}

TEST_F(ReplayViewTest, AReplayLinkAsksForThatAttemptAndABadOneForNothing) {
    Start();
    game->DeepLinkOpened("quillmere://replay/cup-1/u%20id");
    EXPECT_TRUE(webApi->recordings.empty());
    game->DeepLinkOpened("quillmere://replay/daily-2027-01-04/player-2");
    ASSERT_EQ(webApi->recordings.size(), 1u);
    EXPECT_EQ(webApi->recordings[0].tournamentId, "daily-2027-01-04");
    EXPECT_EQ(webApi->recordings[0].uid, "player-2");
    // Counted after both links, so it also shows that the bad one loaded no tournament.
    ASSERT_EQ(tournaments->loads.size(), 1u);
}

TEST(ReplayLinkTest, BothIdsMustBeLinkSafe) {
    const struct {
        const char* rest;
        bool ok;
    } cases[] = {{"daily-2027-01-04/aB3_x-9", true},
                 {"cup/uid/more", false},
                 {"cup", false},
                 {"/uid", false},
                 {"cup/", false},
                 {"cup/u%20id", false},
                 {"c.p/uid", false}};
    for (const auto& c : cases) {
        std::string tournament, uid;
        // The ids are read back only for an accepted link; what a refused one leaves in them is
        // not tested.
        EXPECT_EQ(Game::ReplayLinkParts(c.rest, &tournament, &uid), c.ok) << c.rest;
        if (c.ok) {
            EXPECT_EQ(tournament + "/" + uid, c.rest);
        }
    }
}

}  // namespace
}  // namespace quillmere::viewtest
