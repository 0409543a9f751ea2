#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/render/SpriteRenderer.h"
#include "views/hud/SceneFixture.h"
#include "views/hud/SwipeHintView.h"

namespace quillmere::viewtest {
namespace {

class SwipeHintViewTest : public SceneFixture {
protected:
    SwipeHintView& Hint() { return *game->views->Get<SwipeHintView>(View::SwipeHint); }
    void Play(int level) {
        game->views->Change(View::Menu, false);
        StoredGame(*game).level = level;
        game->PlayLevel(false);
    }
    // Seconds of waiting on the board until the arrow first shows (0 when it never does within `limit`).
    float UntilShown(float limit) {
        for (int frame = 1; frame <= static_cast<int>(limit * 60.0f); ++frame) {
            Frames(1);
            if (Hint().Showing()) return static_cast<float>(frame) / 60.0f;
        }
        return 0.0f;
    }
};

TEST_F(SwipeHintViewTest, TheArrowWaitsLongerInLaterLevelsAndAMoveStartsTheWaitAgain) {
    Start();
    ASSERT_NE(game->views->Get<SwipeHintView>(View::SwipeHint), nullptr) << "the arrow is built into the game";
    ASSERT_NE(Hint().sprite, nullptr) << "the arrow is the view's own sprite";
    const struct {
        int level;
        float wait;
    } cases[] = {{1, 2.5f}, {3, 7.5f}, {5, 12.0f}, {9, 12.0f}};
    for (const auto& c : cases) {
        Play(c.level);
        EXPECT_NEAR(UntilShown(13.0f), c.wait, 0.05f) << c.level;
    }

    Play(1);
    Seconds(2.0f);
    game->MoveToDirection(game->currentLevel().GetBestDirection());
    ASSERT_TRUE(game->views->IsCurrent(View::Level));
    EXPECT_NEAR(UntilShown(3.0f), 2.5f, 0.05f) << "counted from the move";
    // It runs across the board towards the best swipe, fading in and out, and comes back after the next wait.
    Seconds(1.05f);
    EXPECT_FALSE(Hint().Showing());
    EXPECT_NEAR(UntilShown(3.0f), 2.5f, 0.05f);
    // Leaving the board hides it and stops the wait.
    game->views->Change(View::Menu, false);
    EXPECT_FALSE(Hint().Showing());
    EXPECT_EQ(UntilShown(13.0f), 0.0f);
}

TEST_F(SwipeHintViewTest, TheArrowRunsTheWayItPointsInFrontOfTheBoard) {
    Start();
    ASSERT_NE(game->views->Get<SwipeHintView>(View::SwipeHint), nullptr) << "the arrow is built into the game";
    UntilShown(3.0f);
    Seconds(0.3f);
    const glm::vec3 from = Hint().Object().Position();
    Frames(3);
    const glm::vec3 to = Hint().Object().Position();
    EXPECT_FLOAT_EQ(to.z, -1.0f) << "a unit towards the camera from the board";
    // Its up axis is one of the four swipes, and it moves along it.
    const glm::vec3 up = Hint().Object().Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(std::max(std::abs(up.x), std::abs(up.y)), 1.0f, 1e-5f);
    EXPECT_GT(glm::dot(glm::normalize(to - from), up), 0.999f);
    EXPECT_LE(std::max(std::abs(to.x), std::abs(to.y)), 1.5f);
    EXPECT_GT(Hint().sprite->color.a, 0.0f);

    // A full board where no swipe moves anything keeps it quiet.
    Level& level = StoredGame(*game).currentLevel;
    for (int i = 0; i < level.CellCount(); ++i) {
        const auto [x, y] = level.GetTileXY(i);
        level.tiles[static_cast<std::size_t>(i)]->tile = (x + y) % 2 == 0 ? Tile::Crystal : Tile::Tri;
    }
    ASSERT_EQ(level.GetBestDirection(), Direction::None);
    Hint().StartTimer();
    EXPECT_EQ(UntilShown(13.0f), 0.0f);
}

}  // namespace
}  // namespace quillmere::viewtest
