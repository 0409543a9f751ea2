/*
 * Checks the goals shown above the board, where each has an egg, a progress bar and a dragon, and
 * the egg gives way to the dragon once the goal is met. The tests put goals into the saved level,
 * have the view load them, then call the view or tap it and run frames to follow the animations.
 * Two counts are at work: `collected` in the level, which the tests raise first, and the count
 * passed to SpoofProgressBar, which reports one landed gem.
 */
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include <gtest/gtest.h>

#include "animation/AnimateFlyUp.h"
#include "game/AssetPools.h"
#include "platform/render/Animator.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/TextRenderer.h"
#include "views/goals/GoalView.h"
#include "views/goals/GoalsView.h"
#include "views/results/LevelFailedView.h"
#include "views/GoalsAndResultsFixture.h"

namespace quillmere {
namespace {

using viewtest::GameSceneTest;

class GoalsViewTest : public GameSceneTest {
protected:
    // Starts the game on the first call only, so a test may show several sets of goals in one
    // scene. Reloading replaces the goal views, so references to those of an earlier call must not
    // be used afterwards.
    GoalsView& ShowGoals(std::vector<Goal> goals) {
        if (game == nullptr) Start();
        StoredGame(*game).currentLevel.goals = std::move(goals);
        GoalsView& view = *game->views->Get<GoalsView>(View::Goals);
        view.ReloadAssets();
        return view;
    }
    // The reference lasts until ShowGoals replaces the level's goals.
    Goal& LevelGoal(std::size_t i) { return StoredGame(*game).currentLevel.goals[i]; }
    static std::string BarText(const GoalView& view) { return view.progressBarText->text; }
    // The bar fills by its scale along x, a share from 0 to 1: 5 of 10 gives 0.5.
    static float BarFill(const GoalView& view) { return view.progressBarScaler->localScale.x; }

    // Symbols floating up from the hearts or the sleep "Z"s, by pool.
    int FlyingUp(const platform::ObjectPool& pool) {
        int count = 0;
        for (platform::SceneObject* root : loop.GetScene().Roots()) {
            // Hearts and "Z"s carry the same component, so the address of the pool they belong to
            // tells them apart.
            if (auto* fly = root->GetComponent<AnimateFlyUp>(); fly != nullptr && &fly->assetPool == &pool) ++count;
        }
        return count;
    }
};

TEST_F(GoalsViewTest, EggsSpreadEvenlyAboveAndBehindTheBoardAndShrinkWithMoreGoals) {
    // The positions fit a width of 4.2 cut into equal slots with an egg in the middle of each: two
    // slots of 2.1 give -1.05 and 1.05, three of 1.4 give -1.4, 0 and 1.4. The scale drops by 5/12
    // for each goal added: 25/12, 20/12, 15/12.
    const struct {
        int goals;
        std::vector<float> x;
        float scale;
    } cases[] = {
        {1, {0.0f}, 2.0833333f},
        {2, {-1.05f, 1.05f}, 1.6666667f},
        {3, {-1.4f, 0.0f, 1.4f}, 1.25f},
    };
    const Tile kinds[] = {Tile::Crystal, Tile::Tri, Tile::Quad};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goals);
        std::vector<Goal> goals;
        for (int i = 0; i < c.goals; ++i) goals.emplace_back(kinds[i], 10);
        GoalsView& view = ShowGoals(goals);
        EXPECT_NEAR(view.GoalScale(), c.scale, 1e-5f);
        ASSERT_EQ(view.goalViews.size(), c.x.size());
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            const GoalView& goal = *view.goalViews[i];
            EXPECT_EQ(goal.goal.tile, kinds[i]);
            ASSERT_NE(goal.egg, nullptr);
            const glm::vec3 egg = goal.egg->Position();
            EXPECT_NEAR(egg.x, c.x[i], 1e-5f);
            EXPECT_NEAR(egg.y, 2.75f, 1e-5f);
            EXPECT_NEAR(egg.z, 10.0f, 1e-5f);
            EXPECT_NEAR(goal.egg->localScale.z, c.scale, 1e-5f);
            ASSERT_NE(goal.dragon, nullptr);
            EXPECT_NEAR(goal.dragon->localScale.x, c.scale, 1e-5f);
            // The bar in front of the egg, sized by log2(scale + 1); the tap box over the egg.
            ASSERT_NE(goal.progressBar, nullptr);
            const glm::vec3 bar = goal.progressBar->Position();
            EXPECT_NEAR(bar.x, c.x[i], 1e-5f);
            EXPECT_NEAR(bar.y, 2.8f, 1e-5f);
            EXPECT_NEAR(bar.z, 4.5f, 1e-5f);
            // The logarithm lets the bar grow more slowly than the egg: from three goals to one
            // the egg goes from 1.25 to 2.08, the bar from about 1.33 to 1.85.
            EXPECT_NEAR(goal.progressBar->localScale.x, 1.14f * std::log2(c.scale + 1.0f), 1e-5f);
            EXPECT_EQ(BarText(goal), "0 / 10");
            EXPECT_NEAR(goal.collider->center.y, 3.75f, 1e-5f);
        }
    }
    // The eggs of the last level shown are all that remain.
    int views = 0;
    // No frame has run since the last reload, so destroyed views may still be listed among the
    // roots and have to be left out of the count.
    for (platform::SceneObject* root : loop.GetScene().Roots()) {
        if (root->Name() == "GoalView" && !root->IsDestroyed()) ++views;
    }
    EXPECT_EQ(views, 3);
}

