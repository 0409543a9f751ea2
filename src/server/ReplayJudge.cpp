#include "server/ReplayJudge.h"

#include "board/LevelCheck.h"
#include "board/LevelData.h"
#include "board/Playback.h"

namespace quillmere::server {
namespace {

Verdict Reject(std::string reason, int replayScore = 0) { return {false, std::move(reason), replayScore}; }

// The shape of a recording: the seed, then swipes 1 to 4 and booster uses
// [0, booster 0 to 2, a cell of the board] (0 for a shuffle).
std::optional<std::string> ShapeProblem(const std::vector<int>& playback, int cells) {
    if (playback.empty()) return "the recording is empty";
    if (playback[0] < 0 || playback[0] > ReplayJudge::MAX_SEED) return "the recording's seed is out of range";
    for (std::size_t i = 1; i < playback.size(); ++i) {
        const int entry = playback[i];
        if (entry >= 1 && entry <= 4) continue;
        if (entry != 0) return "entry " + std::to_string(i + 1) + " is neither a direction nor a booster";
        if (i + 2 >= playback.size()) return "the recording ends inside a booster use";
        const int booster = playback[i + 1];
        const int cell = playback[i + 2];
        if (booster < 0 || booster > 2) return "entry " + std::to_string(i + 2) + " is not a booster";
        if (booster == 2 ? cell != 0 : (cell < 0 || cell >= cells))
            return "entry " + std::to_string(i + 3) + " is not a cell of the board";
        i += 2;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Level> ReplayJudge::TournamentBoard(const std::string& board, const std::string& tournamentId,
                                                  const std::string& title, std::string* why) {
    auto j = json::Parse(board, why);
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
    std::string why;
    auto level = TournamentBoard(board, tournamentId, title, &why);
    if (!level) return Reject("the tournament board cannot be played: " + why);
    if (auto problem = ShapeProblem(playback, level->width * level->height)) return Reject(*problem);
    auto replay = Playback::RunPlayback(*level, playback);
    if (!replay) return Reject("the recording does not replay");
    // A replay records what the board took; anything else in the recording
    // (a swipe that moves nothing, moves after the end) was not played here.
    if (replay->playback != playback) return Reject("the recording holds moves this board does not take", replay->score);
    if (replay->score != postedScore)
        return Reject("the posted score " + std::to_string(postedScore) + " is not the replay's " +
                          std::to_string(replay->score),
                      replay->score);
    return {true, "accepted", replay->score};
}

std::optional<std::string> ReplayJudge::BoardFromLevelFile(const std::string& fileText, int number, std::string* why) {
    auto data = LevelData::Parse(fileText, why);
    if (!data) return std::nullopt;
    if (number < 1 || number > data->MaxLevel()) {
        if (why) *why = "the file has no level " + std::to_string(number) + " (it holds " + std::to_string(data->MaxLevel()) + ")";
        return std::nullopt;
    }
    return data->levels[static_cast<std::size_t>(number - 1)].ToString();
}

}  // namespace quillmere::server
