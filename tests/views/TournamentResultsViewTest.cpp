/*
 * Checks the screen that ranks a tournament attempt once it is over. Opening it posts the attempt,
 * and the post waits in webApi->posts until the test answers it; the answer fills the rows, and a
 * refusal adds a toast. The attempt also stays in the saved game until an answer has judged it, so
 * the tests read the store as well as the screen. Unload forgets the ranking and Load posts again,
 * which lets one test go through several answers.
 */
#include "views/online/TournamentResultsView.h"

#include "OnlineViewsFixture.h"

namespace quillmere::viewtest {
namespace {

// The struct takes id, level, score and name in that order; the helper puts the name next to the
// id, so that the calls are easier to read.
TournamentResultFromApi Result(std::string id, std::string name, int level, int score) {
    return {std::move(id), level, score, std::move(name)};
}

class TournamentResultsViewTest : public OnlineViewsTest {
protected:
    // A tournament attempt that has just failed, with the results screen opened as after a swipe.
    TournamentResultsView& FailedAttempt() {
        Start();
        // Set by hand, because this helper hands the board straight to LoadLevel and does not go
        // through a link and the loader.
        StoredGame(*game).currentTournament = "cup-1";
        game->LoadLevel(TournamentBoard(), false);
        // Score and end are written after LoadLevel, as before it they would land on the level
        // that it replaces.
        StoredGame(*game).currentLevel.score = 321;
        StoredGame(*game).currentLevel.ended = true;
        // As the level-end check leaves it: the attempt kept with the end.
        StoredGame(*game).KeepTournamentAttempt(game->account->currentId());
        // The tests read the attempt back with LoadSavedData, so it has to be in the store and not
        // just in memory.
        StoredGame(*game).Save(SettingsStore::Shared());
        game->ShowTournamentResults(1.5f);
        auto* view = game->views->Get<TournamentResultsView>(View::TournamentResults);
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // Keeps the four texts of a row apart. The level is compared as shown, with its prefix, such
    // as "LEVEL 40".
    static std::vector<std::vector<std::string>> Rows(const TournamentResultsView& view) {
        std::vector<std::vector<std::string>> rows;
        for (platform::SceneObject* row : view.leaderboardEntries.Rows()) {
            rows.push_back({TextOf(*row, "Rank"), TextOf(*row, "Name"), TextOf(*row, "Level"), TextOf(*row, "Score")});
        }
        return rows;
    }
    // One flag for each row in rank order: {false, true, false} means that only the second has the
    // player's colour.
    static std::vector<bool> Marked(const TournamentResultsView& view) {
        std::vector<bool> marked;
        for (platform::SceneObject* row : view.leaderboardEntries.Rows()) {
            marked.push_back(row->GetComponent<platform::UiImage>()->color == RowList::OWN_ROW_COLOR);
        }
        return marked;
    }
};

TEST_F(TournamentResultsViewTest, TheAttemptIsPostedOnceAndItsRankingShownWithThePlayersRowMarked) {
    TournamentResultsView& view = FailedAttempt();
    ASSERT_EQ(webApi->posts.size(), 1u);
    EXPECT_EQ(webApi->posted[0].tournamentId, "cup-1");
    EXPECT_EQ(webApi->posted[0].score, 321);
    EXPECT_TRUE(view.loadingSpinner->ActiveInHierarchy());
    EXPECT_EQ(view.tournamentTitle->text, "Winter Cup");
    EXPECT_FALSE(view.tournamentTitle->richText) << "a title from outside is shown as the text it is";

    TournamentResultsFromApi answer;
    // The entry "player-1" is the one that has to be marked. Its name holds an unclosed tag, which
    // must come out as text, and its score is the 321 that was posted.
    answer.results = {Result("someone", "Ann", 40, 900), Result("player-1", "Me <b>", 3, 321),
                      Result("other", "Bo", 12, 20)};
    ASSERT_TRUE(webApi->posts[0].Answer(answer));
    EXPECT_FALSE(view.loadingSpinner->ActiveInHierarchy());
    EXPECT_EQ(Rows(view), (std::vector<std::vector<std::string>>{{"1.", "Ann", "LEVEL 40", "900"},
                                                                 {"2.", "Me <b>", "LEVEL 3", "321"},
                                                                 {"3.", "Bo", "LEVEL 12", "20"}}));
    EXPECT_EQ(Marked(view), (std::vector<bool>{false, true, false}));
    for (platform::SceneObject* row : view.leaderboardEntries.Rows()) {
        EXPECT_FALSE(row->FindRecursive("Name")->GetComponent<platform::UiText>()->richText);
    }
    EXPECT_FALSE(view.leaderboardEntries.Template()->ActiveSelf()) << "the template row stays hidden";
    // An accepted attempt shows its ranking without a message.
    EXPECT_EQ(Toast(), "");

    // Looking at the board and coming back shows the same ranking without posting again.
    Seconds(2.0f);
    ASSERT_TRUE(Click(View::TournamentResults, "ViewGameBoard"));
    EXPECT_EQ(game->views->topMostView(), View::Level);
    game->ShowTournamentResults(0.0f);
    EXPECT_EQ(webApi->posts.size(), 1u);
    EXPECT_EQ(Rows(view).size(), 3u);

    // Forgotten, it is posted again.
    view.Unload();
    EXPECT_TRUE(Rows(view).empty());
    EXPECT_TRUE(view.loadingSpinner->ActiveInHierarchy());
    view.Load();
    EXPECT_EQ(webApi->posts.size(), 2u);
}

TEST_F(TournamentResultsViewTest, NoAnswerKeepsTheSpinnerAndARefusedAttemptIsSaidOverItsRanking) {
    TournamentResultsView& view = FailedAttempt();
    // An empty optional stands for a post that got no reply. That is no verdict, so the spinner
    // stays and the attempt is kept.
    ASSERT_TRUE(webApi->posts[0].Answer(std::nullopt));
    Frames(20);
    EXPECT_EQ(Toast(), TournamentResultsView::POST_FAILED);
    EXPECT_TRUE(view.loadingSpinner->ActiveInHierarchy());
    EXPECT_TRUE(Rows(view).empty());
    // Unanswered, the attempt stays in the saved game to be posted again.
    ASSERT_EQ(GameData::LoadSavedData(SettingsStore::Shared(), levelCatalogue).unpostedAttempts.size(), 1u);
    // The kept attempt must carry the score of the level that ended, 321, when it is loaded afresh
    // from the store.
    EXPECT_EQ(GameData::LoadSavedData(SettingsStore::Shared(), levelCatalogue).unpostedAttempts[0].score,
              game->currentLevel().score);

    // The back end refused the attempt: the others' ranking, without the player.
    view.Unload();
    view.Load();
    ASSERT_EQ(webApi->posts.size(), 2u);
    // Gives the previous toast time to go, so that the text checked after the next answer belongs
    // to that answer.
    Seconds(3.0f);
    EXPECT_EQ(Toast(), "");
    TournamentResultsFromApi refused;
    refused.results = {Result("someone", "Ann", 40, 900)};
    // With accepted false and the status left alone, the view says ATTEMPT_NOT_ACCEPTED. The same
    // answer with status 409 gives TOURNAMENT_ENDED further down.
    refused.accepted = false;
    ASSERT_TRUE(webApi->posts[1].Answer(refused));
    Frames(20);
    EXPECT_EQ(Toast(), TournamentResultsView::ATTEMPT_NOT_ACCEPTED) << "posting it again would never succeed";
    EXPECT_EQ(Rows(view), (std::vector<std::vector<std::string>>{{"1.", "Ann", "LEVEL 40", "900"}}));
    EXPECT_EQ(Marked(view), std::vector<bool>{false});
    EXPECT_TRUE(GameData::LoadSavedData(SettingsStore::Shared(), levelCatalogue).unpostedAttempts.empty())
        << "a judged attempt is not posted again";

    // A closed tournament says it has ended.
    view.Unload();
    view.Load();
    // Load posts again although the saved list of unposted attempts is empty by now: having no
    // ranking to show is enough.
    ASSERT_EQ(webApi->posts.size(), 3u);
    Seconds(3.0f);
    refused.status = 409;
    ASSERT_TRUE(webApi->posts[2].Answer(refused));
    Frames(20);
    EXPECT_EQ(Toast(), TournamentResultsView::TOURNAMENT_ENDED);
}

// An attempt whose post got no verdict in an earlier run is posted at the
// next start, and leaves the saved game once judged.
TEST_F(TournamentResultsViewTest, AnAttemptKeptFromAnEarlierRunIsPostedAtTheNextStart) {
    const TournamentAttempt kept{"cup-1", "player-1", 2, 321, {7, 1, 3}};
    {
        // Written to the store before Start, as an earlier run would have left it. The braces end
        // this copy of the data before the game loads its own.
        GameData data = GameData::LoadSavedData(SettingsStore::Shared(), levelCatalogue);
        data.unpostedAttempts = {kept};
        ASSERT_TRUE(data.Save(SettingsStore::Shared()));
    }
    Start();
    ASSERT_EQ(webApi->keptPosted, std::vector<TournamentAttempt>{kept});
    ASSERT_EQ(webApi->posts.size(), 1u);
    EXPECT_EQ(game->data.unpostedAttempts.size(), 1u) << "kept until the back end has judged it";
    TournamentResultsFromApi judged;
    judged.accepted = false;
    // A refusal is a verdict too, so it takes the attempt out of the saved game just as an
    // acceptance would.
    judged.status = 422;
    ASSERT_TRUE(webApi->posts[0].Answer(judged));
    EXPECT_TRUE(GameData::LoadSavedData(SettingsStore::Shared(), levelCatalogue).unpostedAttempts.empty());
}

TEST_F(TournamentResultsViewTest, ClosingLeavesTheTournamentForTheMenuAndAnAnswerAfterItIsDropped) {
    TournamentResultsView& view = FailedAttempt();
    Seconds(2.0f);
    ASSERT_TRUE(Click(View::TournamentResults, "ClosePopUp"));
    EXPECT_EQ(game->views->topMostView(), View::Menu);
    EXPECT_FALSE(game->currentLevel().isTournament()) << "the campaign's level is back";
    EXPECT_EQ(game->data.currentTournament, "");
    // Closing the screen stops its post, so the late answer finds no receiver and adds no row.
    EXPECT_FALSE(webApi->posts[0].Answer(TournamentResultsFromApi{})) << "the post was stopped";
    EXPECT_TRUE(Rows(view).empty());
}

TEST_F(TournamentResultsViewTest, PlayingAgainAsksForTheSameTournament) {
    FailedAttempt();
    Seconds(2.0f);
    ASSERT_TRUE(Click(View::TournamentResults, "RetryButton"));
    ASSERT_EQ(tournaments->loads.size(), 1u);
    EXPECT_EQ(tournaments->loads[0].first, "cup-1");
    // The loader has not been answered yet, so its spinner stays on top.
    EXPECT_EQ(game->views->topMostView(), View::LoadingSpinner);
    EXPECT_FALSE(webApi->posts[0].Answer(TournamentResultsFromApi{})) << "the old post was stopped";
}

}  // namespace
}  // namespace quillmere::viewtest
