/*
 * Replays a recorded move list on one level and prints JSON. The recording is parsed and its form
 * checked before the level file is opened, then Playback::RunPlayback does the replay and, when
 * tracing is on, calls a TraceWriter that prints as it goes. Each failure writes one line to `err`
 * and returns 2 at once, so later steps can rely on a parsed recording and a loaded level.
 */
#include "apps/levels/Replay.h"

#include <filesystem>
#include <ostream>

#include "apps/levels/LevelFile.h"
#include "board/Playback.h"
#include "platform/core/Files.h"

namespace quillmere::levels {

namespace {

Json StepsJson(const Steps& steps) {
    Json list = Json::array();
    for (const auto& step : steps) list.push_back(json::ToJson(step));
    return list;
}

// Writes the trace lines as the replay goes.
class TraceWriter final : public PlaybackObserver {
public:
    explicit TraceWriter(std::ostream& out) : out_(out) {}

    void OnStart(const Level& level) override {
        Json line = Json::object();
        line["level"] = level.ToJson();
        out_ << json::Dump(line) << '\n';
    }
    void OnMove(std::span<const int> move, const Steps& steps, const Level& level) override {
        Json line = Json::object();
        line["move"] = std::vector<int>(move.begin(), move.end());
        line["steps"] = StepsJson(steps);
        line["level"] = level.ToJson();
        out_ << json::Dump(line) << '\n';
    }
    void OnFinish(const Steps& steps, const Level& level) override {
        Json line = Json::object();
        line["finish"] = true;
        line["steps"] = StepsJson(steps);
        line["level"] = level.ToJson();
        out_ << json::Dump(line) << '\n';
    }

private:
    std::ostream& out_;
};

}  // namespace

int Replay(const ReplayOptions& options, std::ostream& out, std::ostream& err) {
    std::string why;
    // The option is tried first as the recording itself, so text such as "1234,1,2" is used
    // without a look at the file system. Only text that fails to parse is taken as a possible file
    // name.
    auto playback = Playback::FromText(options.playback, &why);
    std::error_code noFile;
    // The error_code form does not throw when the name cannot be looked up; such text counts as no
    // file and falls through to the message below with the parser's reason still in `why`.
    if (!playback && !options.playback.empty() && std::filesystem::is_regular_file(options.playback, noFile)) {
        const auto text = ReadTextFile(options.playback, &why);
        if (!text) {
            err << "cannot read " << options.playback << ": " << why << '\n';
            return 2;
        }
        playback = Playback::FromText(*text, &why);
    }
    if (!playback) {
        err << "bad playback: " << why << " (expected integers separated by commas, the seed first)\n";
        return 2;
    }
    if (const auto problem = Playback::FormProblem(*playback)) {
        err << "bad playback: " << *problem << '\n';
        return 2;
    }
    const auto level = LevelFile::ReadLevel(options.levelPath, options.number, &why);
    if (!level) {
        err << why << '\n';
        return 2;
    }

    TraceWriter trace(out);
    const auto result = Playback::RunPlayback(*level, *playback, options.trace ? &trace : nullptr);
    if (!result) {
        err << "the playback could not be replayed\n";
        return 2;
    }
    // With `trace` the observer has written the output already, so the result object is printed
    // only without it.
    if (!options.trace) out << json::Dump(result->ToJson()) << '\n';
    return 0;
}

}  // namespace quillmere::levels
