#include "apps/levels/Replay.h"

#include <charconv>
#include <filesystem>
#include <ostream>

#include "apps/levels/LevelFile.h"
#include "board/Playback.h"
#include "platform/core/Files.h"

namespace quillmere::levels {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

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

std::optional<std::vector<int>> ParsePlayback(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<std::vector<int>> {
        if (error != nullptr) *error = std::move(why);
        return std::nullopt;
    };
    text = Trim(text);
    if (text.empty()) return fail("the playback is empty");
    std::vector<int> entries;
    std::size_t position = 0;
    while (true) {
        const std::size_t comma = text.find(',', position);
        const std::string_view item = Trim(text.substr(position, comma == std::string_view::npos ? text.npos : comma - position));
        const std::string entryName = "playback entry " + std::to_string(entries.size() + 1);
        if (item.empty()) return fail(entryName + " is empty");
        int value = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
        if (ec == std::errc::result_out_of_range) return fail(entryName + " \"" + std::string(item) + "\" is out of range");
        if (ec != std::errc() || end != item.data() + item.size()) {
            return fail(entryName + " \"" + std::string(item) + "\" is not an integer");
        }
        entries.push_back(value);
        if (comma == std::string_view::npos) break;
        position = comma + 1;
    }
    return entries;
}

int Replay(const ReplayOptions& options, std::ostream& out, std::ostream& err) {
    std::string why;
    auto playback = ParsePlayback(options.playback, &why);
    std::error_code noFile;
    if (!playback && !options.playback.empty() && std::filesystem::is_regular_file(options.playback, noFile)) {
        const auto text = ReadTextFile(options.playback, &why);
        if (!text) {
            err << "cannot read " << options.playback << ": " << why << '\n';
            return 2;
        }
        playback = ParsePlayback(*text, &why);
    }
    if (!playback) {
        err << "bad playback: " << why << " (expected integers separated by commas, the seed first)\n";
        return 2;
    }
    if (playback->front() < 0) {
        err << "bad playback: the seed " << playback->front() << " is negative\n";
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
    if (!options.trace) out << json::Dump(result->ToJson()) << '\n';
    return 0;
}

}  // namespace quillmere::levels
