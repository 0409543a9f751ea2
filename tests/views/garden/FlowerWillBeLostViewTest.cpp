#include "views/MetaSceneFixture.h"
#include "views/garden/FlowerWillBeLostView.h"
#include "views/garden/FlowersView.h"

namespace quillmere::viewtest {
namespace {

class FlowerWillBeLostViewTest : public MetaSceneFixture {
protected:
    // Level 16 in play, every flower awake.
    void PlayLevel16() {
        PrepareMenu(16, 5);
        Start();
        game->PlayLevel(false);
        ASSERT_TRUE(game->views->IsCurrent(View::Level));
    }
    platform::Button& ButtonOf(View view, const char* name) {
        return *game->views->Get(view)->Object().FindRecursive(name)->GetComponent<platform::Button>();
    }
    bool TimeBubbleShown() {
        const auto* garden = game->views->Get<FlowersView>(View::Flowers);
        return garden->timeBubble != nullptr && garden->timeBubble->ActiveInHierarchy();
    }
};

TEST_F(FlowerWillBeLostViewTest, GivingUpALevelThatCostsAFlowerAsksFirst) {
    PlayLevel16();
    ASSERT_TRUE(FlowerWillBeLostView::AskBeforeGivingUp(*game));
    EXPECT_TRUE(game->views->IsCurrent(View::FlowerWillBeLost));
    EXPECT_EQ(Played("settings_show"), 1);
    Seconds(0.35f);
    Click(ButtonOf(View::FlowerWillBeLost, "KeepOnPlayingButton"));
    EXPECT_TRUE(game->views->IsCurrent(View::Level));
    EXPECT_EQ(game->data.flowersAwake, 5);

    ASSERT_TRUE(FlowerWillBeLostView::AskBeforeGivingUp(*game));
    Seconds(0.35f);
    Click(ButtonOf(View::FlowerWillBeLost, "ExitLevelButton"));
    EXPECT_EQ(game->data.flowersAwake, 4);
    EXPECT_EQ(Played("end_level"), 1);
    // The first flower ever asleep is explained; its okay points the time bubble at it.
    ASSERT_TRUE(game->views->IsCurrent(View::FlowerFallenAsleep));
    Seconds(10.5f);  // the bubble of the flower falling asleep has gone
    ASSERT_FALSE(TimeBubbleShown());
    Click(ButtonOf(View::FlowerFallenAsleep, "OkayButton"));
    EXPECT_TRUE(game->views->IsCurrent(View::Menu));
    EXPECT_TRUE(TimeBubbleShown());
    EXPECT_EQ(Played("settings_hide"), 1);
}

TEST_F(FlowerWillBeLostViewTest, NoQuestionWhenNoFlowerIsAtStake) {
    PlayLevel16();
    StoredGame(*game).currentLevel.flowerLostOnFail = true;  // this attempt has cost its flower already
    EXPECT_FALSE(FlowerWillBeLostView::AskBeforeGivingUp(*game));
    StoredGame(*game).currentLevel.flowerLostOnFail = false;
    StoredGame(*game).level = 15;  // flowers are not lost before level 16
    EXPECT_FALSE(FlowerWillBeLostView::AskBeforeGivingUp(*game));
    EXPECT_FALSE(game->views->IsVisible(View::FlowerWillBeLost));
}

}  // namespace
}  // namespace quillmere::viewtest
