/*
 * Checks the leaderboard screen from opening to closing, with a filled, an empty and a failed
 * answer. Opening the view records a request in webApi->leaderboards, where it waits until the
 * test calls Answer, so the spinner can be seen before the rows are. Each test calls Start before
 * Open, which needs the running game and its views. A list that has arrived is kept for later
 * openings, while a failure leaves nothing to keep.
 */
#include "views/online/TopPlayersView.h"

#include "OnlineViewsFixture.h"
#include "platform/resources/Resources.h"
#include "progress/Avatars.h"

namespace quillmere::viewtest {
namespace {

// Three entries in rank order, of which "player-1" is the one the view has to mark as the player's
// own. The last name carries tags, to prove that they are shown as plain text. No entry names an
// avatar, so a test that needs one sets it.
LeaderboardFromApi Board() {
    LeaderboardFromApi board;
    board.leaderboard = {{"someone", 120, "Ann"}, {"player-1", 64, "Me"}, {"other", 9, "<i>Bo</i>"}};
    return board;
}

class TopPlayersViewTest : public OnlineViewsTest {
protected:
    // Uses EXPECT because a failing ASSERT returns without a value, which a function that returns
    // a reference does not allow.
    TopPlayersView& Open() {
        auto* view = game->views->Open<TopPlayersView>(View::TopPlayers, true);
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // Flattens each row to one string, so that order, texts and marking are compared together: the
    // second entry of Board becomes "2. Me 64 (mine)". A row counts as the player's own when its
    // image has exactly OWN_ROW_COLOR.
    static std::vector<std::string> Rows(const TopPlayersView& view) {
        std::vector<std::string> rows;
        for (platform::SceneObject* row : view.leaderboardEntries.Rows()) {
            const bool mine = row->GetComponent<platform::UiImage>()->color == RowList::OWN_ROW_COLOR;
            rows.push_back(TextOf(*row, "Rank") + " " + TextOf(*row, "Name") + " " + TextOf(*row, "Level") +
                           (mine ? " (mine)" : ""));
        }
        return rows;
    }
};

TEST_F(TopPlayersViewTest, EachRowShowsItsPlayersAvatarOrElseTheNamesInitial) {
    Start();
    TopPlayersView& view = Open();
    LeaderboardFromApi board = Board();
    board.leaderboard[0].avatar = 3;  // Ann chose the fourth dragon; Bo's answer names none
    ASSERT_TRUE(webApi->leaderboards[0].Answer(board));
    const platform::Resources* pictures = game->services.resources;
    ASSERT_NE(pictures, nullptr);
    // The second row is the player's own and takes its picture from game->data, as the answer
    // names none. The third falls back to the first character of "<i>Bo</i>", which is "<".
    const struct {
        const char* initial;
        int avatar;  // the picture shown, -1 for none
    } expected[] = {{"", 3}, {"", game->data.avatar}, {"<", -1}};
    const auto rows = view.leaderboardEntries.Rows();
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextOf(*rows[i], "AvatarInitial"), expected[i].initial);
        const auto* image = BaseView::FindRecursive(*rows[i], "Avatar")->GetComponent<platform::UiImage>();
        if (expected[i].avatar < 0) {
            // What such a row has as its sprite is left open; it just may not be one of the
            // pictures a player can choose.
            for (int a = 0; a < Avatars::count; ++a)
                EXPECT_NE(image->sprite, pictures->Sprite(Avatars::avatars()[static_cast<std::size_t>(a)]));
        } else {
            EXPECT_EQ(image->sprite,
                      pictures->Sprite(Avatars::avatars()[static_cast<std::size_t>(expected[i].avatar)]));
            // Without this, a picture that failed to load would pass, as null equals null above.
            EXPECT_NE(image->sprite, nullptr);
        }
    }
    EXPECT_FALSE(view.emptyText->ActiveInHierarchy());
}

TEST_F(TopPlayersViewTest, AnEmptyListSaysSoAndShowsThePlayersOwnRow) {
    Start();
    TopPlayersView& view = Open();
    // A default answer holds no entries. The view then builds a single row from the game's own
    // name and level, with rank 1.
    ASSERT_TRUE(webApi->leaderboards[0].Answer(LeaderboardFromApi{}));
    EXPECT_TRUE(view.emptyText->ActiveInHierarchy());
    EXPECT_EQ(Rows(view),
              (std::vector<std::string>{"1. " + game->data.name + " " + std::to_string(game->data.level) + " (mine)"}));
}

TEST_F(TopPlayersViewTest, TheListIsAskedForOnceARunAndThePlayersRowMarked) {
    Start();
    TopPlayersView& view = Open();
    ASSERT_EQ(webApi->leaderboards.size(), 1u);
    EXPECT_TRUE(view.loadingSpinner->ActiveInHierarchy());
    // Read before the test lets time pass, while the slide is still at its start.
    EXPECT_LT(view.safeArea->anchoredPosition.y, -1000.0f) << "it slides up from below the screen";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(view.safeArea->anchoredPosition.y, 0.0f);

    ASSERT_TRUE(webApi->leaderboards[0].Answer(Board()));
    EXPECT_FALSE(view.loadingSpinner->ActiveInHierarchy());
    EXPECT_EQ(Rows(view), (std::vector<std::string>{"1. Ann 120", "2. Me 64 (mine)", "3. <i>Bo</i> 9"}));
    for (platform::SceneObject* row : view.leaderboardEntries.Rows()) {
        EXPECT_FALSE(row->FindRecursive("Name")->GetComponent<platform::UiText>()->richText);
    }

    // Closed with its slide: the rows go once it is out of sight.
    ASSERT_TRUE(Click(View::TopPlayers, "Close"));
    EXPECT_EQ(game->views->topMostView(), View::Level);
    EXPECT_EQ(view.leaderboardEntries.Count(), 3u);
    Seconds(0.5f);
    EXPECT_FALSE(view.Object().ActiveSelf());
    EXPECT_EQ(view.leaderboardEntries.Count(), 0u);

    // The second time the kept list shows at once, without a request or the spinner.
    Open();
    EXPECT_EQ(webApi->leaderboards.size(), 1u);
    EXPECT_FALSE(view.loadingSpinner->ActiveInHierarchy());
    EXPECT_EQ(Rows(view).size(), 3u);
}

TEST_F(TopPlayersViewTest, NoAnswerIsSaidAndTheNextOpeningAsksAgain) {
    Start();
    TopPlayersView& view = Open();
    ASSERT_TRUE(webApi->leaderboards[0].Answer(std::nullopt));
    Frames(20);
    EXPECT_EQ(Toast(), "Could not load top players!");
    EXPECT_FALSE(view.loadingSpinner->ActiveInHierarchy());
    EXPECT_TRUE(Rows(view).empty());
    game->views->PopToPrevious(false);

    // Closing while the request runs stops it, quietly.
    Open();
    // The failed first answer left no list behind, so this opening has to send a second request.
    ASSERT_EQ(webApi->leaderboards.size(), 2u);
    game->views->PopToPrevious(false);
    // Answer returns false once its request has been stopped, so these three entries reach no row.
    EXPECT_FALSE(webApi->leaderboards[1].Answer(Board()));
    EXPECT_TRUE(Rows(view).empty());
}

}  // namespace
}  // namespace quillmere::viewtest
