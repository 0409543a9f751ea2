#include <cmath>
#include <cstdint>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/Random.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "views/hud/SceneFixture.h"
#include "views/hud/SwipeHintView.h"
#include "views/hud/TutorialView.h"

namespace quillmere::viewtest {
namespace {

class TutorialViewTest : public SceneFixture {
protected:
    // Opens campaign level `level` on the board, as the play button does.
    void Play(int level) {
        game->views->Change(View::Menu, false);
        StoredGame(*game).level = level;
        game->PlayLevel(false);
    }
    // The direction of a hand's slide on the screen (canvas y grows upwards).
    static Direction Swiped(glm::vec2 from, glm::vec2 to) {
        const glm::vec2 way = to - from;
        if (std::abs(way.x) >= std::abs(way.y)) return way.x > 0.0f ? Direction::Right : Direction::Left;
        return way.y > 0.0f ? Direction::Up : Direction::Down;
    }
    // The slide a bubble's hand shows now, watched through one cycle: from
    // the press (where its ripple rings) to the furthest the hand gets.
    Direction HandSwipe(platform::SceneObject& bubble, float* length = nullptr) {
        platform::SceneObject* hand = BaseView::FindRecursive(bubble, "Hand");
        platform::SceneObject* ripple = BaseView::FindRecursive(bubble, "Ripple");
        if (hand == nullptr || ripple == nullptr) return Direction::None;
        Frames(1);  // the view sees the board as it is now
        const glm::vec2 start = ripple->GetComponent<platform::RectTransform>()->anchoredPosition;
        glm::vec2 furthest = start;
        for (int frame = 0; frame < static_cast<int>(TutorialGesture::CYCLE * 60.0f); ++frame) {
            Frames(1);
            const glm::vec2 at = hand->GetComponent<platform::RectTransform>()->anchoredPosition;
            if (glm::length(at - start) > glm::length(furthest - start)) furthest = at;
        }
        if (length != nullptr) *length = glm::length(furthest - start);
        return Swiped(start, furthest);
    }
    TutorialView* Tutorial() { return game->views->Get<TutorialView>(View::Tutorial); }
    // The tutorial is shown at all (a view not made yet is not).
    bool Shown() {
        for (platform::SceneObject* root : loop.GetScene().Roots()) {
            if (root->Name() != "Canvas") continue;
            platform::SceneObject* found = root->FindRecursive("TutorialText");
            return found != nullptr && found->ActiveInHierarchy();
        }
        return false;
    }
};

TEST_F(TutorialViewTest, EachOfTheFirstFiveLevelsHasItsLineAndNoneLaterOrInATournament) {
    Start();
    const struct {
        int level;
        const char* text;
    } cases[] = {
        {1, "Swipe and match the green gems\ntogether to hatch the dragon egg!"},
        {2, "Merge two green gems together\nto produce a yellow gem!"},
        {3,
         "Light blue gems can be made by merging:\n<sprite=6> + <sprite=6> = <sprite=7>\n"
         "<sprite=5> + <sprite=5> + <sprite=5> = <sprite=7>"},
        {4, "New <sprite=5> or <sprite=6> spawns in\na random free spot after each move!"},
        {5, "Hatch the dragon egg before\nthe game board fills up!"},
    };
    for (const auto& c : cases) {
        Play(c.level);
        ASSERT_TRUE(Shown()) << c.level;
        TutorialView& tutorial = *Tutorial();
        EXPECT_EQ(tutorial.tutorialText->text, c.text);
        // It fades in after 0.35 s over 0.75 s, rising to 100 units, and then bobs.
        EXPECT_FLOAT_EQ(tutorial.tutorialText->color.a, 0.0f);
        Seconds(0.3f);
        EXPECT_FLOAT_EQ(tutorial.tutorialText->color.a, 0.0f);
        Seconds(0.5f);
        EXPECT_GT(tutorial.tutorialText->color.a, 0.3f);
        EXPECT_LT(tutorial.tutorialText->color.a, 1.0f);
        Seconds(0.4f);
        EXPECT_FLOAT_EQ(tutorial.tutorialText->color.a, 1.0f);
        const float y = tutorial.tutorialTextTransform->anchoredPosition.y;
        EXPECT_GE(y, TutorialView::REST_Y);
        EXPECT_LE(y, TutorialView::REST_Y + TutorialView::BOB);
        // A move keeps the line: none of them has a follower.
        game->MoveToDirection(game->currentLevel().GetBestDirection());
        EXPECT_EQ(tutorial.tutorialText->text, c.text);
    }

    Play(6);
    EXPECT_FALSE(Shown());

    Level tournament = game->data.currentLevel;
    StoredGame(*game).level = 1;
    tournament.tournamentId = "weekly";
    game->LoadLevel(tournament, false);
    EXPECT_FALSE(Shown());
}

TEST_F(TutorialViewTest, TheFirstTwoLevelsShowAHandSwipingOverTheBoard) {
    Start();  // a new game opens level 1
    ASSERT_TRUE(Shown());
    TutorialView& tutorial = *Tutorial();
    ASSERT_NE(tutorial.level1TutorialBubble, nullptr);
    EXPECT_EQ(tutorial.level2TutorialBubble, nullptr);
    // It presses, slides its whole way within a cycle and starts again, the way the arrow points.
    float length = 0.0f;
    EXPECT_EQ(HandSwipe(*tutorial.level1TutorialBubble, &length), SwipeHintView::HintDirection(*game));
    EXPECT_GT(length, 300.0f);

    // Leaving the board takes the bubble away; level 2 has its own and level 3 none.
    game->views->Change(View::Menu, false);
    EXPECT_EQ(tutorial.level1TutorialBubble, nullptr);
    EXPECT_FALSE(Shown());
    Play(2);
    EXPECT_EQ(tutorial.level1TutorialBubble, nullptr);
    ASSERT_NE(tutorial.level2TutorialBubble, nullptr);
    Play(3);
    EXPECT_EQ(tutorial.level2TutorialBubble, nullptr);
}

TEST_F(TutorialViewTest, TheHandShowsASwipeThatSquashesOnTheBoardAsItStands) {
    // Whatever gems a seed places, the hand shows the arrow's swipe, and that
    // swipe squashes now whenever some swipe does; after a move it follows the board.
    Start();
    for (int seed = 1; seed <= 12; ++seed) {
        for (const int level : {1, 2}) {
            Random::Shared().InitState(static_cast<std::uint32_t>(seed));
            Play(level);
            TutorialView& tutorial = *Tutorial();
            platform::SceneObject* bubble = level == 1 ? tutorial.level1TutorialBubble : tutorial.level2TutorialBubble;
            ASSERT_NE(bubble, nullptr) << level;
            for (int move = 0; move < 3; ++move) {
                const Level& board = game->currentLevel();
                const Direction hint = SwipeHintView::HintDirection(*game);
                bool anyScores = false;
                for (const Direction d : board.AvailableDirectionsToMove()) anyScores |= board.ScoreInDirection(d) > 0;
                const Direction shown = HandSwipe(*bubble);
                EXPECT_EQ(shown, hint) << "seed " << seed << " level " << level << " move " << move;
                if (anyScores) {
                    EXPECT_GT(board.ScoreInDirection(shown), 0) << "seed " << seed << " level " << level;
                }
                if (hint == Direction::None || game->currentLevel().AllGoalsCompleted()) break;
                game->MoveToDirection(hint);
                if (!game->views->IsCurrent(View::Level)) break;
            }
        }
    }
}

}  // namespace
}  // namespace quillmere::viewtest
