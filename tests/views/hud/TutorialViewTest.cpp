#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "views/hud/SceneFixture.h"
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
        {3, "Light blue gems can be made by merging:\n<sprite=6> + <sprite=6> = <sprite=7>\n"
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
    platform::SceneObject* hand = BaseView::FindRecursive(*tutorial.level1TutorialBubble, "Hand");
    platform::SceneObject* end = BaseView::FindRecursive(*tutorial.level1TutorialBubble, "GestureEnd");
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(end, nullptr);
    const float start = hand->GetComponent<platform::RectTransform>()->anchoredPosition.x;
    const float goal = end->GetComponent<platform::RectTransform>()->anchoredPosition.x;
    EXPECT_LT(start, goal) << "level 1 swipes to the right";
    // It presses, slides to the end within a second and starts again.
    float furthest = start;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        furthest = std::max(furthest, hand->GetComponent<platform::RectTransform>()->anchoredPosition.x);
    }
    EXPECT_FLOAT_EQ(furthest, goal);
    Seconds(0.9f);
    EXPECT_LT(hand->GetComponent<platform::RectTransform>()->anchoredPosition.x, goal);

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

}  // namespace
}  // namespace quillmere::viewtest