// An arrival brings its own count and may come out of order. The goal view keeps the highest in
// lastCount, and a lower or equal one moves neither the bar nor the egg.
TEST_F(GoalsViewTest, LateOrRepeatedArrivalsLeaveTheBarAtTheHighestCount) {
    GoalsView& view = ShowGoals({Goal(Tile::Tri, 10)});
    GoalView& goal = *view.goalViews[0];
    LevelGoal(0).collected = 5;  // the move has counted five; their flights land one by one
    goal.SpoofProgressBar(5, view.GoalScale());
    EXPECT_EQ(BarText(goal), "5 / 10");
    EXPECT_FLOAT_EQ(BarFill(goal), 0.5f);
    // The egg swells as the gem lands.
    EXPECT_GT(goal.egg->localScale.z, view.GoalScale() * 1.4f);
    // Lets the first swell die down; otherwise the scale checked below could not tell a second
    // swell from the rest of the first.
    Seconds(0.5f);
    goal.SpoofProgressBar(4, view.GoalScale());
    goal.SpoofProgressBar(5, view.GoalScale());
    EXPECT_EQ(BarText(goal), "5 / 10");
    EXPECT_FLOAT_EQ(BarFill(goal), 0.5f);
    EXPECT_EQ(goal.lastCount, 5);
    EXPECT_NEAR(goal.egg->localScale.z, view.GoalScale(), 1e-4f);  // no second swell
    EXPECT_FALSE(goal.eggOpened);
}

