/*
 * Checks what a tournament link does to the level already on the board. DeepLinkOpened leaves a
 * request in tournaments->loads, and the test plays the loader by calling the stored callback with
 * a record. The game then refuses the tournament, asks the player first, or switches to it at
 * once. Comparing the level's JSON before and after shows whether it was touched.
 */
#include "views/online/TournamentOverwriteView.h"

#include "OnlineViewsFixture.h"
#include "online/OnlineServices.h"
#include "platform/core/Json.h"

namespace quillmere::viewtest {
namespace {

class TournamentOverwriteViewTest : public OnlineViewsTest {
protected:
    // The tournament "cup-1" as the loader answers it.
    void Answer() {
        // A failing ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_FALSE(tournaments->loads.empty());
        Level board = TournamentBoard();
        // Emptied so that the "cup-1" later read from the level can only have come from the
        // record.
        board.tournamentId.clear();
        // Takes the newest request, since a test may open the link several times.
        tournaments->loads.back().second(TournamentRecord{"cup-1", "Winter Cup", board});
    }
};

// A closed tournament is not played, so its stars pay nothing.
TEST_F(TournamentOverwriteViewTest, AClosedTournamentSaysItHasEndedAndIsNotLoaded) {
    Start();
    const std::string before = json::Dump(game->currentLevel().ToJson());
    game->DeepLinkOpened("quillmere://tournament/cup-1");
    ASSERT_FALSE(tournaments->loads.empty());
    // The trailing false marks the tournament as closed; otherwise the record is complete, board
    // included.
    TournamentRecord closed{"cup-1", "Winter Cup", TournamentBoard(), false};
    tournaments->loads.back().second(closed);
    Frames(5);
    EXPECT_EQ(Toast(), Game::TOURNAMENT_ENDED);
    EXPECT_FALSE(game->currentLevel().isTournament());
    EXPECT_EQ(json::Dump(game->currentLevel().ToJson()), before);
}

TEST_F(TournamentOverwriteViewTest, ALevelInProgressIsGivenUpOnlyWhenThePlayerSaysSo) {
    Start();
    game->PlayLevel(false);
    // A single move is enough to make the level unfinished, the state in which the player has to
    // be asked.
    game->MoveToDirection(game->currentLevel().GetBestDirection());
    ASSERT_TRUE(game->data.HasUnfinishedLevel());
    const std::string inProgress = json::Dump(game->currentLevel().ToJson());

    // Both ways of declining run on the same level, so the second round also proves that the first
    // one left it playable.
    for (const char* keep : {"KeepPlayingButton", "ClosePopUp"}) {
        SCOPED_TRACE(keep);
        game->DeepLinkOpened("quillmere://tournament/cup-1");
        Answer();
        ASSERT_EQ(game->views->topMostView(), View::TournamentOverwrite);
        EXPECT_EQ(TextOf(game->views->Get(View::TournamentOverwrite)->Object(), "PopUpHeaderText"), "LEVEL 1");
        Seconds(0.5f);
        ASSERT_TRUE(Click(View::TournamentOverwrite, keep));
        EXPECT_EQ(game->views->topMostView(), View::Level);
        EXPECT_EQ(json::Dump(game->currentLevel().ToJson()), inProgress) << "the level goes on as it was";
    }

    game->DeepLinkOpened("quillmere://tournament/cup-1");
    Answer();
    Seconds(0.5f);
    // Read before the click, because giving up the level in progress counts as one restart.
    const int restarts = game->data.stats.totalRestarts;
    ASSERT_TRUE(Click(View::TournamentOverwrite, "EndLevelButton"));
    EXPECT_EQ(game->views->topMostView(), View::Level);
    EXPECT_EQ(game->currentLevel().tournamentId, "cup-1");
    EXPECT_EQ(game->currentLevel().tournamentTitle, "Winter Cup");
    EXPECT_EQ(game->data.tournamentAttemps, 1);
    EXPECT_EQ(game->data.stats.totalRestarts, restarts + 1) << "the level in progress was ended";
}

TEST_F(TournamentOverwriteViewTest, ALevelThatHasEndedOrFailedGivesWayAtOnce) {
    const struct {
        const char* name;
        std::function<void(Level&)> set;
    } cases[] = {
        {"never started", [](Level& l) { l.started = false; }},
        {"ended", [](Level& l) { l.ended = true; }},
        {"failed", [](Level& l) { l.failed = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        game->PlayLevel(false);
        // Changed after PlayLevel, so that exactly one flag differs from a level just begun.
        c.set(StoredGame(*game).currentLevel);
        game->DeepLinkOpened("quillmere://tournament/cup-1");
        Answer();
        EXPECT_EQ(game->views->topMostView(), View::Level);
        EXPECT_FALSE(game->views->IsVisible(View::TournamentOverwrite));
        EXPECT_EQ(game->currentLevel().tournamentId, "cup-1");
        // Start runs once for each case, so the scene of this one is emptied before the next.
        loop.GetScene().Clear();
    }
}

}  // namespace
}  // namespace quillmere::viewtest
