#include <vector>

#include <benchmark/benchmark.h>

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"

namespace quillmere {
namespace {

class Host final : public platform::Component {};

// One frame of the loop with 1,000 tweens running (each eases a float of its
// own); the tweens are long enough never to end while measured.
void BM_ThousandRunningTweensPerFrame(benchmark::State& state) {
    platform::HeadlessBackend backend(1.0f / 60.0f);
    platform::FrameLoop loop(backend);
    Host& host = loop.GetScene().CreateObject("Host").AddComponent<Host>();
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        float* value = &values[static_cast<std::size_t>(i)];
        AnimationExtensions::Animate(
            host, [value](float v) { *value = v; }, 0.0f, 1.0f, 1.0e6f, 0.0f, Easing::Cubic::Out);
    }
    for (auto _ : state) {
        loop.RunFrame();
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = static_cast<double>(loop.GetScene().Routines().Count());
}
BENCHMARK(BM_ThousandRunningTweensPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Starting and finishing tweens: each frame 100 short tweens start and as
// many end (the shop and chest screens start dozens at once).
void BM_TweenStartAndFinish(benchmark::State& state) {
    platform::HeadlessBackend backend(1.0f / 60.0f);
    platform::FrameLoop loop(backend);
    Host& host = loop.GetScene().CreateObject("Host").AddComponent<Host>();
    float sink = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            AnimationExtensions::Animate(
                host, [&sink](float v) { sink += v; }, 0.0f, 1.0f, 0.05f, 0.0f, Easing::Back::Out);
        }
        loop.RunFrame();
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_TweenStartAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmere

BENCHMARK_MAIN();
