// Cost of the catalogue work of a start and of a level load: reading the
// whole shipped catalogue (once per run, by the start-up), and one level
// prepared for play from it.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "board/LevelData.h"
#include "platform/core/TextAssets.h"
#include "progress/GameData.h"

namespace quillmere {
namespace {

const TextAssets shipped(QUILLMERE_ASSETS_DIR);

void BM_CatalogueLoad(benchmark::State& state) {
    for (auto _ : state) {
        LevelData catalogue = LevelData::Load(shipped);
        if (catalogue.MaxLevel() < 1) throw std::runtime_error("the shipped catalogue did not load");
        benchmark::DoNotOptimize(catalogue);
    }
}
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMillisecond);

void BM_CatalogueLevel(benchmark::State& state) {
    const LevelData catalogue = LevelData::Load(shipped);
    if (catalogue.MaxLevel() < 1) throw std::runtime_error("the shipped catalogue did not load");
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto level = GameData::CatalogueLevel(catalogue, n);
        benchmark::DoNotOptimize(level);
    }
}
BENCHMARK(BM_CatalogueLevel)->Arg(1)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmere

BENCHMARK_MAIN();
