// What one results post costs apart from HTTP: parsing the form and
// replaying the attempt. The load test (load-test) measures the whole server.
#include <benchmark/benchmark.h>

#include "LoadBoard.h"
#include "server/JsonLimits.h"
#include "server/TournamentResultsForm.h"

namespace {

using namespace quillmere::server;

void BM_JudgeAttempt(benchmark::State& state) {
    const std::string board = bench::LoadBoard();
    const bench::LoadAttempt attempt = bench::PlayLoadAttempt(4242);
    const ReplayJudge judge;
    for (auto _ : state) {
        const Verdict v =
            judge.Judge(board, bench::TOURNAMENT_ID, bench::TOURNAMENT_NAME, attempt.playback, attempt.score);
        if (!v.accepted) state.SkipWithError(v.reason.c_str());
        benchmark::DoNotOptimize(v);
    }
    state.counters["moves"] = static_cast<double>(attempt.playback.size() - 1);
}
BENCHMARK(BM_JudgeAttempt)->Unit(benchmark::kMillisecond);

void BM_ParseResultsForm(benchmark::State& state) {
    const bench::LoadAttempt attempt = bench::PlayLoadAttempt(4242);
    std::string playback = attempt.PlaybackText();
    std::string escaped;
    for (char c : playback) escaped += c == ',' ? std::string("%2C") : std::string(1, c);
    const std::string body = "uid=abc&name=Ann&avatar=1&level=20&tournamentAttemps=1&tournamentId=load&score=" +
                             std::to_string(attempt.score) + "&playback=" + escaped;
    for (auto _ : state) {
        auto form = TournamentResultsForm::Parse(body, TournamentResultsForm::MAX_PLAYBACK);
        benchmark::DoNotOptimize(form);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ParseResultsForm)->Unit(benchmark::kMicrosecond);

std::string ObjectOfKeys(std::int64_t keys) {
    std::string text = "{";
    for (std::int64_t i = 0; i < keys; ++i) text += (i > 0 ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    return text + "}";
}

// Reading an object costs the square of its keys (our JSON keeps them in
// order and finds one by walking them): what the key cap bounds.
void BM_ParseObjectOfKeys(benchmark::State& state) {
    const std::string text = ObjectOfKeys(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(quillmere::json::Parse(text));
}
BENCHMARK(BM_ParseObjectOfKeys)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// The scan that refuses a body over the limits before it is parsed.
void BM_JsonLimitsScan(benchmark::State& state) {
    const std::string text = ObjectOfKeys(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(JsonLimits::Problem(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonLimitsScan)->Arg(1000)->Arg(90000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
