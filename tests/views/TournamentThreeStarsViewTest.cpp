/*
 * Checks the panel that measures a tournament score against three star limits and pays coins for
 * each star reached. The tests write a score into the stored level and announce it with
 * views->Step, upon which the panel moves its bar, claims stars and sends coins flying. The saved
 * coins rise at once, while the top bar's counter hears of them only as they land, so the two are
 * checked apart. Claims are stored by tournament and amount, which keeps a star from paying twice.
 */
#include "views/online/TournamentThreeStarsView.h"

#include <cmath>

#include "OnlineViewsFixture.h"
#include "animation/AnimateCollectedEffect.h"
#include "game/ViewInterfaces.h"

namespace quillmere::viewtest {
namespace {

// The top bar's coin counter, as far as flying coins see it.
class CoinCounter final : public BaseView, public ITopBarView {
public:
    // Adds up what the landing coins report, separately from game->data.coins.
    int counted = 0;
    void LoadNextObject(Tile) override {}
    // A fixed goal for the flights is enough, as the tests count landings and not paths.
    glm::vec3 GetCoinsPosition() const override { return {3.0f, 8.0f, -18.0f}; }
    void IncrementCoinsNumber(int increment) override { counted += increment; }
    void CoverNextTile(bool) override {}
};

// The first limit fills half of the bar and the other two add a quarter each: with limits 40, 150
// and 1000, a score of 20 gives 0.25, 150 gives 0.75 and 1000 gives 1. Higher scores stay at 1.
TEST(TournamentThreeStarsViewTest, TheBarIsHalfFullAtTheFirstStarAndFullAtTheThird) {
    const struct {
        int score, one, two, three;
        float scale;
    } cases[] = {
        {0, 40, 150, 1000, 0.0f},    {20, 40, 150, 1000, 0.25f},  {40, 40, 150, 1000, 0.5f},
        {150, 40, 150, 1000, 0.75f}, {1000, 40, 150, 1000, 1.0f}, {5000, 40, 150, 1000, 1.0f},
        {0, 0, 0, 0, 0.0f},  // no limits: 0 / 0 is no number
        {10, 0, 0, 0, 1.0f},  // past limits of 0: full
    };
    for (const auto& c : cases) {
        const float scale = TournamentThreeStarsView::ProgressBarScale(c.score, c.one, c.two, c.three);
        EXPECT_FLOAT_EQ(scale, c.scale) << c.score << " of " << c.one << "/" << c.two << "/" << c.three;
    }
}

class ThreeStarsTest : public OnlineViewsTest {
protected:
    TournamentThreeStarsView& Play(const Level& board) {
        // Swaps the top bar's factory before the views are made, so that the coins report to
        // CoinCounter. The component belongs to the scene object, and counter only points at it;
        // each Play sets it anew.
        Start([this](GameServices& services) {
            services.views[View::TopBar] = [this](platform::SceneObject& object) -> BaseView& {
                counter = &object.AddComponent<CoinCounter>();
                return *counter;
            };
        });
        game->LoadLevel(board, false);
        auto* stars = game->views->Get<TournamentThreeStarsView>(View::TournamentThreeStars);
        EXPECT_NE(stars, nullptr);
        return *stars;
    }
    // A move that brings the score to `score`, as the views hear of it.
    void MoveTo(int score) {
        // Sets the score directly instead of playing towards it. The Step after it is needed, as
        // it is what tells the views to look at the new score.
        StoredGame(*game).currentLevel.score = score;
        game->views->Step({quillmere::Step{}});
    }
    static std::vector<bool> Shown(std::initializer_list<platform::SceneObject*> objects) {
        std::vector<bool> shown;
        for (platform::SceneObject* o : objects) shown.push_back(o->ActiveInHierarchy());
        return shown;
    }
    int FlyingCoins() {
        int flying = 0;
        for (platform::SceneObject* root : loop.GetScene().Roots()) {
            // A coin in flight is an active root object. One that has landed drops out of the
            // count, whether it is hidden or gone.
            if (root->ActiveInHierarchy() && root->GetComponent<AnimateCollectedEffect>() != nullptr) ++flying;
        }
        return flying;
    }

