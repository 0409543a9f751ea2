/*
 * Forwards calls to the Level members of the same names and returns their results, so it holds no
 * state and decides no rule itself. A parameter of type const Level marks a question about the
 * board, while a plain Level reference marks a call that needs write access to it. The line code
 * leans on both kinds of use: the cached builder takes direction offsets from here, and the
 * reference builder asks the connection queries cell by cell. A changed signature in Level
 * therefore has to be followed here and in those callers.
 */
#pragma once

#include <vector>

#include "board/Level.h"

namespace quillmere::detail {

// The steps of the rules that `Level` keeps private, for the board's own
// sources (the line cache, the level check, the replay) and for the tests
// that pin each step by itself. Nothing outside src/board includes this.
struct LevelInternals final {
    // ---- Directions and geometry
    static XY DirectionToXY(Direction direction) { return Level::DirectionToXY(direction); }
    // Decides how a board is cut into lines: with width 5 and height 7, a vertical swipe scans 5
    // lines of 7 cells and a horizontal one 7 lines of 5.
    static bool IsVerticalDirection(Direction d) { return Level::IsVerticalDirection(d); }
    static int GetPortalOtherEnd(const Level& level, int index) { return level.GetPortalOtherEnd(index); }
    // The fast line builder has its own form of this test for an empty `allow`, so a change to the
    // connection rule must be made in both places or the two builders drift apart.
    static bool CanConnectTo(const Level& level, int index, Direction direction, TileSet allow = {}) {
        return level.CanConnectTo(index, direction, allow);
    }
    // BuildLinesReference asks this first and calls GetConnectedToDirection only on true, using -1
    // as the end of the line otherwise.
    static bool IsConnectedTo(const Level& level, int from, Direction direction) {
        return level.IsConnectedTo(from, direction);
    }
    // The list is the caller's own vector, so whatever the call changes in it is still there for
    // the next call.
    static bool IsConnectedTo(const Level& level, int from, Direction direction, std::vector<Tile>& portalsToDiscard) {
        return level.IsConnectedTo(from, direction, portalsToDiscard);
    }
    static int GetConnectedToDirection(const Level& level, int from, Direction direction) {
        return level.GetConnectedToDirection(from, direction);
    }
    static std::vector<int> IndexNeighbours(const Level& level, int index, TileSet allow = {}) {
        return level.IndexNeighbours(index, allow);
    }
    static std::vector<int> GetFreeNeighbours(const Level& level, int index) { return level.GetFreeNeighbours(index); }
    static std::vector<int> GetConnectedTileIndexes(const Level& level, int start) {
        return level.GetConnectedTileIndexes(start);
    }
    static std::vector<std::vector<int>> GetIslands(const Level& level) { return level.GetIslands(); }

    // ---- Swipes
    static std::vector<std::vector<int>> GetIndexesInDirection(const Level& level, Direction direction) {
        return level.GetIndexesInDirection(direction);
    }
    // Answers through `searchTable` and `skipAfterPortal`. The flag carries over from one cell to
    // the next within a line, so cells must come in back-to-front order and the caller resets it
    // to false before each line; the table runs on across all lines.
    static void AddIndexToSearchTable(const Level& level, std::vector<int>& searchTable, int index,
                                      bool& skipAfterPortal, Direction direction) {
        level.AddIndexToSearchTable(searchTable, index, skipAfterPortal, direction);
    }
    static Steps& AddPortalsToAnimationRoutes(const Level& level, Steps& steps, Direction direction) {
        return level.AddPortalsToAnimationRoutes(steps, direction);
    }
    static Steps& ApplySteps(Level& level, Steps& steps) { return level.ApplySteps(steps); }
    // LinesScore calls this once per squashed group with the group's size, so `count` is at least
    // 2 there, and adds up the results.
    static int CalculateScore(Tile tile, int count) { return Level::CalculateScore(tile, count); }

    // ---- Reactions after a swipe
    static std::vector<int> BombExplosion(const Level& level, int index) { return level.BombExplosion(index); }
    static std::vector<int> DynamiteExplosion(const Level& level, int index, bool horizontal) {
        return level.DynamiteExplosion(index, horizontal);
    }
    // Works on a const level and returns steps; ApplySteps is the call that takes a level it may
    // write to.
    static Steps ExplosionIndexesToSteps(const Level& level, const std::vector<int>& toExplode) {
        return level.ExplosionIndexesToSteps(toExplode);
    }

    // ---- Seeded randomness and next tiles
    static int RandomWithSeed(Level& level, int low, int high) { return level.RandomWithSeed(low, high); }
    static void Randomize(Level& level) { level.Randomize(); }
    static bool NoGemsOnBoard(const Level& level) { return level.NoGemsOnBoard(); }
    // Needs a writable level although it returns a list, so a const query cannot use it.
    static std::vector<int> GetTileIndexesRandomized(Level& level) { return level.GetTileIndexesRandomized(); }
    static Steps AddNextTile(Level& level) { return level.AddNextTile(); }

    // ---- Goals
    static void ClearGoalsCollected(Level& level) { level.ClearGoalsCollected(); }
    static void Collected(Level& level, Tile tile) { level.Collected(tile); }

    // ---- Boosters and move search
    static int CalculateShuffleOffset(Level& level) { return level.CalculateShuffleOffset(); }
    static void PushTiles(Level& level, int times) { level.PushTiles(times); }
    static void ClearSpecials(Level& level) { level.ClearSpecials(); }
    static void ClearGems(Level& level) { level.ClearGems(); }
    static Direction RandomAvailableDirection(const Level& level) { return level.RandomAvailableDirection(); }
};

}  // namespace quillmere::detail
