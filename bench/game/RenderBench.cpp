#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "apps/game/BoardScene.h"
#include "platform/loop/FrameLoop.h"
#include "platform/sdl/SdlBackend.h"
#include "resources/GameResources.h"

namespace quillmere {
namespace {

// The process's peak resident memory in MB (VmHWM), or 0 where unknown.
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0.0;
}

// A full board (9 × 9 tiles, items, glows, the plate) drawn offscreen at
// 540 × 960 by Mesa's software renderer; one iteration is one whole frame.
void BM_BoardSceneOffscreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::SdlBackend::Options options;
    options.width = 540;
    options.height = 960;
    options.hidden = true;
    options.fixedFrameTime = 1.0f / 60.0f;
    auto backend = platform::SdlBackend::Create(options);
    if (!backend) {
        state.SkipWithError("no offscreen GL ES 3.0 context");
        return;
    }
    platform::Resources resources;
    GameResources::RegisterAll(resources);
    platform::FrameLoop loop(*backend);
    BoardScene::Build(loop.GetScene(), resources);
    loop.Run(3);  // uploads
    for (auto _ : state) loop.RunFrame();
    state.SetItemsProcessed(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["objects"] = static_cast<double>(loop.GetScene().ObjectCount());
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_BoardSceneOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace quillmere

BENCHMARK_MAIN();
