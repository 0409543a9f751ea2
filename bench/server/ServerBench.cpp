// What one results post costs apart from HTTP: parsing the form and
// replaying the attempt. The load test (load-test) measures the whole server.
#include <benchmark/benchmark.h>

#include "LoadBoard.h"
#include "server/TournamentResultsForm.h"

namespace {

using namespace quillmere::server;

void BM_JudgeAttempt(benchmark::State& state) {
    const std::string board = bench::LoadBoard();
    const bench::LoadAttempt attempt = bench::PlayLoadAttempt(4242);
    const ReplayJudge judge;
    for (auto _ : state) {
        const Verdict v = judge.Judge(board, bench::TOURNAMENT_ID, bench::TOURNAMENT_NAME, attempt.playback, attempt.score);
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

}  // namespace

BENCHMARK_MAIN();