    CoinCounter* counter = nullptr;
};

TEST_F(ThreeStarsTest, AMovePastAllThreeLimitsGivesEachStarsCoinsOnceWithTheirFlights) {
    TournamentThreeStarsView& stars = Play(TournamentBoard(40, 150, 1000));
    ASSERT_TRUE(stars.Object().ActiveInHierarchy()) << "shown with the tournament's board";
    EXPECT_EQ(stars.title->text, "Winter Cup");
    EXPECT_EQ(stars.oneStarScore->text, "40");
    EXPECT_EQ(stars.threeStarScore->text, "1000");
    EXPECT_EQ(stars.twoStarCoins->text, "10");
    // An open star shows its coins and hides its completed mark; claiming it swaps the two.
    EXPECT_EQ(Shown({&stars.oneStarCoins->Object(), stars.oneStarCompleted}), (std::vector<bool>{true, false}));
    const int coins = game->data.coins;

    // One point below the first limit: the text follows the score, but nothing is paid.
    MoveTo(39);
    EXPECT_EQ(game->data.coins, coins);
    EXPECT_EQ(stars.score->text, "Score: 39");
    // This move passes all three limits at once and pays 5 + 10 + 20 = 35 coins. Each claim is
    // stored as the tournament's id and the star's coins, such as "cup-1_5".
    MoveTo(1200);
    EXPECT_EQ(game->data.coins, coins + 5 + 10 + 20);
    EXPECT_EQ(game->data.tournamentRewardsCompleted, (std::vector<std::string>{"cup-1_5", "cup-1_10", "cup-1_20"}));
    EXPECT_EQ(Stored().coins, coins + 35) << "saved";
    EXPECT_EQ(game->data.stats.totalTournamentStarsCollected, 3);
    EXPECT_FLOAT_EQ(stars.progressBar->localScale.x, 1.0f);
    EXPECT_EQ(Shown({&stars.oneStarCoins->Object(), &stars.twoStarCoins->Object(), &stars.threeStarCoins->Object(),
                     stars.oneStarCompleted, stars.twoStarCompleted, stars.threeStarCompleted}),
              (std::vector<bool>{false, false, false, true, true, true}));
    // Read before any time passes, while the label is still near twice its size; it is back at 1
    // once the flights are over.
    EXPECT_NEAR(stars.threeStarLabel->localScale.x, 2.0f, 0.2f) << "the claimed star pops";

    // One coin a frame for each star, the first at once, all three flights together.
    EXPECT_EQ(FlyingCoins(), 3);
    Frames(1);
    EXPECT_EQ(FlyingCoins(), 6);
    // After 31 frames even the longest flight, 20 coins at one a frame, has fully left and no coin
    // has landed yet, so all 35 are in the air.
    Frames(30);
    EXPECT_EQ(FlyingCoins(), 5 + 10 + 20);
    Seconds(2.0f);
    EXPECT_EQ(counter->counted, 35) << "every coin lands on the counter";
    EXPECT_EQ(FlyingCoins(), 0);
    EXPECT_FLOAT_EQ(stars.threeStarLabel->localScale.x, 1.0f);

    MoveTo(1300);
    Seconds(2.0f);
    EXPECT_EQ(game->data.coins, coins + 35) << "nothing more for the same stars";
    EXPECT_EQ(counter->counted, 35);
}

TEST_F(ThreeStarsTest, StarsClaimedInAnEarlierAttemptShowDoneAndGiveNothing) {
    Start();
    // Only the first key belongs to this tournament. The second has the right amount for the
    // second star but another id, so that star must still be open.
    StoredGame(*game).tournamentRewardsCompleted = {"cup-1_5", "other-cup_10"};
    // Saved before the scene is emptied, so that the second Start, inside Play, loads the claims
    // as those of an earlier attempt.
    game->data.Save(*settings);
    loop.GetScene().Clear();
    TournamentThreeStarsView& stars = Play(TournamentBoard(40, 150, 1000));
    const int coins = game->data.coins;
    EXPECT_EQ(Shown({stars.oneStarCompleted, stars.twoStarCompleted, stars.threeStarCompleted}),
              (std::vector<bool>{true, false, false}));
    // A score of 200 lies past the limits 40 and 150. The first star was paid before, so only the
    // 10 coins of the second are added.
    MoveTo(200);
    EXPECT_EQ(game->data.coins, coins + 10) << "only the second star is new for this tournament";
    EXPECT_FLOAT_EQ(stars.progressBar->localScale.x, TournamentThreeStarsView::ProgressBarScale(200, 40, 150, 1000));
}

TEST_F(ThreeStarsTest, TheCampaignsBoardAndTheMenuHideThePanels) {
    TournamentThreeStarsView& stars = Play(TournamentBoard());
    BaseView* avatar = game->views->Get(View::TournamentAvatar);
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(avatar->Object().ActiveInHierarchy());
    game->views->Open(View::TournamentResults, false);
    EXPECT_TRUE(stars.Object().ActiveInHierarchy()) << "the results show over the board";
    game->EndLevel(true);
    EXPECT_FALSE(stars.Object().ActiveInHierarchy());
    EXPECT_FALSE(avatar->Object().ActiveInHierarchy());
    // Takes the tournament out of the saved game, so that PlayLevel goes on with the campaign's
    // level.
    StoredGame(*game).ClearTournament(levelCatalogue);
    game->PlayLevel(false);
    EXPECT_FALSE(stars.Object().ActiveInHierarchy());
}

}  // namespace
}  // namespace quillmere::viewtest
