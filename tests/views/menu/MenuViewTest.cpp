#include <string>

#include "game/CameraAnimation.h"
#include "game/Dialog.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/Chest.h"
#include "views/hud/SceneFixture.h"
#include "views/hud/TopBarView.h"
#include "views/menu/MenuView.h"

namespace quillmere::viewtest {
namespace {

// A chest screen that writes down the chests it is asked to open.
class ChestScreenStandIn final : public BaseView, public IOpenChestView {
public:
    int opened = 0;
    platform::SceneObject* chestObject = nullptr;
    Action finished;  // what the real screen runs once the chest is claimed
    void Open(const Chest&, platform::SceneObject* object, glm::vec3, glm::vec3, bool doubleUp,
              Action onFinished) override {
        ++opened;
        chestObject = object;
        // The callback is kept, not run, so the test decides when the chest counts as claimed.
        finished = std::move(onFinished);
        EXPECT_TRUE(doubleUp);
    }
};

class MenuViewTest : public SceneFixture {
protected:
    // Builds the game with a chest screen.
    void WithChestScreen() {
        // The resource gives the screen its object and extraViews its class; both are needed, and
        // before Start.
        resources.Register("_Views/OpenChest",
                           [](platform::Scene& s, platform::SceneObject* parent) -> platform::SceneObject& {
                               return s.CreateObject("OpenChest", parent);
                           });
        extraViews[View::OpenChest] = [](platform::SceneObject& object) -> BaseView& {
            return object.AddComponent<ChestScreenStandIn>();
        };
    }
    MenuView& Menu() { return *game->views->Get<MenuView>(View::Menu); }
    TopBarView& Bar() { return *game->views->Get<TopBarView>(View::TopBar); }
    ChestScreenStandIn* ChestScreen() { return game->views->Get<ChestScreenStandIn>(View::OpenChest); }
    // A level chest as a completed tenth level leaves it.
    void GiveLevelChest() {
        Chest chest;
        chest.levelChest = true;
        chest.reward.count = 25;
        StoredGame(*game).unopenedChest = chest;
    }
    void ToMenuAtLevel(int level) {
        // The level goes in first: LoadCurrentLevel is given no number and works from the saved
        // game. UpdateViews comes last so that the menu reads the finished state.
        StoredGame(*game).level = level;
        StoredGame(*game).LoadCurrentLevel(levelCatalogue, false, *settings);
        game->views->Change(View::Menu, false);
        game->UpdateViews();
    }
};

TEST_F(MenuViewTest, TheBarCountsTheLevelsToTheNextChestAndThePlayButtonNamesTheLevel) {
    Start();
    // The fill is the share of levels done in the current ten: level 10 gives 9 / 10 = 0.9, level
    // 11 starts again at 0, level 20 is back at 0.9.
    const struct {
        int level;
        float fill;
    } cases[] = {{1, 0.0f}, {2, 0.1f}, {10, 0.9f}, {11, 0.0f}, {20, 0.9f}};
    for (const auto& c : cases) {
        ToMenuAtLevel(c.level);
        EXPECT_NEAR(Menu().gameProgressBar->Object().localScale.x, c.fill, 1e-6f) << c.level;
        EXPECT_EQ(Menu().playLevelNumber->text, "Level " + std::to_string(c.level));
    }
}

TEST_F(MenuViewTest, TheBottomBarShowsFromLevelSixOnAndTheMenuHidesOnTheBoard) {
    Start();
    MenuView& menu = Menu();
    ASSERT_TRUE(game->views->IsCurrent(View::Level));
    EXPECT_FALSE(menu.playButton->Object().ActiveInHierarchy());
    EXPECT_FALSE(menu.gameProgress->ActiveInHierarchy());
    // 5 and 6 stand on either side of the limit. Going on to the board in both rounds shows that
    // the bar is hidden there even once it is unlocked.
    for (const auto& [level, shown] : {std::pair{5, false}, std::pair{6, true}}) {
        ToMenuAtLevel(level);
        EXPECT_EQ(menu.bottomBar->ActiveInHierarchy(), shown) << level;
        EXPECT_TRUE(menu.playButton->Object().ActiveInHierarchy());
        EXPECT_TRUE(menu.gameProgress->ActiveInHierarchy());
        EXPECT_FALSE(loop.GetScene().FindRecursive("SupportEmail")->ActiveSelf());
        game->views->Change(View::Level, false);
        EXPECT_FALSE(menu.bottomBar->ActiveInHierarchy());
    }
    // The camera goes to the menu's place.
    ToMenuAtLevel(7);
    const platform::SceneObject& camera = platform::Camera::Main(loop.GetScene())->Object();
    EXPECT_EQ(camera.localPosition, MenuView::cameraPosition);
}

TEST_F(MenuViewTest, TheReturnButtonSlidesInOnlyForAFailedOrGivenUpCampaignLevel) {
    Start();
    MenuView& menu = Menu();
    platform::SceneObject& button = menu.returnToFailedLevel->Object();
    // The resting place is read before the slide moves the button; the slide starts 100 units to
    // its left.
    const float rest = menu.returnToFailedLevelRect->anchoredPosition.x;

    // The level in progress is given up with moves left.
    game->EndLevel(false);
    ASSERT_TRUE(game->views->IsCurrent(View::Menu));
    EXPECT_TRUE(button.ActiveInHierarchy());
    EXPECT_FLOAT_EQ(menu.returnToFailedLevelRect->anchoredPosition.x, rest - 100.0f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(menu.returnToFailedLevelRect->anchoredPosition.x, rest);

    // Back on the board, where it is played on.
    const int sounds = Played("return_to_level");
    menu.returnToFailedLevel->Click();
    EXPECT_TRUE(game->views->IsCurrent(View::Level));
    EXPECT_EQ(Played("return_to_level") - sounds, 1);
    EXPECT_FALSE(button.ActiveInHierarchy());

    // A tournament level never comes back this way; nor does a level not yet begun.
    StoredGame(*game).currentLevel.tournamentId = "weekly";
    game->views->Change(View::Menu, false);
    EXPECT_FALSE(button.ActiveInHierarchy());
    // Cleared again so that the next check rests on the freshly loaded level alone, not on the id.
    StoredGame(*game).currentLevel.tournamentId.clear();
    ToMenuAtLevel(3);
    EXPECT_FALSE(button.ActiveInHierarchy());
}

TEST_F(MenuViewTest, PlayStartsTheLevelUnlessTheLastOneIsDone) {
    Start();
    MenuView& menu = Menu();
    ToMenuAtLevel(4);
    menu.playButton->Click();
    EXPECT_TRUE(game->views->IsCurrent(View::Level));
    EXPECT_EQ(game->data.level, 4);
    EXPECT_TRUE(game->currentLevel().started);
    EXPECT_EQ(Played("play_button_pressed"), 1);

    // The last level is done: nothing to play, even at night.
    ToMenuAtLevel(levelCatalogue.MaxLevel());
    // The last level is loaded first and the number raised after, because the catalogue ends at
    // MaxLevel. With no flowers awake it is also night, and getting the dialog shows that being
    // past the last level counts before the night does.
    StoredGame(*game).level = levelCatalogue.MaxLevel() + 1;
    StoredGame(*game).flowersAwake = 0;
    menu.playButton->Click();
    EXPECT_TRUE(game->views->IsCurrent(View::Menu));
    EXPECT_TRUE(game->dialog->IsShown());
    EXPECT_EQ(game->dialog->Text(), "More levels coming soon!");
    EXPECT_EQ(Played("play_button_max_level_reached"), 1);
    EXPECT_EQ(Played("play_button_pressed"), 1);
}

// A night screen of a later build.
class NightScreenStandIn final : public BaseView {};

TEST_F(MenuViewTest, AtNightPlayExplainsTheFirstNightOnceAndOtherwiseOffersTheSkip) {
    for (const char* name : {"_Views/NightInfo", "_Views/NightSkip"}) {
        resources.Register(name, [](platform::Scene& s, platform::SceneObject* parent) -> platform::SceneObject& {
            return s.CreateObject("Night", parent);
        });
    }
    for (const View view : {View::NightInfo, View::NightSkip}) {
        extraViews[view] = [](platform::SceneObject& object) -> BaseView& {
            return object.AddComponent<NightScreenStandIn>();
        };
    }
    Start();
    // NightInfo belongs to the first night start and is shown once in a run; from the second start
    // on NightSkip comes right away.
    const struct {
        int nightStarts;
        View first, second;
    } cases[] = {{1, View::NightInfo, View::NightSkip}, {2, View::NightSkip, View::NightSkip}};
    for (const auto& c : cases) {
        // Both cases share one MenuView, so the mark left by the first has to be taken off.
        Menu().nightInfoShown = false;  // a new run
        ToMenuAtLevel(20);
        StoredGame(*game).flowersAwake = 0;
        StoredGame(*game).stats.totalNightStarts = c.nightStarts;
        Menu().playButton->Click();
        EXPECT_TRUE(game->views->IsCurrent(c.first)) << c.nightStarts;
        game->views->PopToPrevious(false);
        Menu().playButton->Click();
        EXPECT_TRUE(game->views->IsCurrent(c.second)) << c.nightStarts;
        game->views->PopToPrevious(false);
        EXPECT_TRUE(game->views->IsCurrent(View::Menu));
        EXPECT_EQ(Played("play_button_pressed"), 0) << "no level starts at night";
    }
}

TEST_F(MenuViewTest, APendingChestHoldsTheButtonsOnlyWhileAChestScreenCanOpenIt) {
    // Built without a chest screen: the chest waits and the menu plays on.
    extraViews[View::OpenChest] = nullptr;
    // Start erases a view whose entry is null; with no entry at all the set from GameViews would
    // stay as it is.
    Start();
    GiveLevelChest();
    ToMenuAtLevel(11);
    // False, and the chest stays in the saved game: it must not be used up where nothing can show
    // it.
    EXPECT_FALSE(Menu().OpenChestIfThereIsOne());
    EXPECT_TRUE(game->data.HasUnopenedChest());
    for (platform::Button* button : {Menu().playButton, Menu().shopButton, Menu().topPlayersButton,
                                     Menu().achievementsButton, Bar().coinsButton, Bar().settingsButton}) {
        EXPECT_TRUE(button->interactable);
    }
}

TEST_F(MenuViewTest, WithAChestScreenThePendingChestOpensAndTheButtonsWait) {
    WithChestScreen();
    Start();
    GiveLevelChest();
    ToMenuAtLevel(11);
    for (platform::Button* button :
         {Menu().playButton, Menu().shopButton, Menu().topPlayersButton, Menu().achievementsButton, Bar().coinsButton,
          Bar().settingsButton, Bar().playerButton}) {
        EXPECT_FALSE(button->interactable);
    }
    // The count goes up when the screen is asked to open, not when the chest is claimed:
    // `finished` has not run here.
    const int opened = game->data.stats.totalLevelChestsOpened;
    ASSERT_TRUE(Menu().OpenChestIfThereIsOne());
    ASSERT_EQ(ChestScreen()->opened, 1);
    EXPECT_EQ(game->data.stats.totalLevelChestsOpened, opened + 1);
    // The screen gets a copy of the bar's chest, where that one stands.
    ASSERT_NE(ChestScreen()->chestObject, nullptr);
    EXPECT_NE(ChestScreen()->chestObject->Parent(), &Menu().gameProgressChest->Object());
}

TEST_F(MenuViewTest, AfterTheTenthLevelTheBarFillsToTheEndAndTheChestOpens) {
    WithChestScreen();
    Start();
    // Level 10 was just completed: the saved game is at 11 with its chest.
    GiveLevelChest();
    ToMenuAtLevel(11);
    MenuView& menu = Menu();
    EXPECT_FLOAT_EQ(menu.gameProgressBar->Object().localScale.x, 0.0f);
    // The animation first sets the bar back to the previous level's fill, 0.9 for level 10,
    // although level 11 on its own shows 0.
    menu.AnimateGameProgressBar();
    EXPECT_FLOAT_EQ(menu.gameProgressBar->Object().localScale.x, 0.9f);
    Seconds(0.75f);
    EXPECT_FLOAT_EQ(menu.gameProgressBar->Object().localScale.x, 0.9f) << "it waits 0.8 s";
    EXPECT_EQ(Played("chest_bar_fill"), 0);
    Seconds(0.4f);
    EXPECT_EQ(Played("chest_bar_fill"), 1);
    // 1.15 s after the start the 0.8 s of waiting are over and the bar is on its way, so it lies
    // between both ends.
    const float midway = menu.gameProgressBar->Object().localScale.x;
    EXPECT_GT(midway, 0.9f);
    EXPECT_LT(midway, 1.0f);
    // The chest holds back until the bar is full, which it is by 1.65 s.
    EXPECT_EQ(ChestScreen()->opened, 0);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(menu.gameProgressBar->Object().localScale.x, 1.0f);
    EXPECT_EQ(ChestScreen()->opened, 1);
    EXPECT_EQ(Played("play_button_pop"), 0) << "the chest comes instead";
    // Claimed, the chest leaves an empty bar: no other chest reads as ready.
    StoredGame(*game).unopenedChest.reset();
    ASSERT_TRUE(ChestScreen()->finished);
    ChestScreen()->finished();
    EXPECT_FLOAT_EQ(menu.gameProgressBar->Object().localScale.x, 0.0f);
}

TEST_F(MenuViewTest, WithoutAChestTheFilledBarPopsThePlayButton) {
    Start();
    ToMenuAtLevel(3);
    MenuView& menu = Menu();
    menu.AnimateGameProgressBar();
    // Level 3 has two levels done, so the bar goes from 0.1 to 0.2.
    EXPECT_FLOAT_EQ(menu.gameProgressBar->Object().localScale.x, 0.1f);
    Seconds(1.6f);
    EXPECT_FLOAT_EQ(menu.gameProgressBar->Object().localScale.x, 0.2f);
    Seconds(0.3f);
    EXPECT_EQ(Played("play_button_pop"), 1);
    // 1.9 s in, the pop is under way; 0.3 s later the button is back at its own size.
    EXPECT_GT(menu.playButton->Object().localScale.x, 1.0f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(menu.playButton->Object().localScale.x, 1.0f);

    // Leaving the menu stops a bar on its way.
    menu.AnimateGameProgressBar();
    game->views->Change(View::Level, false);
    Seconds(2.0f);
    // Without the stop the bar would have reached 0.2 by now, as it did above after 1.6 s. The
    // sound count is still the 1 of the first run, so the second fill never began.
    EXPECT_FLOAT_EQ(menu.gameProgressBar->Object().localScale.x, 0.1f);
    EXPECT_EQ(Played("chest_bar_fill"), 1);
}

TEST_F(MenuViewTest, TheBottomBarOpensTheShopAndTheLeaderboardOverTheMenu) {
    Start();
    ToMenuAtLevel(11);
    for (const auto& [button, view] :
         {std::pair{Menu().shopButton, View::Shop}, std::pair{Menu().topPlayersButton, View::TopPlayers}}) {
        button->Click();
        // The menu stays in the list below the opened screen, so the screen is laid over it rather
        // than taking its place.
        EXPECT_EQ(game->views->visibleViews(), (std::vector<View>{View::Menu, view})) << ViewName(view);
        game->views->PopToPrevious(false);
    }
}

}  // namespace
}  // namespace quillmere::viewtest