TEST_F(GoalsViewTest, TheArrivalThatReachesTheGoalHatchesTheDragonAtOnce) {
    GoalsView& view = ShowGoals({Goal(Tile::Tri, 10), Goal(Tile::Quad, 4)});
    GoalView& goal = *view.goalViews[0];
    EXPECT_TRUE(goal.egg->ActiveSelf());
    EXPECT_FALSE(goal.dragon->ActiveSelf());
    ASSERT_NE(goal.progressBarObject, nullptr);
    EXPECT_TRUE(goal.progressBarObject->ActiveSelf());

    // The level's own count is raised before the arrival is reported, as in play, where the move
    // counts first and the gems land later.
    LevelGoal(0).collected = 10;
    goal.SpoofProgressBar(10, view.GoalScale());  // earlier flights (8, 9) are still in the air
    EXPECT_TRUE(goal.eggOpened);
    EXPECT_TRUE(goal.dragon->ActiveSelf());
    EXPECT_FALSE(goal.egg->ActiveSelf());
    EXPECT_FALSE(goal.progressBarObject->ActiveSelf());
    EXPECT_EQ(BarText(goal), "10 / 10");
    EXPECT_FLOAT_EQ(BarFill(goal), 1.0f);
    EXPECT_EQ(goal.dragonAnimator->CurrentState(), "WakeUp");
    ASSERT_NE(goal.eggShattered, nullptr);
    EXPECT_TRUE(goal.eggShattered->ActiveSelf());

    // The late flights land on a goal already open; 8 and 9 are below the 10 shown and must not
    // pull the bar back.
    goal.SpoofProgressBar(8, view.GoalScale());
    goal.SpoofProgressBar(9, view.GoalScale());
    EXPECT_EQ(BarText(goal), "10 / 10");

    // The shell flies apart and falls for 2 s, then is gone.
    const glm::vec3 before = goal.eggShattered->Children().front()->Position();
    Seconds(1.0f);
    EXPECT_TRUE(goal.eggShattered->ActiveSelf());
    EXPECT_LT(goal.eggShattered->Children().front()->Position().y, before.y);  // gravity has won
    // 1.0 s and 1.1 s make 2.1 s, just past the shell's 2 s.
    Seconds(1.1f);
    EXPECT_FALSE(goal.eggShattered->ActiveSelf());
    // The other goal is untouched.
    EXPECT_FALSE(view.goalViews[1]->eggOpened);
    EXPECT_TRUE(view.goalViews[1]->egg->ActiveSelf());
}

// Loading a met goal goes straight to the final state. Hatching belongs to the arrival that
// completes a goal while it is on show.
TEST_F(GoalsViewTest, AGoalAlreadyMetShowsItsDragonWithoutHatching) {
    Goal met(Tile::Tri, 4);
    met.collected = 4;
    GoalsView& view = ShowGoals({met});
    GoalView& goal = *view.goalViews[0];
    EXPECT_TRUE(goal.eggOpened);
    EXPECT_FALSE(goal.egg->ActiveSelf());
    EXPECT_TRUE(goal.dragon->ActiveSelf());
    EXPECT_FALSE(goal.progressBarObject->ActiveSelf());
    EXPECT_FALSE(goal.eggShattered->ActiveSelf());
    // With eggOpened already true, a further check must start neither the shell nor the waking.
    goal.CheckIfCompleted();
    EXPECT_FALSE(goal.eggShattered->ActiveSelf());
    EXPECT_NE(goal.dragonAnimator->CurrentState(), "WakeUp");
}

TEST_F(GoalsViewTest, ATapLetsASleepZFlyUpAtNightAndShakesTheEggOrMakesTheDragonSmileByDay) {
    Goal met(Tile::Quad, 2);
    met.collected = 2;
    GoalsView& view = ShowGoals({Goal(Tile::Tri, 10), met});
    GoalView& egg = *view.goalViews[0];
    GoalView& dragon = *view.goalViews[1];
    game->views->Change(View::Menu, false);
    AssetPools& pools = *game->pools;
    const glm::quat standing = egg.egg->localRotation;

    StoredGame(*game).flowersAwake = 0;  // night
    // The collider's centre is local, so the object's transform turns it into a world point, which
    // Tap then projects onto the screen. The press takes the whole way from the pointer to the
    // goal.
    Tap(egg.collider->Object().TransformPoint(egg.collider->center));
    EXPECT_EQ(FlyingUp(pools.sleepZs), 1);
    Frames(5);
    EXPECT_EQ(egg.egg->localRotation, standing);  // no shake at night

    StoredGame(*game).flowersAwake = 3;  // day
    Tap(egg.collider->Object().TransformPoint(egg.collider->center));
    Frames(5);
    EXPECT_NE(egg.egg->localRotation, standing);
    // A shaken egg sends up no heart; that is the dragon's answer.
    EXPECT_EQ(FlyingUp(pools.hearts), 0);

    Tap(dragon.collider->Object().TransformPoint(dragon.collider->center));
    EXPECT_EQ(FlyingUp(pools.hearts), 1);
    EXPECT_EQ(dragon.dragonAnimator->CurrentState(), "Smile");
}

