/*
 * Drives the bar at the top of the screen through a real headless game and checks its coin
 * counter, its slot for the next tile, its player button and its level score. Tests change the
 * saved game or call the bar directly, then read the result at once, after UpdateViews or after
 * some frames. Start must come first, since it builds the game that the bar and the pools belong
 * to. Sounds are counted as differences where earlier ones may already have played.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "game/AssetPools.h"
#include "platform/render/Camera.h"
#include "platform/resources/ObjectPool.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/Avatars.h"
#include "views/hud/SceneFixture.h"
#include "views/hud/TopBarView.h"

namespace quillmere::viewtest {
namespace {

// A profile screen, so that the player's button has somewhere to go.
class ProfileStandIn final : public BaseView {};

class TopBarViewTest : public SceneFixture {
protected:
    // Needs Start to have run: neither the game pointer nor the view is checked for null.
    TopBarView& Bar() { return *game->views->Get<TopBarView>(View::TopBar); }
};

TEST_F(TopBarViewTest, LandingCoinsCountUpButNeverPastTheRealCoins) {
    Start();
    TopBarView& bar = Bar();
    // Three coins picked up on the board are in the saved game already; five fly to the counter.
    StoredGame(*game).coins = 203;
    // The counter is set back to 200, so five landings would lead to 205 if the saved 203 did not
    // cap them.
    bar.SpoofCoinsNumber(200);
    const int before = Played("coin_collected");
    game->AnimateCoinsCollected(5, glm::vec3(0.0f));
    int most = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        // Looking after every frame catches a counter that overshoots and is corrected later;
        // reading it only at the end would miss that.
        most = std::max(most, bar.ShownCoins());
    }
    EXPECT_EQ(Played("coin_collected") - before, 5);
    EXPECT_EQ(most, 203);
    EXPECT_EQ(bar.coinsNumber->text, "203");
    EXPECT_EQ(game->pools->Tile(Tile::Coin)->Count(), 5u) << "every coin goes back to its pool";

    // Above the saved 203 a value is cut to it; below, 150 and then 150 + 4 = 154 are shown as
    // they are.
    bar.SpoofCoinsNumber(1000);
    EXPECT_EQ(bar.ShownCoins(), 203);
    bar.SpoofCoinsNumber(150);
    bar.IncrementCoinsNumber(4);
    EXPECT_EQ(bar.coinsNumber->text, "154");
    EXPECT_GT(bar.coinsNumber->Object().localScale.x, 1.0f) << "the counter pops";
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(bar.coinsNumber->Object().localScale.x, 1.0f);
}

TEST_F(TopBarViewTest, ANextCrystalArrivesSilentlyAndAnyOtherTilePops) {
    Start();
    TopBarView& bar = Bar();
    // Crystal comes twice, the second time after a Tri, so its silence is not just that of a first
    // load.
    const struct {
        Tile tile;
        bool pops;
    } cases[] = {{Tile::Crystal, false}, {Tile::Tri, true}, {Tile::Crystal, false}, {Tile::Coin, true}};
    const platform::Camera* camera = platform::Camera::Main(loop.GetScene());
    for (const auto& c : cases) {
        const int sounds = Played("next_up_yellow");
        bar.LoadNextObject(c.tile);
        ASSERT_NE(bar.nextObject, nullptr);
        EXPECT_EQ(bar.previouslyLoadedNext, c.tile);
        EXPECT_EQ(bar.nextObject->Parent(), &bar.nextPosition->Object());
        EXPECT_EQ(Played("next_up_yellow") - sounds, c.pops ? 1 : 0) << static_cast<int>(c.tile);
        // One frame in, a popping tile is still over twice its resting size.
        Frames(1);
        const float scale = bar.nextObject->localScale.x;
        if (c.pops) {
            EXPECT_GT(scale, TopBarView::NEXT_SCALE * 2.0f) << "it starts big";
        } else {
            EXPECT_FLOAT_EQ(scale, TopBarView::NEXT_SCALE);
        }
        Seconds(0.35f);
        EXPECT_FLOAT_EQ(bar.nextObject->localScale.x, TopBarView::NEXT_SCALE);
        // It stands in the slot on the screen, in front of the interface.
        const glm::vec2 slot = bar.nextPosition->ScreenRect().Center();
        const glm::vec2 shown = camera->WorldToScreenPoint(bar.nextObject->Position());
        EXPECT_NEAR(shown.x, slot.x, 0.5f);
        EXPECT_NEAR(shown.y, slot.y, 0.5f);
        // Points at different depths can land on the same pixel, so the distance along the
        // camera's view is checked apart from the screen position.
        const float depth = glm::dot(bar.nextObject->Position() - camera->Object().Position(), camera->Forward());
        EXPECT_NEAR(depth, TopBarView::DEPTH, 1e-3f);
    }
    // The Crystal before the coin went back to its pool; the last one keeps turning at 20° a second.
    EXPECT_EQ(game->pools->Tile(Tile::Crystal)->Count(), 1u);
    const glm::quat start = bar.nextObject->localRotation;
    Seconds(1.0f);
    // The angle of inverse(start) * now is the turn between the two: 60 frames of 1/60 s at 20° a
    // second give 20°.
    const float turned = glm::degrees(glm::angle(glm::inverse(start) * bar.nextObject->localRotation));
    EXPECT_NEAR(turned, 20.0f, 0.5f);
    // The next tile keeps its turn when the next one replaces it.
    const glm::quat kept = bar.nextObject->localRotation;
    bar.LoadNextObject(Tile::Crystal);
    // q and -q are the same rotation, hence the absolute value; no frame runs in between, so the
    // turn must match at once.
    EXPECT_NEAR(std::abs(glm::dot(bar.nextObject->localRotation, kept)), 1.0f, 1e-5f);
}

TEST_F(TopBarViewTest, ItShowsTheLevelOnTheBoardThePlayerInTheMenuAndNothingOverTheProfile) {
    // Both the screen's resource and its class have to be in place before Start, which reads
    // extraViews while it sets up the services.
    resources.Register("_Views/Profile",
                       [](platform::Scene& s, platform::SceneObject* parent) -> platform::SceneObject& {
                           return s.CreateObject("Profile", parent);
                       });
    extraViews[View::Profile] = [](platform::SceneObject& object) -> BaseView& {
        return object.AddComponent<ProfileStandIn>();
    };
    Start();
    TopBarView& bar = Bar();
    // One name holds a line break, a tag and a long tail, to try the three rules below together.
    StoredGame(*game).name = "Ada\n<sprite=1> Lovelace, the very first programmer";
    game->UpdateViews();
    ASSERT_TRUE(game->views->IsCurrent(View::Level));
    for (platform::SceneObject* shown : {bar.next, bar.levelScore, bar.levelStar})
        EXPECT_TRUE(shown->ActiveInHierarchy());
    EXPECT_FALSE(bar.player->ActiveInHierarchy());
    EXPECT_EQ(bar.levelNumber->text, "1");
    EXPECT_EQ(bar.levelScoreText->text, "0");

    game->views->Change(View::Menu, false);
    for (platform::SceneObject* hidden : {bar.next, bar.levelScore, bar.levelStar})
        EXPECT_FALSE(hidden->ActiveInHierarchy());
    EXPECT_TRUE(bar.player->ActiveInHierarchy());
    // A name is shown as typed, on one line and cut to a length the bar can hold.
    const std::string& name = bar.playerName->text;
    // rfind from position 0 can match only at the start, so this asks whether the name begins with
    // Ada.
    EXPECT_EQ(name.rfind("Ada", 0), 0u) << name;
    EXPECT_EQ(name.find('\n'), std::string::npos);
    EXPECT_LE(name.size(), TopBarView::NAME_LENGTH);
    EXPECT_FALSE(bar.playerName->richText) << "its tags show as typed";
    // The avatar's picture by its name in the catalogue; an index outside it leaves the frame empty.
    for (const int avatar : {0, 3}) {
        StoredGame(*game).avatar = avatar;
        game->UpdateViews();
        EXPECT_EQ(bar.loadedAvatar, avatar);
        EXPECT_EQ(bar.avatar->sprite, resources.Sprite(Avatars::avatars()[static_cast<std::size_t>(avatar)]));
        EXPECT_NE(bar.avatar->sprite, nullptr);
        EXPECT_FLOAT_EQ(bar.avatar->color.a, 1.0f);
    }
    StoredGame(*game).avatar = 42;
    game->UpdateViews();
    // The index is remembered even without a picture; the empty frame is made by alpha 0.
    EXPECT_EQ(bar.loadedAvatar, 42);
    EXPECT_FLOAT_EQ(bar.avatar->color.a, 0.0f);

    const int shown = Played("profile_show");
    bar.playerButton->Click();
    EXPECT_TRUE(game->views->IsCurrent(View::Profile));
    EXPECT_EQ(Played("profile_show") - shown, 1);
    EXPECT_FALSE(bar.topBar->ActiveSelf());
    game->views->Change(View::Menu, false);
    EXPECT_TRUE(bar.topBar->ActiveSelf());
}

TEST_F(TopBarViewTest, ItsButtonsOpenTheShopTheSettingsAndTheProfileAndTheScoreCountsUpWithAPop) {
    Start();
    TopBarView& bar = Bar();
    // The shop and the settings come over the board; the profile takes the board's place.
    ASSERT_TRUE(bar.next->ActiveInHierarchy());
    bar.coinsButton->Click();
    EXPECT_TRUE(game->views->IsCurrent(View::Shop));
    EXPECT_FALSE(bar.next->ActiveInHierarchy()) << "the next tile's model would show through the shop";
    game->views->PopToPrevious(false);
    EXPECT_TRUE(bar.next->ActiveInHierarchy());
    bar.settingsButton->Click();
    EXPECT_TRUE(game->views->IsCurrent(View::Settings));
    EXPECT_TRUE(game->views->IsVisible(View::Level));
    game->views->PopToPrevious(false);
    ASSERT_TRUE(game->views->IsCurrent(View::Level));
    bar.playerButton->Click();
    EXPECT_TRUE(game->views->IsCurrent(View::Profile));
    EXPECT_FALSE(game->views->IsVisible(View::Level));
    EXPECT_EQ(Played("profile_show"), 1);

    bar.AnimateScore(120);
    EXPECT_EQ(bar.levelScoreText->text, "120");
    EXPECT_GT(bar.levelScoreText->Object().localScale.x, 1.0f);
    Seconds(0.3f);
    // The first pop has to be over before the same score is set again, or its leftover scale would
    // look like a new pop. The check needs no frame: a pop raises the scale within the call, as
    // the first 120 above shows.
    bar.AnimateScore(120);
    EXPECT_FLOAT_EQ(bar.levelScoreText->Object().localScale.x, 1.0f) << "an unchanged score does not pop";
}

}  // namespace
}  // namespace quillmere::viewtest
