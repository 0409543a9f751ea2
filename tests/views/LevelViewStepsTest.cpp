/*
 * Checks how the board plays the steps of a move over time: slides, squashes, portal passages,
 * explosions, turtle walks, messages, sounds and the shuffle. A swipe updates the level's data at
 * once, while the view catches up frame by frame, so tests read the level right away and the items
 * after stepping frames at 60 per second. Played returns the sounds since its last call and
 * forgets them, so a bare call to it throws away earlier sounds. Cells are numbered down the
 * columns: index = x × height + y.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "animation/AnimateCollectedEffect.h"
#include "platform/render/TextRenderer.h"
#include "views/BoardFixture.h"
#include "views/goals/GoalView.h"
#include "views/goals/GoalsView.h"

namespace quillmere::viewtest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class LevelViewStepsTest : public BoardFixture {
protected:
    // Whether `item` still has an animation to run.
    static bool Pending(const LevelView& board, const LevelItemRef& item) {
        return std::any_of(board.itemAnimations.begin(), board.itemAnimations.end(),
                           [&item](const LevelView::PendingAnimations& p) { return p.item == item; });
    }

    // Every shown world text that reads `text`.
    int TextsShowing(const std::string& text) {
        int count = 0;
        // Looks at root objects alone and skips inactive ones, so a label put away in a pool does
        // not count even if it still holds the text.
        for (platform::SceneObject* root : loop.GetScene().Roots()) {
            if (!root->ActiveInHierarchy()) continue;
            if (auto* label = root->GetComponent<platform::TextRenderer>(); label != nullptr && label->text == text)
                ++count;
        }
        return count;
    }
};

TEST_F(LevelViewStepsTest, ASecondSwipeWithinAStepTimeFinishesTheFirstAtOnceAndReplaysItsSounds) {
    Start();
    // Two crystals in a row: right squashes them into a tri at the end (the squash of two sounds "gem_match_0").
    LevelView& board = Play(Board(4, 1, {{0, Tile::Crystal}, {2, Tile::Crystal}}));
    // Taken before the swipe, because afterwards the map has the tri on cell 3 and no longer leads
    // to this crystal, which still has to be followed as it flies off.
    const LevelItemRef far = board.items.at(0);
    Played();
    game->MoveToDirection(Direction::Right);
    const LevelItemRef tri = board.items.at(3);
    ASSERT_EQ(tri->tile, Tile::Tri);
    // Three frames are 0.05 s of a 0.21 s step, so the crystal is between its cells.
    Frames(3);
    const float x = far->Holder()->Position().x;
    EXPECT_GT(x, board.GetTilePosition(0).x) << "the far crystal is on its way";
    EXPECT_LT(x, board.GetTilePosition(3).x);
    EXPECT_FLOAT_EQ(tri->Holder()->localScale.x, 0.0f) << "the tri waits to pop up";

    game->MoveToDirection(Direction::Left);
    // The first move stands finished before the second one's first frame.
    EXPECT_FLOAT_EQ(tri->Holder()->localScale.x, board.gemScale());
    EXPECT_FALSE(Pending(board, far));
    EXPECT_TRUE(far->Holder()->GetComponent<AnimateCollectedEffect>() != nullptr) << "squashed away";
    // The squash sounds here because the second swipe finished the first move early, and once more
    // below when the first move's own timer runs out.
    EXPECT_THAT(Played(), ElementsAre("gem_move", "gem_move", "gem_match_0"));
    // A plain move ends on frame 13, as 0.21 × 60 = 12.6 rounds up; three of those frames have
    // already run.
    Frames(13 - 3);
    EXPECT_THAT(Played(), ElementsAre("gem_match_0")) << "the first move's timer still fires";
    // The second swipe came at frame 3 and would end at frame 16, so by now, at frame 26, its
    // animations are over too.
    Frames(13);
    EXPECT_THAT(Played(), IsEmpty()) << "the second move only moved";
    EXPECT_TRUE(board.itemAnimations.empty());
    EXPECT_TRUE(board.IsAnimating()) << "the squashed crystals are still flying off";
    Frames(120);  // a collect flight lasts 2 s at most, after its step's delay
    EXPECT_FALSE(board.IsAnimating());
    EXPECT_TRUE(far->IsCleared());
}

TEST_F(LevelViewStepsTest, APassageThroughAPortalTakesLongerAndHidesTheItemBetweenThePortals) {
    Start();
    // The last frame is the duration rounded up to whole frames: 0.3045 × 60 = 18.27 gives 19, and
    // 0.21 × 60 = 12.6 gives 13.
    const struct {
        bool portals;
        int lastFrame;  // the frame on which the move ends: 0.3045 s or 0.21 s at 60 per second
    } cases[] = {{true, 19}, {false, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.portals ? "through portals" : "plain");
        // On a board one cell high the index is the column. The crystal slides from 0 to 5,
        // entering the portal on 2 and leaving by the one on 4.
        Level level = Board(6, 1, {{0, Tile::Crystal}});
        if (c.portals) {
            level.SetTile(2, Tile::PortalBlue);
            level.SetTile(4, Tile::PortalBlue);
        }
        LevelView& board = Play(level);
        const LevelItemRef crystal = board.items.at(0);
        Played();
        game->MoveToDirection(Direction::Right);
        int hiddenFrames = 0;
        // Stops one frame short of the end and wants the animation pending on each frame; the
        // single frame after the loop must finish it. Together they pin the exact length of the
        // move.
        for (int frame = 1; frame < c.lastFrame; ++frame) {
            Frames(1);
            hiddenFrames += crystal->Holder()->ActiveSelf() ? 0 : 1;
            ASSERT_TRUE(Pending(board, crystal)) << "frame " << frame;
        }
        Frames(1);
        EXPECT_FALSE(Pending(board, crystal));
        EXPECT_TRUE(crystal->Holder()->ActiveSelf());
        EXPECT_EQ(crystal->Holder()->Position(), board.GetTilePosition(5));
        const std::vector<std::string> played = Played();
        if (c.portals) {
            EXPECT_GT(hiddenFrames, 0);
            // The item may be hidden for part of the way only: 19 / 2 is 9 in whole numbers, so at
            // most 8 frames.
            EXPECT_LT(hiddenFrames, c.lastFrame / 2);
            EXPECT_EQ(std::count(played.begin(), played.end(), "portal"), 1) << "the passage sounds once";
        } else {
            EXPECT_EQ(hiddenFrames, 0);
            EXPECT_EQ(std::count(played.begin(), played.end(), "portal"), 0);
        }
    }
}

TEST_F(LevelViewStepsTest, ABombBesideThreeGemsRipplesOverFourCellsOneFramePerCell) {
    Start();
    // The bomb on the top edge with a gem left, right and below it; one swipe sets it off.
    Level level = Board(3, 3, {{0, Tile::Crystal}, {6, Tile::Tri}, {4, Tile::Quad}, {8, Tile::Stone}});
    // With a countdown of 1 the first swipe sets the bomb off. Cell 3 is (1, 0), with 0 to its
    // left, 6 to its right and 4 below. On a swipe up those three gems have no room to move, so
    // they are still beside the bomb when it explodes.
    level.tiles[3] = TileData::New(Tile::Bomb, {1});
    LevelView& board = Play(level);
    game->MoveToDirection(Direction::Up);
    std::vector<std::size_t> queued;
    std::vector<int> played;
    for (int frame = 0; frame < 30; ++frame) {
        // Copied before the frame runs, since the cell that explodes leaves the queue during the
        // frame. A shorter queue afterwards means the old front has been played.
        const std::deque<int> before = board.explosionsToAnimate;
        Frames(1);
        if (!before.empty() && board.explosionsToAnimate.size() < before.size()) played.push_back(before.front());
        // Recording starts with the first frame that leaves something queued and goes on once the
        // queue is empty, so that the final 0 is kept.
        if (!board.explosionsToAnimate.empty() || !queued.empty()) queued.push_back(board.explosionsToAnimate.size());
    }
    EXPECT_THAT(played, ElementsAreArray(board.BombShape(3)));
    // The bomb's own cell comes first, then left, right and below; there is no cell above the top
    // edge.
    EXPECT_THAT(played, ElementsAre(3, 0, 6, 4));
    // Four queued at the end of one frame, then one fewer on each of the next four.
    ASSERT_GE(queued.size(), 5u);
    EXPECT_THAT(std::vector<std::size_t>(queued.begin(), queued.begin() + 5), ElementsAre(4u, 3u, 2u, 1u, 0u));
}

TEST_F(LevelViewStepsTest, ATurtleWaitsHalfAStepThenWalksAndTurnsToItsNewWay) {
    Start();
    Level level = Board(4, 4, {{0, Tile::Crystal}});
    // Cell 5 is (1, 1) on this 4 × 4 board, so a step to the right adds 4: 5, 9, then 13 in the
    // last column.
    level.tiles[5] = TileData::New(Tile::Turtle, {static_cast<int>(Direction::Right)});
    LevelView& board = Play(level);
    const LevelItemRef turtle = board.items.at(5);
    const auto facing = [&turtle](Direction d) {
        // A quaternion and its negative are the same rotation, hence the absolute value. The dot
        // product is the cosine of half the angle between the two, so 0.9999 allows about 1.6
        // degrees.
        return std::abs(glm::dot(turtle->Gem()->localRotation, LevelView::Facing(d))) > 0.9999f;
    };
    EXPECT_TRUE(facing(Direction::Right));
    Played();
    // Down: the turtle walks its own way, one cell right (5 to 9).
    game->MoveToDirection(Direction::Down);
    ASSERT_EQ(board.items.at(9), turtle);
    // Half a step is 0.105 s, so six frames stop just before the walk begins.
    Frames(6);  // 0.1 s: still waiting
    EXPECT_EQ(turtle->Holder()->Position(), board.GetTilePosition(5));
    Frames(10);
    const float x = turtle->Holder()->Position().x;
    EXPECT_GT(x, board.GetTilePosition(5).x);
    EXPECT_LT(x, board.GetTilePosition(9).x);
    Frames(30);
    EXPECT_EQ(turtle->Holder()->Position(), board.GetTilePosition(9));
    EXPECT_TRUE(facing(Direction::Right));
    // Two more: it reaches the edge (13) and turns there.
    game->MoveToDirection(Direction::Down);
    Frames(40);
    game->MoveToDirection(Direction::Down);
    // The level already holds the new direction straight after the swipe; the item on screen needs
    // the frames below to turn.
    const Direction now = game->currentLevel().GetTileData(13)->direction();
    ASSERT_EQ(game->currentLevel().GetTile(13), Tile::Turtle);
    ASSERT_NE(now, Direction::Right);
    Frames(40);
    EXPECT_EQ(turtle->Holder()->Position(), board.GetTilePosition(13));
    EXPECT_TRUE(facing(now));
    const std::vector<std::string> played = Played();
    // Three swipes give two walks, 5 to 9 and 9 to 13, and then one turn at the edge.
    EXPECT_EQ(std::count(played.begin(), played.end(), "turtle_move"), 2);
    EXPECT_EQ(std::count(played.begin(), played.end(), "turtle_rotate"), 1);
}

TEST_F(LevelViewStepsTest, FewMoreToGoShowsForCountsBelowTenAndMultiplesOfFive) {
    Start();
    // 7 is below ten, 15 and 20 are multiples of five and 12 is neither. 0 fits both rules but
    // must stay silent, as nothing is left to collect.
    const struct {
        int left;
        bool shown;
    } cases[] = {{7, true}, {15, true}, {20, true}, {12, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        Level level = Board(4, 1, {{0, Tile::Crystal}, {2, Tile::Crystal}});
        level.AddGoal(Tile::Crystal, c.left + 2);  // the squash collects both
        level.AddGoal(Tile::Quad, 1);  // so the level goes on when the crystals are done
        Play(level);
        game->MoveToDirection(Direction::Right);
        // The level counts the collected gems at once, long before the egg's counter does.
        ASSERT_EQ(game->currentLevel().GetGoal(Tile::Crystal)->toCollect(), c.left);
        // Nothing says the count before the egg's counter shows it, and the
        // counter shows it as the last gem lands.
        const std::string counted = "2 / " + std::to_string(c.left + 2);
        const std::string said = std::to_string(c.left) + " MORE TO GO!";
        GoalView* egg =
            game->views->Get<GoalsView>(View::Goals)->GetGoalView(*game->currentLevel().GetGoal(Tile::Crystal));
        ASSERT_NE(egg, nullptr);
        int frames = 0;
        // Limited to 150 frames, or 2.5 s, so a counter that never changes fails the test instead
        // of hanging it. The message is checked before each frame, and the loop ends as soon as
        // the counter is right, so both may appear on the same frame.
        for (; frames < 150 && egg->progressBarText->text != counted; ++frames) {
            EXPECT_EQ(TextsShowing(said), 0)
                << "frame " << frames << ", the counter shows " << egg->progressBarText->text;
            Frames(1);
        }
        EXPECT_LT(frames, 150) << "the counter never showed " << counted;
        Frames(50);  // halfway through the text's rise
        EXPECT_EQ(TextsShowing(said), c.shown ? 1 : 0);
        Frames(120);
        EXPECT_EQ(TextsShowing(std::to_string(c.left) + " MORE TO GO!"), 0) << "back in its pool";
    }
}

TEST_F(LevelViewStepsTest, StepSoundsPlayTheHighestGemThenEachKindOnceInAFixedOrder) {
    Start();
    // A hard ice block beside cell 1, where the squashes land.
    Level level = Board(4, 4, {{2, Tile::HardIce}});
    LevelView& board = Play(level);
    // Describes one gem of a squash: `count` gems take part and `index` says which of them this
    // is. Its path ends on cell 1, next to the hard ice on cell 2.
    const auto squash = [](Tile tile, int count, int index) {
        return quillmere::Step::Squash(TileData::New(tile), {0, 1}, 2, count, index);
    };
    const auto removed = [](Tile tile, bool atFinish = false) {
        quillmere::Step step = quillmere::Step::Remove(TileData::New(tile), 5, 0, 0.0f);
        step.removedOnLevelFinish = atFinish;
        return step;
    };
    quillmere::Step turtleWalk = quillmere::Step::Move(TileData::New(Tile::Turtle), {8, 9});
    // A turn is not a move: it is a stash step with its rotated flag set, and that flag has to
    // select the turning sound.
    quillmere::Step turtleTurn = quillmere::Step::Stash(TileData::New(Tile::Turtle), 12);
    turtleTurn.rotated = true;
    // Two crystals give gem_match_0, as in the swipe test above, and three give gem_match_1. The
    // ice cracks once although three steps land beside it. The last row lists its steps in
    // reverse, so the expected order can only come from the player of the sounds.
    const struct {
        const char* what;
        Steps steps;
        std::vector<std::string> played;
    } cases[] = {
        {"three crystals squashed beside hard ice",
         {squash(Tile::Crystal, 3, 0), squash(Tile::Crystal, 3, 1), squash(Tile::Crystal, 3, 2)},
         {"gem_match_1", "ice_cracks"}},
        {"the gem of a squash is capped at the last gem", {squash(Tile::Octa, 4, 0)}, {"gem_match_14", "ice_cracks"}},
        {"a removed gem counts by itself", {removed(Tile::Diamond)}, {"gem_match_9"}},
        {"not at the level's finish", {removed(Tile::Diamond, true)}, {}},
        {"every special, listed backwards",
         {removed(Tile::Turtle), turtleTurn, turtleWalk, removed(Tile::DynamiteHorizontal), removed(Tile::Bomb),
          removed(Tile::BlackStone), removed(Tile::Lock), removed(Tile::HardIce)},
         {"ice_breaks", "lock_unlocked", "stone_removed", "bomb_explode", "dynamite_explode", "turtle_move",
          "turtle_rotate", "turtle_removed"}},
    };
    for (const auto& c : cases) {
        Played();
        // The steps are handed over directly and never applied to the level, so the hard ice is
        // still there for the second row.
        board.PlayStepAudioEvents(c.steps);
        EXPECT_THAT(Played(), ElementsAreArray(c.played)) << c.what;
    }
}

TEST_F(LevelViewStepsTest, TheShuffleEndsWithEveryItemOnItsOwnCell) {
    Start();
    Level level = Board(4, 4,
                        {{0, Tile::Crystal},
                         {1, Tile::Crystal},
                         {5, Tile::Tri},
                         {6, Tile::Coin},
                         {9, Tile::Stone},
                         {10, Tile::Quad},
                         {12, Tile::Crystal},
                         {14, Tile::Penta}});
    level.tiles[3] = TileData::New(Tile::Bomb, {5});
    level.SetTile(15, Tile::Ice);
    LevelView& board = Play(level);
    Frames(15);
    Played();
    game->Shuffle();
    EXPECT_TRUE(board.IsAnimating());
    EXPECT_FALSE(board.input.IsRunning()) << "no swipes while the items run round";
    int frames = 0;
    // The cap of 300 frames, or 5 s, keeps a shuffle that never ends from hanging the test.
    while (board.IsAnimating() && frames < 300) {
        Frames(1);
        ++frames;
    }
    // The shuffle must take from 3 to 4 seconds, with two frames to spare at the upper end.
    EXPECT_GE(frames, 3 * 60);
    EXPECT_LE(frames, 4 * 60 + 2);
    const Level& shuffled = game->currentLevel();
    int occupied = 0;
    for (int cell = 0; cell < shuffled.CellCount(); ++cell) occupied += shuffled.GetTile(cell) == Tile::Empty ? 0 : 1;
    // The loop below sees just the cells that have an item, so this count is what catches an
    // occupied cell left without one.
    EXPECT_EQ(static_cast<int>(board.items.size()), occupied);
    for (const auto& [cell, item] : board.items) {
        EXPECT_EQ(item->tile, shuffled.GetTile(cell)) << "cell " << cell;
        EXPECT_EQ(item->Holder()->Position(), board.GetTilePosition(cell)) << "cell " << cell;
        EXPECT_FLOAT_EQ(item->Holder()->localScale.x, board.gemScale());
    }
    // The bomb started on cell 3 and must still be there, while the ordinary gems may change
    // places.
    EXPECT_EQ(board.items.at(3)->tile, Tile::Bomb) << "specials keep their cells";
    EXPECT_TRUE(board.input.IsRunning());
    const std::vector<std::string> played = Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "shuffle_use"), 1);
}

}  // namespace
}  // namespace quillmere::viewtest
