#include "server/ReplayJudge.h"

#include "board/LevelCheck.h"
#include "board/LevelData.h"
#include "board/Playback.h"
#include "server/JsonLimits.h"

namespace quillmere::server {
namespace {

Verdict Reject(std::string reason, int replayScore = 0) { return {false, std::move(reason), replayScore}; }

// The shape of a tournament recording: the seed, then swipes 1 to 4. The
// tournament board shows no boosters, so a booster use was not played there.
std::optional<std::string> ShapeProblem(const std::vector<int>& playback) {
    if (playback.empty()) return "the recording is empty";
    if (playback[0] < 0 || playback[0] > ReplayJudge::MAX_SEED) return "the recording's seed is out of range";
    for (std::size_t i = 1; i < playback.size(); ++i) {
        if (playback[i] < 1 || playback[i] > 4)
            return "entry " + std::to_string(i + 1) + " is not a swipe (a tournament has no boosters)";
    }
    return std::nullopt;
}

// Stops a replay at the first swipe the board does not take (the board
// records only the swipes that move something) or when the budget is spent.
constexpr const char* NOT_TAKEN = "the recording holds moves this board does not take";

class Referee final : public PlaybackObserver {
public:
    struct Stopped {
        const char* reason;
    };

    explicit Referee(std::chrono::steady_clock::time_point deadline) : deadline_(deadline) {}

    void OnStart(const Level&) override {}
    void OnMove(std::span<const int>, const Steps&, const Level& level) override {
        ++moves_;
        if (level.playback.size() != moves_ + 1) throw Stopped{NOT_TAKEN};
        if (std::chrono::steady_clock::now() > deadline_) throw Stopped{"the recording took too long to judge"};
    }
    void OnFinish(const Steps&, const Level&) override {}

private:
    std::chrono::steady_clock::time_point deadline_;
    std::size_t moves_ = 0;
};

}  // namespace

std::optional<Level> ReplayJudge::TournamentBoard(const std::string& board, const std::string& tournamentId,
                                                  const std::string& title, std::string* why) {
    auto j = JsonLimits::Parse(board, why);
    if (!j || !j->is_object()) {
        if (why && j) *why = "the board is not a JSON object";
        return std::nullopt;
    }
    Level level = Level::ReadJson(*j);
    if (!LevelCheck::IsPlayable(level, why)) return std::nullopt;
    level.tournamentId = tournamentId;
    level.tournamentTitle = title;
    level.ClearGoals();
    return level;
}

Verdict ReplayJudge::Judge(const std::string& board, const std::string& tournamentId, const std::string& title,
                           const std::vector<int>& playback, int postedScore) const {
    const auto deadline = std::chrono::steady_clock::now() + budget_;
    std::string why;
    auto level = TournamentBoard(board, tournamentId, title, &why);
    if (!level) return Reject("the tournament board cannot be played: " + why);
    if (auto problem = ShapeProblem(playback)) return Reject(*problem);
    Referee referee(deadline);
    std::optional<Level> replay;
    try {
        replay = Playback::RunPlayback(*level, playback, &referee);
    } catch (const Referee::Stopped& stopped) {
        return Reject(stopped.reason);
    }
    if (!replay) return Reject("the recording does not replay");
    // Moves after the board failed were not played here either.
    if (replay->playback != playback) return Reject(NOT_TAKEN, replay->score);
    // The replay's score stays unsaid: told it, a client could post again
    // with it, and the judge would have scored the attempt for them.
    if (replay->score != postedScore) return Reject("the posted score does not match the recording", replay->score);
    return {true, "accepted", replay->score};
}

std::optional<std::string> ReplayJudge::BoardFromLevelFile(const std::string& fileText, int number, std::string* why) {
    auto data = LevelData::Parse(fileText, why);
    if (!data) return std::nullopt;
    if (number < 1 || number > data->MaxLevel()) {
        if (why)
            *why = "the file has no level " + std::to_string(number) + " (it holds " +
                   std::to_string(data->MaxLevel()) + ")";
        return std::nullopt;
    }
    return data->levels[static_cast<std::size_t>(number - 1)].ToString();
}

}  // namespace quillmere::server
