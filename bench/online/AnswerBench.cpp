// What a hostile answer costs the game: a 4 MiB deeply nested JSON body, and
// a ranking of 70,000 rows made and torn down. "Unbounded" is the work the
// game did with such an answer on its main thread; "Bounded" what it does
// now (the depth-bounded parse runs once, on the requests' worker thread;
// a ranking keeps MAX_SHOWN_ROWS rows).
#include <benchmark/benchmark.h>

#include <string>

#include "online/WebApiClients.h"
#include "online/WebRequests.h"
#include "platform/core/Json.h"
#include "platform/scene/Scene.h"

namespace quillmere {
namespace {

const std::string& NestedAnswer() {
    static const std::string text = [] {
        const std::size_t levels = (4u << 20) / 2;
        return std::string(levels, '[') + std::string(levels, ']');
    }();
    return text;
}

// A failed answer was read three times: the quiet parse, the parse again for
// the reason, and once more to describe it for the log.
void NestedAnswerUnbounded(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(Json::parse(NestedAnswer(), nullptr, false));
        try {
            benchmark::DoNotOptimize(Json::parse(NestedAnswer()));
        } catch (const Json::exception& e) {
            error = e.what();
        }
        benchmark::DoNotOptimize(Json::parse(NestedAnswer(), nullptr, false));
    }
}
BENCHMARK(NestedAnswerUnbounded)->Unit(benchmark::kMillisecond);

void NestedAnswerBounded(benchmark::State& state) {
    for (auto _ : state) {
        HttpResponse response;
        response.completed = true;
        response.status = 200;
        response.body = NestedAnswer();
        response.ParseBody();
        benchmark::DoNotOptimize(response.json);
        benchmark::DoNotOptimize(response.Describe());
    }
}
BENCHMARK(NestedAnswerBounded)->Unit(benchmark::kMillisecond);

// Rows made under one list and destroyed one by one, as a list screen clears.
void Rows(benchmark::State& state, std::size_t rows) {
    for (auto _ : state) {
        platform::Scene scene;
        platform::SceneObject& content = scene.CreateObject("Content");
        std::vector<platform::SceneObject*> made;
        made.reserve(rows);
        for (std::size_t i = 0; i < rows; ++i) made.push_back(&scene.CreateObject("Row", &content));
        for (platform::SceneObject* row : made) scene.Destroy(*row);
        scene.Frame(0.0f);  // the destruction runs at the frame's end
    }
}
void RankingRowsUnbounded(benchmark::State& state) { Rows(state, 70000); }
void RankingRowsBounded(benchmark::State& state) { Rows(state, std::min<std::size_t>(70000, MAX_SHOWN_ROWS)); }
BENCHMARK(RankingRowsUnbounded)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RankingRowsBounded)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmere

BENCHMARK_MAIN();
