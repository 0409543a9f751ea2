#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

#include "animation/AnimateCollectedEffect.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/resources/ObjectPool.h"

namespace quillmere {
namespace {

using platform::SceneObject;

// A whole board's items out of a pool and back, as when a level is rebuilt;
// returning checks the copy is not in the pool already.
void BM_PoolTakeAndReturnABoard(benchmark::State& state) {
    platform::HeadlessBackend backend;
    platform::FrameLoop loop(backend);
    platform::ObjectPool pool(
        [](platform::Scene& scene, SceneObject* parent) -> SceneObject& { return scene.CreateObject("Gem", parent); },
        loop.GetScene());
    std::vector<SceneObject*> copies(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        for (SceneObject*& copy : copies) copy = &pool.Get();
        for (SceneObject* copy : copies) pool.Return(*copy);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PoolTakeAndReturnABoard)->Arg(81)->Arg(256)->Unit(benchmark::kMicrosecond);

// One frame with this many items flying to the goals (a big squash or a
// board cleared at the end of a level); each starts again when it lands.
void BM_CollectedFlightsPerFrame(benchmark::State& state) {
    platform::HeadlessBackend backend(1.0f / 60.0f);
    platform::FrameLoop loop(backend);
    platform::Scene& scene = loop.GetScene();
    std::function<void(SceneObject&)> fly = [&fly](SceneObject& item) {
        item.AddComponent<AnimateCollectedEffect>().AnimateCollected(
            0.0f, true, {0.0f, 6.0f, 0.0f}, [&fly, &item] { fly(item); }, 1080.0f);
    };
    for (int i = 0; i < state.range(0); ++i) fly(scene.CreateObject("Item"));
    for (auto _ : state) loop.RunFrame();
    state.counters["routines"] = static_cast<double>(scene.Routines().Count());
}
BENCHMARK(BM_CollectedFlightsPerFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmere
