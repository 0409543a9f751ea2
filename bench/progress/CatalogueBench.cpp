// Cost of the catalogue queries that the menu and the level load make: the
// highest level number, and one level prepared for play.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "platform/core/TextAssets.h"
#include "progress/GameData.h"

namespace quillmere {
namespace {

void UseShippedCatalogue() {
    TextAssets::SetRoot(QUILLMERE_ASSETS_DIR);
    if (GameData::CatalogueMaxLevel() < 1) throw std::runtime_error("the shipped catalogue did not load");
}

void BM_CatalogueMaxLevel(benchmark::State& state) {
    UseShippedCatalogue();
    for (auto _ : state) benchmark::DoNotOptimize(GameData::CatalogueMaxLevel());
}
BENCHMARK(BM_CatalogueMaxLevel)->Unit(benchmark::kMicrosecond);

void BM_CatalogueLevel(benchmark::State& state) {
    UseShippedCatalogue();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto level = GameData::CatalogueLevel(n);
        benchmark::DoNotOptimize(level);
    }
}
BENCHMARK(BM_CatalogueLevel)->Arg(1)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmere

BENCHMARK_MAIN();
