/*
 * Checks the garden of five spots against the game's data: which spots show at a level, which
 * flowers sleep, and what the two bubbles say. Tests change the level, the awake count or the
 * clock, then run a frame or switch views so that the garden catches up, and read poses, sounds
 * and texts. AdvanceClock moves the time that flowers wake by, while Seconds lets animations and
 * bubbles run out. Time texts are also checked alone, without a scene.
 */
#include <chrono>

#include "game/CameraAnimation.h"
#include "platform/render/Camera.h"
#include "platform/render/TextRenderer.h"
#include "views/MetaSceneFixture.h"
#include "views/garden/FlowerPickerView.h"
#include "views/garden/FlowerView.h"
#include "views/garden/FlowersView.h"
#include "views/garden/TimeLeftText.h"

namespace quillmere::viewtest {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

// Parts of a second are dropped, so 999 ms reads 0s, and minutes are left out below one minute.
// Hours have no unit of their own: 2 h 5 min becomes 2 * 60 + 5 = 125 minutes.
TEST(TimeLeftTextTest, MinutesAndSecondsNeverNegative) {
    const struct {
        Ticks left;
        const char* shown;
    } cases[] = {
        {minutes(29) + seconds(59), "29min 59s"},
        {minutes(3), "3min 0s"},
        {seconds(42), "42s"},
        {std::chrono::milliseconds(999), "0s"},
        {Ticks::zero(), "0s"},
        {-minutes(5), "0s"},  // the clock was set forward past the wake
        {std::chrono::hours(2) + minutes(5), "125min 0s"},  // set back: the whole wait, in minutes
    };
    for (const auto& c : cases) EXPECT_EQ(TimeLeftText(c.left), c.shown);
}

class FlowersViewTest : public MetaSceneFixture {
protected:
    FlowersView& Garden() { return *game->views->Get<FlowersView>(View::Flowers); }
    FlowerView& Spot(int i) { return *Garden().Get(i); }
    std::string BubbleText() { return Garden().timeBubbleText->text; }
    // The pointer is tested first because the bubble may not exist at all; both cases count as not
    // shown.
    bool BubbleShown() { return Garden().timeBubble != nullptr && Garden().timeBubble->ActiveInHierarchy(); }
};

TEST_F(FlowersViewTest, SpotsAppearOneALevelFromTwelveAndTheNewOneGrowsIn) {
    PrepareMenu(12, 5);
    Start();
    game->views->Change(View::Menu, false);
    // Spot i appears from level 12 + i, so level 12 shows spot 0 alone and level 16 is the first
    // to show all five.
    for (int i = 0; i < FlowersView::SPOTS; ++i) EXPECT_EQ(Spot(i).Object().ActiveSelf(), i == 0) << i;
    // The start may already have played spawn sounds, so later checks count from here.
    const int spawnsBefore = Played("flower_spawned");
    StoredGame(*game).level = 13;
    game->UpdateViews();
    EXPECT_TRUE(Spot(1).Object().ActiveSelf());
    EXPECT_FALSE(Spot(2).Object().ActiveSelf());
    EXPECT_EQ(Played("flower_spawned"), spawnsBefore + 1);
    // It grows in awake from the sleep pose.
    EXPECT_GT(Spot(1).SleepWeight(), 0.9f);
    Seconds(2.1f);
    EXPECT_FLOAT_EQ(Spot(1).SleepWeight(), 0.0f);
    game->UpdateViews();  // nothing new to show: no second spawn
    EXPECT_EQ(Played("flower_spawned"), spawnsBefore + 1);
}

TEST_F(FlowersViewTest, TheLowestSpotsSleepAndTheFirstSleeperTellsTheTimeLeft) {
    PrepareMenu(16, 3);
    Start();
    for (int i = 0; i < FlowersView::SPOTS; ++i) {
        // Three of five are awake, so 5 - 3 = 2 sleep, and sleep fills the spots from 0 upwards.
        EXPECT_EQ(Spot(i).isSleeping, i < 2) << i;
        EXPECT_FLOAT_EQ(Spot(i).SleepWeight(), i < 2 ? 1.0f : 0.0f) << i;
    }
    ASSERT_TRUE(BubbleShown());
    EXPECT_NEAR(Garden().timeBubble->Position().x, Spot(0).Object().Position().x, 0.21f);
    EXPECT_EQ(BubbleText(), "20min 0s");
    AdvanceClock(seconds(75));
    Frames(1);
    // 20 min less 75 s is 18 min 45 s; one frame is enough for the text to follow the clock.
    EXPECT_EQ(BubbleText(), "18min 45s");
    Seconds(10.0f);
    EXPECT_FALSE(BubbleShown());
}

TEST_F(FlowersViewTest, FlowersWakeWithTheClockOneSoundForSeveral) {
    PrepareMenu(16, 2);
    Start();
    game->views->Change(View::Menu, false);
    ASSERT_EQ(Garden().FlowersSleepingCount(), 3);
    // Three 30-minute steps pass at once: the timer was 20 minutes off.
    AdvanceClock(minutes(81));
    Frames(1);
    EXPECT_EQ(game->data.flowersAwake, 5);
    EXPECT_EQ(Garden().FlowersSleepingCount(), 0);
    EXPECT_EQ(Played("flower_wake_up"), 1);
    EXPECT_FALSE(BubbleShown());
    // Each wakes over 2 s.
    EXPECT_GT(Spot(0).SleepWeight(), 0.5f);
    Seconds(2.1f);
    EXPECT_FLOAT_EQ(Spot(0).SleepWeight(), 0.0f);
}

TEST_F(FlowersViewTest, TheMenuCatchesUpWithFlowersLostOnTheBoard) {
    PrepareMenu(16, 5);
    Start();
    game->views->Change(View::Level, false);
    // The losses happen while the level is the current view; the garden is compared with the data
    // when the menu returns.
    StoredGame(*game).LoseFlower(analytics);
    StoredGame(*game).LoseFlower(analytics);
    game->views->Change(View::Menu, true);
    EXPECT_EQ(Garden().FlowersSleepingCount(), 2);
    EXPECT_TRUE(Spot(0).isSleeping);
    EXPECT_TRUE(Spot(1).isSleeping);
    // Falling asleep sounds once per flower, unlike waking, where several share one sound.
    EXPECT_EQ(Played("flower_fall_sleep"), 2);
    ASSERT_TRUE(BubbleShown());
    // Everyone was awake before, so the first loss starts a full 30-minute wait, and the second
    // does not lengthen it.
    EXPECT_EQ(BubbleText(), "30min 0s");
    // Sleep "Z"s rise while they fall asleep: at 1, 1.5 and 2 s so far, from each.
    EXPECT_TRUE(Garden().sleepZs->Children().empty());
    Seconds(2.05f);
    // Three moments for each of two sleepers make 6.
    EXPECT_EQ(Garden().sleepZs->Children().size(), 6u);
}

TEST_F(FlowersViewTest, ATapOnASleepingFlowerTellsTheTimeAndOnAnAwakeOneOpensItsPicker) {
    PrepareMenu(16, 4);
    Start();
    game->views->Change(View::Menu, false);
    Seconds(10.5f);  // the start's bubble has gone
    ASSERT_FALSE(BubbleShown());
    // Four are awake, so spot 0 is the lone sleeper and spot 3 below is an awake one.
    TapObject(Spot(0).Object());
    EXPECT_TRUE(BubbleShown());
    EXPECT_TRUE(game->views->IsCurrent(View::Menu));
    EXPECT_EQ(Played("flower_tapped"), 1);

    TapObject(Spot(3).Object());
    ASSERT_TRUE(game->views->IsCurrent(View::FlowerPicker));
    EXPECT_FALSE(BubbleShown());
    EXPECT_EQ(game->views->Get<FlowerPickerView>(View::FlowerPicker)->currentlyFocusedFlower, 3);
    Seconds(0.4f);
    const glm::vec3 camera = platform::Camera::Main(loop.GetScene())->Object().Position();
    const glm::vec3 flower = Spot(3).Object().Position();
    EXPECT_NEAR(camera.x, flower.x, 1e-3f);
    EXPECT_NEAR(camera.y, flower.y + 2.7f, 1e-3f);
    EXPECT_NEAR(platform::Camera::Main(loop.GetScene())->orthographicSize, 3.0f, 1e-3f);
}

TEST_F(FlowersViewTest, TapsWaitWhileALevelChestIsPending) {
    PrepareMenu(16, 5);
    Prepare([](GameData& data) {
        data.unopenedChest = Chest(ChestReward::CoinsReward(30));
        data.unopenedChest->levelChest = true;
    });
    Start();
    // The menu is brought to the front by hand, but the chest is still unopened in the data, and
    // that alone must make the garden ignore the tap.
    game->views->Change(View::Menu, false);
    TapObject(Spot(0).Object());
    EXPECT_EQ(Played("flower_tapped"), 0);
    EXPECT_FALSE(game->views->IsVisible(View::FlowerPicker));
}

TEST_F(FlowersViewTest, TheNewKindBubbleShowsByDayWithScoreEnoughOverTheLastAwakeFlowerShown) {
    PrepareMenu(13, 5);
    Start();
    game->views->Change(View::Menu, false);
    Frames(1);
    EXPECT_FALSE(Garden().newBubble->ActiveSelf());
    // Exactly the score needed, not a point more, already counts as enough.
    StoredGame(*game).nextFlowerScoreCollected = StoredGame(*game).NextFlowerScoreToCollect();
    Frames(1);
    ASSERT_TRUE(Garden().newBubble->ActiveSelf());
    // Spots 2 to 4 do not show yet at level 13: it stands over spot 1.
    EXPECT_NEAR(Garden().newBubble->Position().x, Spot(1).Object().Position().x, 1e-4f);
    // Not at night, and not over the picker.
    StoredGame(*game).SetNextFlowerGeneratedTime(Clock::Now() + minutes(10));
    StoredGame(*game).flowersAwake = 0;
    Frames(1);
    EXPECT_FALSE(Garden().newBubble->ActiveSelf());
    // Back to day, so that the open picker is the one reason left for the bubble to hide.
    StoredGame(*game).flowersAwake = 5;
    game->views->Open(View::FlowerPicker, false);
    Frames(1);
    EXPECT_FALSE(Garden().newBubble->ActiveSelf());
}

}  // namespace
}  // namespace quillmere::viewtest