TEST_F(GoalsViewTest, TapsDoNothingUnderAnotherScreen) {
    Goal met(Tile::Quad, 2);
    met.collected = 2;
    GoalsView& view = ShowGoals({met});
    GoalView& dragon = *view.goalViews[0];
    StoredGame(*game).flowersAwake = 3;
    game->views->Change(View::Menu, false);
    game->views->Open(View::LevelCompleted, false);
    // Called directly rather than through a press, so the refusal is shown to lie in the goal view
    // and not in the upper screen catching the pointer.
    dragon.OnTap();
    EXPECT_EQ(FlyingUp(game->pools->hearts), 0);
    game->views->PopToPrevious(false);
    dragon.OnTap();
    EXPECT_EQ(FlyingUp(game->pools->hearts), 1);
}

TEST_F(GoalsViewTest, TheMenuHidesTheProgressBars) {
    GoalsView& view = ShowGoals({Goal(Tile::Tri, 10), Goal(Tile::Quad, 4)});
    view.ViewChanged(View::Menu, false);
    for (const GoalView* goal : view.goalViews) EXPECT_FALSE(goal->progressBar->ActiveSelf());
    // Going on from the menu to the settings must not bring the bars back; the board does.
    view.ViewChanged(View::Settings, false);
    for (const GoalView* goal : view.goalViews) EXPECT_FALSE(goal->progressBar->ActiveSelf());
    view.ViewChanged(View::Level, false);
    for (const GoalView* goal : view.goalViews) EXPECT_TRUE(goal->progressBar->ActiveSelf());
}

TEST_F(GoalsViewTest, AtNightTheDragonsSleepUnlessTheBoardIsAmongTheShownViews) {
    Goal met(Tile::Quad, 2);
    met.collected = 2;
    GoalsView& view = ShowGoals({met});
    const platform::Animator& dragon = *view.goalViews[0]->dragonAnimator;
    StoredGame(*game).flowersAwake = 0;
    game->views->Change(View::Menu, false);
    // The animator's flag is read only after a frame has run, here and after each later change of
    // view.
    Frames(1);
    EXPECT_TRUE(dragon.GetBool("Sleep"));
    game->views->Change(View::Level, false);
    // Open keeps the board in the list of shown views, where Change would replace it. A check of
    // the topmost view alone would send the dragon to sleep here.
    game->views->Open(View::LevelFailed, false);  // the board is still shown beneath
    Frames(1);
    EXPECT_FALSE(dragon.GetBool("Sleep"));
    StoredGame(*game).flowersAwake = 2;
    // The same view as in the first check, so only the flowers awake can make the difference.
    game->views->Change(View::Menu, false);
    Frames(1);
    EXPECT_FALSE(dragon.GetBool("Sleep"));
}

TEST_F(GoalsViewTest, EggsDropInOneAfterTheOtherAndTheirBarsPopUp) {
    GoalsView& view = ShowGoals({Goal(Tile::Tri, 10), Goal(Tile::Quad, 4)});
    view.AnimateIn();
    Frames(1);
    const GoalView& first = *view.goalViews[0];
    const GoalView& second = *view.goalViews[1];
    // The drop starts more than 4 units above the resting height of 2.75.
    EXPECT_GT(first.egg->Position().y, 2.75f + 4.0f);
    EXPECT_FALSE(first.progressBar->ActiveSelf());
    Seconds(0.1f);
    // Lower means further along in the fall.
    EXPECT_LT(first.egg->Position().y, second.egg->Position().y);  // the second waits 0.1 s longer
    Seconds(0.3f);
    EXPECT_TRUE(first.progressBar->ActiveSelf());
    Seconds(1.0f);
    for (const GoalView* goal : view.goalViews) {
        EXPECT_NEAR(goal->egg->Position().y, 2.75f, 1e-4f);
        EXPECT_TRUE(goal->progressBar->ActiveSelf());
        // The pop-up animates localScale, so the size it has to end at is kept apart in
        // progressBarScale.
        EXPECT_NEAR(goal->progressBar->localScale.x, goal->progressBarScale.x, 1e-4f);
    }
}

