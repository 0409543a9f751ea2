/*
 * Checks the board as it stands between moves: cell geometry, gem size, loading and clearing,
 * starting rotations, taps, blast shapes, warning pulses and its reaction to view changes. Tests
 * build a level, pass it to Play and examine the board that comes back; calling Play again in a
 * loop puts a new level on show in the same game. The board is centred on the origin with y
 * pointing up, and cells are numbered down the columns.
 */
#include <algorithm>
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/AssetPools.h"
#include "platform/render/SpriteRenderer.h"
#include "views/BoardFixture.h"

namespace quillmere::viewtest {
namespace {

using ::testing::ElementsAre;

class LevelViewTest : public BoardFixture {};

TEST_F(LevelViewTest, GeometryOfBoardsOfEveryShape) {
    Start();
    // Without splits the longer side spans 5 units. For 6 × 8 a cell is 5 / 8 = 0.625, so the
    // width is 6 × 0.625 = 3.75. The margin is half a cell, 0.3125, which puts the first column at
    // -3.75 / 2 + 0.3125 = -1.5625 and row 0 at 5 / 2 - 0.3125 = 2.1875.
    const struct {
        int width, height;
        std::vector<Split> splits;
        glm::vec2 bounds, margin, tile;
        std::vector<float> columns;  // x of each column
        float top;  // y of row 0
    } cases[] = {
        {5, 5, {}, {5.0f, 5.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f}, 2.0f},
        {6,
         8,
         {},
         {3.75f, 5.0f},
         {0.3125f, 0.3125f},
         {0.625f, 0.625f},
         {-1.5625f, -0.9375f, -0.3125f, 0.3125f, 0.9375f, 1.5625f},
         2.1875f},
        {8,
         6,
         {},
         {5.0f, 3.75f},
         {0.3125f, 0.3125f},
         {0.625f, 0.625f},
         {-2.1875f, -1.5625f, -0.9375f, -0.3125f, 0.3125f, 0.9375f, 1.5625f, 2.1875f},
         1.5625f},
        // One split between columns 1 and 2: the gap is 0.2 of a column step.
        {4,
         4,
         {Split{1, Split::Direction::Horizontal}},
         {5.2f, 5.0f},
         {0.65f, 0.625f},
         {1.2380952f, 1.25f},
         {-1.95f, -0.73125f, 0.73125f, 1.95f},
         1.875f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Level level(c.width, c.height);
        // In the split row the width grows to 5.2 and the margin to 5.2 / 8 = 0.65, leaving 3.9
        // between the outer columns. Three steps and a gap of 0.2 share that, so a step is 3.9 /
        // 3.2 = 1.21875 and the one across the split is 1.2 times as much, 1.4625. The tile width
        // is 5.2 / 4.2, about 1.238.
        level.splits = c.splits;
        LevelView& board = Play(level);
        EXPECT_NEAR(board.bounds().x, c.bounds.x, 1e-5f);
        EXPECT_NEAR(board.bounds().y, c.bounds.y, 1e-5f);
        EXPECT_NEAR(board.boundsMargin().x, c.margin.x, 1e-5f);
        EXPECT_NEAR(board.boundsMargin().y, c.margin.y, 1e-5f);
        EXPECT_NEAR(board.GetTileSize().x, c.tile.x, 1e-5f);
        EXPECT_NEAR(board.GetTileSize().y, c.tile.y, 1e-5f);
        for (int x = 0; x < c.width; ++x)
            EXPECT_NEAR(board.GetTilePosition(x, 0).x, c.columns[static_cast<std::size_t>(x)], 1e-4f);
        EXPECT_NEAR(board.GetTilePosition(0, 0).y, c.top, 1e-5f);
        // The last row mirrors row 0, which shows that the rows are centred and run downwards.
        EXPECT_NEAR(board.GetTilePosition(0, c.height - 1).y, -c.top, 1e-5f);
        // The index form is the same cell: index = x × height + y.
        EXPECT_EQ(board.GetTilePosition(level.GetTileIndex(c.width - 1, 1)), board.GetTilePosition(c.width - 1, 1));
    }
}

TEST_F(LevelViewTest, GemScaleFollowsTheLongerSide) {
    // The longer side decides, whichever it is: 3 × 12 gets the scale of its 12. From eight cells
    // on the scale stays at 1, and a single cell gets 4.
    const struct {
        int width, height;
        float scale;
    } cases[] = {{1, 1, 4.0f}, {2, 1, 3.0f}, {3, 3, 2.25f}, {4, 2, 1.85f}, {5, 5, 1.6f},
                 {6, 4, 1.4f}, {7, 3, 1.2f}, {8, 8, 1.0f},  {3, 12, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(LevelView::GemScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
    // The items are drawn at it.
    Start();
    LevelView& board = Play(Board(7, 3, {{0, Tile::Crystal}, {5, Tile::Stone}}));
    EXPECT_FLOAT_EQ(board.items.at(0)->Holder()->localScale.x, 1.2f);
    EXPECT_FLOAT_EQ(board.items.at(5)->Holder()->localScale.y, 1.2f);
}

TEST_F(LevelViewTest, LoadsOneItemPerOccupiedCellAndOneSquarePerPlayableCell) {
    Start();
    // A disabled cell gets neither item nor square: of nine cells, three hold an item and eight
    // have a square.
    Level level = Board(3, 3, {{0, Tile::Crystal}, {1, Tile::Disabled}, {4, Tile::Lock}, {8, Tile::Bomb}});
    level.fences = {Fence{2, Fence::Direction::Horizontal}, Fence{6, Fence::Direction::Vertical}};
    // The goal makes the crystal glow and must be added before the board loads its items; the bomb
    // has no goal and stays plain.
    level.AddGoal(Tile::Crystal, 5);
    LevelView& board = Play(level);
    EXPECT_EQ(board.items.size(), 3u);
    EXPECT_EQ(board.items.at(0)->Holder()->Name(), "Crystal");
    EXPECT_TRUE(board.items.at(0)->glow) << "goal gems glow";
    EXPECT_FALSE(board.items.at(8)->glow);
    EXPECT_EQ(board.tileSprites.size(), 8u) << "no square on the disabled cell";
    EXPECT_FALSE(board.tileSprites.contains(1));
    EXPECT_EQ(board.horizontalFences->GetReferences().size(), 1u);
    EXPECT_EQ(board.verticalFences->GetReferences().size(), 1u);
    const auto opacity = [&board](int cell) {
        return board.tileSprites.at(cell)->GetComponent<platform::SpriteRenderer>()->color.a;
    };
    EXPECT_FLOAT_EQ(opacity(4), 0.325f) << "a lock's square is dimmed";
    EXPECT_FLOAT_EQ(opacity(0), 1.0f);
    // Cleared, everything goes back: the squares and fences to their pools.
    const std::size_t squares = game->pools->squareTiles.Count();
    board.ClearAssets();
    EXPECT_TRUE(board.items.empty());
    EXPECT_EQ(game->pools->squareTiles.Count(), squares + 8u);
    EXPECT_TRUE(board.horizontalFences->GetReferences().empty());
    EXPECT_FALSE(board.assetsLoaded);
}

TEST_F(LevelViewTest, InitialRotationsAreTheCellsOwnAndLeaveTheGamesDrawsAlone) {
    Start();
    LevelView& board = Play(Board(4, 4, {{3, Tile::Stone}, {9, Tile::Stone}, {6, Tile::Ice}}));
    // Each cell turns about z by the first draw of a generator seeded with its index.
    const auto turnedBy = [&board](int cell, float degrees) {
        const glm::quat expected = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
        // The absolute value treats a quaternion and its negative as the same turn. 0.99999 allows
        // about half a degree, enough to tell neighbouring whole degrees apart.
        return std::abs(glm::dot(board.items.at(cell)->Gem()->localRotation, expected)) > 0.99999f;
    };
    EXPECT_TRUE(turnedBy(3, static_cast<float>(Random(3).Range(0, 360))));
    EXPECT_TRUE(turnedBy(9, static_cast<float>(Random(9).Range(0, 360))));
    // Ice turns in quarter turns, unlike the stones, which may stand at any whole degree.
    EXPECT_TRUE(turnedBy(6, 90.0f * static_cast<float>(Random(6).Range(0, 5))));

    // Reloading must not draw from the shared generator, or redrawing the board would change the
    // random results the game gets afterwards.
    const Random::State before = Random::Shared().GetState();
    board.ReloadAssets();
    EXPECT_EQ(Random::Shared().GetState(), before);
    EXPECT_TRUE(turnedBy(3, static_cast<float>(Random(3).Range(0, 360)))) << "the same angle every time";
}

TEST_F(LevelViewTest, TappedTileIndexFindsEveryCellAndNothingOffTheBoard) {
    Start();
    // One disabled and one filled cell are included, because a tap must find the cell whatever is
    // on it.
    LevelView& board = Play(Board(5, 4, {{1, Tile::Disabled}, {7, Tile::Crystal}}));
    for (int index = 0; index < 20; ++index) {
        const glm::vec3 cell = board.GetTilePosition(index);
        // Near a cell's corner as well as on its centre, whatever the cell holds.
        EXPECT_EQ(board.TappedTileIndex(ScreenOf(cell)), index);
        // On a board five cells wide a cell measures 1 unit, so an offset of 0.45 stays just
        // inside its corner at 0.5.
        EXPECT_EQ(board.TappedTileIndex(ScreenOf(cell + glm::vec3(0.45f, -0.45f, 0.0f))), index);
    }
    // Four rows of one unit reach up to y = 2, so 4 is well above the board.
    EXPECT_EQ(board.TappedTileIndex(ScreenOf({0.0f, 4.0f, 0.0f})), -1);
    EXPECT_EQ(board.TappedTileIndex({5.0f, 5.0f}), -1);
}

TEST_F(LevelViewTest, BombAndDynamiteShapes) {
    Start();
    LevelView& board = Play(Level(3, 4));
    // Index = x × 4 + y: cell 4 is (1, 0) on the top edge.
    EXPECT_THAT(board.BombShape(5), ElementsAre(5, 4, 1, 9, 6));
    // The order is the cell itself, above, left, right, below, and cells off the board are left
    // out. Cell 5 is (1, 1) and has all four neighbours: 4, 1, 9 and 6. Cell 4 has none above it,
    // and cell 0 keeps only right and below.
    EXPECT_THAT(board.BombShape(4), ElementsAre(4, 0, 8, 5));
    EXPECT_THAT(board.BombShape(0), ElementsAre(0, 4, 1));
    // True asks for the row, three cells on this 3 × 4 board, and false for the column of four.
    EXPECT_EQ(board.DynamiteShape(5, true).size(), 3u);
    EXPECT_EQ(board.DynamiteShape(5, false).size(), 4u);
}

TEST_F(LevelViewTest, TheBoardPulsesEverySecondOnSpecialsDueWithinThreeMoves) {
    Start();
    // The limit lies between 3 and 4, and a count of 0 still pulses. One pulse a second gives
    // three in the 180 frames below.
    const struct {
        Tile tile;
        int countdown;
        int pulses;  // in three seconds
    } cases[] = {
        {Tile::Bomb, 4, 0}, {Tile::Bomb, 3, 3}, {Tile::Bomb, 0, 3}, {Tile::Lock, 2, 3}, {Tile::DynamiteVertical, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(TileName(c.tile) + "(" + std::to_string(c.countdown) + ")");
        Level level = Board(4, 4, {{0, Tile::Crystal}});
        level.tiles[5] = TileData::New(c.tile, {c.countdown});
        LevelView& board = Play(level);
        Played();
        int pulses = 0;
        for (int frame = 0; frame < 180; ++frame) {
            Frames(1);
            // Emptying the sounds after each frame counts a pulse once and leaves none over for
            // the tap check that follows.
            for (const std::string& event : Played()) pulses += event == "pulse" ? 1 : 0;
        }
        EXPECT_EQ(pulses, c.pulses);
        // A tap on the special glows its cells whatever its count.
        Tap(board.GetTilePosition(5));
        // Must read one pulse for counts of 4 and 5 as well, which never pulse by themselves.
        const std::vector<std::string> tapped = Played();
        EXPECT_EQ(std::count(tapped.begin(), tapped.end(), "pulse"), 1);
    }
}

TEST_F(LevelViewTest, ViewChangesMoveTheCameraAndTheMenuClearsTheBoard) {
    Start();
    LevelView& board = Play(Board(3, 3, {{0, Tile::Crystal}}));
    platform::SceneObject& camera = platform::Camera::Main(loop.GetScene())->Object();
    // Gives the camera time to finish its move before its position and tilt are read.
    Frames(40);
    EXPECT_NEAR(camera.localPosition.y, 3.0f, 1e-4f);
    // The angle of the whole rotation, so this checks the size of the tilt but not its axis.
    EXPECT_NEAR(glm::degrees(glm::angle(camera.localRotation)), 4.0f, 1e-3f);
    EXPECT_TRUE(board.input.IsRunning()) << "swipes are read while the board is on top";
    game->views->Open(View::BoosterUse, false);
    // Input stops as soon as another view is on top, even though the board keeps its items.
    EXPECT_FALSE(board.input.IsRunning());
    EXPECT_EQ(board.items.size(), 1u) << "a pop-up leaves the board drawn";
    // (The menu's own view is not part of this game yet; the board hears the change all the same.)
    board.ViewChanged(View::Menu, false);
    EXPECT_TRUE(board.items.empty());
    EXPECT_TRUE(board.tileSprites.empty());
    EXPECT_FALSE(board.input.IsRunning());
}

}  // namespace
}  // namespace quillmere::viewtest
