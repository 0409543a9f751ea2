// Speed of the board rules: the move queries, copies, swipes, the worst-case
// shuffle, the hint and a long replay.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "board/Level.h"
#include "board/Playback.h"
#include "platform/core/Random.h"

namespace quillmere {
namespace {

// A level of the given size with a few specials, played `moves` swipes into
// the game with the hint bot: a typical mid-game board.
Level MidGame(int size, int moves) {
    Level design(size, size);
    design.SetTile(1, 1, Tile::Ice).SetTile(size - 2, 1, Tile::Bomb).SetTile(1, size - 2, Tile::Stone);
    design.SetTile(size / 2, size / 2, Tile::Lock);
    design.SetTile(0, size - 1, Tile::PortalBlue).SetTile(size - 1, 0, Tile::PortalBlue);
    design.AddGoal(Tile::Eggem, 1);
    Random::Shared().InitState(size);
    Level level(design);
    level.Initialize(size * 31);
    for (int i = 0; i < moves && !level.Failed(); ++i) level.Step(level.GetBestDirection(), true);
    return level;
}

void BM_GetStepsInDirection(benchmark::State& state) {
    const Level level = MidGame(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 4);
    for (auto _ : state) {
        for (const Direction d : Directions::all) benchmark::DoNotOptimize(level.GetStepsInDirection(d));
    }
    state.SetLabel("all four directions");
}
BENCHMARK(BM_GetStepsInDirection)->Arg(5)->Arg(7)->Arg(9);

void BM_NoMoreMoves(benchmark::State& state) {
    const Level level = MidGame(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 4);
    for (auto _ : state) benchmark::DoNotOptimize(level.NoMoreMoves());
}
BENCHMARK(BM_NoMoreMoves)->Arg(5)->Arg(7)->Arg(9);

// A full board without a move: the query has to try all four directions.
void BM_NoMoreMovesStuck(benchmark::State& state) {
    Level level(7, 7);
    for (int i = 0; i < level.CellCount(); ++i)
        level.SetTile(i, Tiles::Gem((level.GetTileXY(i).x + level.GetTileXY(i).y) % 2));
    if (!level.NoMoreMoves()) throw std::logic_error("the checkerboard must be stuck");
    for (auto _ : state) benchmark::DoNotOptimize(level.NoMoreMoves());
}
BENCHMARK(BM_NoMoreMovesStuck);

void BM_LevelCopy(benchmark::State& state) {
    const Level level = MidGame(static_cast<int>(state.range(0)), 40);
    for (auto _ : state) {
        Level copy(level);
        benchmark::DoNotOptimize(copy.tiles.data());
    }
}
BENCHMARK(BM_LevelCopy)->Arg(7)->Arg(9);

// One swipe with its reactions and the next tile, on a fresh copy each time
// (the copy is timed apart above).
void BM_Step(benchmark::State& state) {
    const Level level = MidGame(7, 28);
    const Direction d = level.AvailableDirectionsToMove().front();
    for (auto _ : state) {
        state.PauseTiming();
        Level copy(level);
        state.ResumeTiming();
        benchmark::DoNotOptimize(copy.Step(d, true));
    }
}
BENCHMARK(BM_Step);

// A square board on which no arrangement can ever score: stones, black
// stones and fifteen different gems around one empty cell. The shuffle tries
// 100 random arrangements with every push of each. 7x7 is the goal's board;
// 16x16, the largest board a level may have, shows the growth (every push of
// every cell is judged, so the cost grows with the square of the cells).
void BM_ShuffleWorstCase(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Level level(side, side);
    for (int i = 0; i < level.CellCount(); ++i) {
        level.SetTile(i, i < Tiles::GEM_COUNT ? Tiles::Gem(i) : (i % 2 == 0 ? Tile::Stone : Tile::BlackStone));
    }
    level.SetTile(level.CellCount() - 1, Tile::Empty);
    for (auto _ : state) {
        state.PauseTiming();
        Level copy(level);
        state.ResumeTiming();
        copy.Shuffle();
        benchmark::DoNotOptimize(copy.seed);
        // One offset draw, then per attempt one arrangement draw per cell and one offset draw.
        if (copy.seed - level.seed != 1 + 100 * (level.CellCount() + 1)) {
            throw std::logic_error("not the 100-attempt fallback");
        }
    }
}
BENCHMARK(BM_ShuffleWorstCase)->Arg(7)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_GetBestDirection(benchmark::State& state) {
    const Level level = MidGame(7, 28);
    for (auto _ : state) benchmark::DoNotOptimize(level.GetBestDirection());
}
BENCHMARK(BM_GetBestDirection)->Unit(benchmark::kMicrosecond);

void BM_RunPlayback300(benchmark::State& state) {
    // Record 300 moves of the hint bot on a board whose goal is out of reach.
    const int size = static_cast<int>(state.range(0));
    Level design(size, size);
    design.SetTile(size / 2, size / 2, Tile::Stone).SetTile(2, size - 3, Tile::Bomb).SetTile(size - 3, 2, Tile::Turtle);
    design.AddGoal(Tile::Eggem, 1);
    Level played(design);
    for (int seed = 0; played.playback.size() < 301; ++seed) {
        Random::Shared().InitState(seed);
        played = Level(design);
        played.Initialize(seed);
        while (played.playback.size() < 301 && !played.Failed()) played.Step(played.GetBestDirection(), true);
        if (seed > 50) throw std::logic_error("no 300-move game found");
    }
    for (auto _ : state) benchmark::DoNotOptimize(Playback::RunPlayback(design, played.playback));
    state.SetLabel("300 swipes with a stone, a bomb and a turtle");
}
BENCHMARK(BM_RunPlayback300)->Arg(7)->Arg(9)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmere

BENCHMARK_MAIN();