TEST_F(GoalsViewTest, ACompletedLevelsDragonsFlyUpInFrontOfTheCameraAndGoBackToTheirEggs) {
    Goal met(Tile::Quad, 2);
    met.collected = 2;
    GoalsView& view = ShowGoals({met});
    GoalView& goal = *view.goalViews[0];
    const platform::Camera& camera = *platform::Camera::Main(loop.GetScene());
    const glm::vec2 onScreen = camera.WorldToScreenPoint(goal.dragon->Position());
    // Depth along the camera's line of sight, not plain distance, which would also grow with an
    // offset to the side.
    auto inFront = [&]() { return glm::dot(goal.dragon->Position() - camera.Object().Position(), camera.Forward()); };

    view.AnimateLevelCompletedDragons(1.0f);
    // Already within the call the dragon is brought to depth 1.5, and it keeps its screen point to
    // within half a pixel, so no jump is seen.
    EXPECT_NEAR(inFront(), 1.5f, 1e-3f);
    EXPECT_NEAR(glm::distance(camera.WorldToScreenPoint(goal.dragon->Position()), onScreen), 0.0f, 0.5f);
    const float start = goal.dragon->Position().y;
    // The 1.0 passed above is a delay in seconds: at 0.9 s the flight has not begun, and by 3.4 s
    // the dragon has risen its 0.75.
    Seconds(0.9f);
    EXPECT_FALSE(goal.dragonAnimator->GetBool("Fly"));
    Seconds(2.5f);
    EXPECT_TRUE(goal.dragonAnimator->GetBool("Fly"));
    EXPECT_NEAR(goal.dragon->Position().y, start + 0.75f, 1e-3f);

    view.AnimateDragonsToEggPositions();
    EXPECT_FALSE(goal.dragonAnimator->GetBool("Fly"));
    Seconds(0.6f);
    const glm::vec3 home = goal.dragon->Position();
    // Home is the egg's place for a single goal, the same 0, 2.75, 10 as in the layout test.
    EXPECT_NEAR(glm::distance(home, glm::vec3(0.0f, 2.75f, 10.0f)), 0.0f, 1e-3f);
}

TEST_F(GoalsViewTest, ClearingReturnsTheBarGemsToTheirPool) {
    GoalsView& view = ShowGoals({Goal(Tile::Tri, 10), Goal(Tile::Quad, 4)});
    platform::ObjectPool& tris = *game->pools->Tile(Tile::Tri);
    // Count() tells how many gems wait in the pool. The one Tri goal has one of them on its bar,
    // so clearing adds exactly one and loading again takes one out.
    const std::size_t waiting = tris.Count();
    view.ClearAssets();
    EXPECT_TRUE(view.goalViews.empty());
    EXPECT_FALSE(view.assetsLoaded);
    EXPECT_EQ(tris.Count(), waiting + 1);
    // Destroyed goal views are gone from the scene's roots once a frame has run.
    Frames(1);
    for (platform::SceneObject* root : loop.GetScene().Roots()) EXPECT_NE(root->Name(), "GoalView");
    // Shown again, the bar takes the same gem back.
    view.LoadAssets();
    EXPECT_EQ(tris.Count(), waiting);
}

}  // namespace
}  // namespace quillmere
