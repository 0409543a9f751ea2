/*
 * Converts move recordings to and from text, checks their form, and replays them to see whether
 * they lead to a given board. RunPlayback prepares a copy of the starting level from the recorded
 * seed and hands the remaining entries to PlayMoves, which drives the level through its ordinary
 * swipe and booster methods. CheckPlayback compares the outcome with the played level, and
 * ValidatePlayback adds logging. Replays can match because the level draws its random numbers from
 * that seed.
 */
#include "board/Playback.h"

#include <charconv>

#include "board/detail/LevelInternals.h"
#include "platform/core/Log.h"

namespace quillmere {

// An empty recording gives an empty text, which FromText refuses to read back.
std::string Playback::ToText(const std::vector<int>& playback) {
    std::string text;
    for (std::size_t i = 0; i < playback.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(playback[i]);
    }
    return text;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// Parses one entry per round and gives up at the first bad one, so no partial list is returned.
// `error` is written only on failure.
std::optional<std::vector<int>> Playback::FromText(std::string_view text, std::string* error, std::size_t maxEntries) {
    auto fail = [error](std::string why) -> std::optional<std::vector<int>> {
        if (error != nullptr) *error = std::move(why);
        return std::nullopt;
    };
    text = Trim(text);
    if (text.empty()) return fail("the playback is empty");
    std::vector<int> entries;
    std::size_t position = 0;
    while (true) {
        // Tested before reading an entry, so exactly maxEntries entries pass and the next one
        // fails.
        if (entries.size() >= maxEntries) {
            return fail("the playback has more than " + std::to_string(maxEntries) + " entries");
        }
        // After a trailing comma the loop runs once more: "7," leaves an empty second item, which
        // is reported as empty rather than ignored.
        const std::size_t comma = text.find(',', position);
        const std::string_view item =
            Trim(text.substr(position, comma == std::string_view::npos ? text.npos : comma - position));
        const std::string entryName = "playback entry " + std::to_string(entries.size() + 1);
        if (item.empty()) return fail(entryName + " is empty");
        int value = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
        if (ec == std::errc::result_out_of_range) return fail(entryName + " is out of range");
        // from_chars stops at the first character it cannot use, so the end must be compared too;
        // otherwise "7x" would be read as 7. A leading plus sign is refused as well.
        if (ec != std::errc() || end != item.data() + item.size()) return fail(entryName + " is not an integer");
        entries.push_back(value);
        if (comma == std::string_view::npos) break;
        position = comma + 1;
    }
    return entries;
}

std::optional<std::string> Playback::FormProblem(const std::vector<int>& playback) {
    if (playback.empty()) return std::string("the playback is empty");
    if (playback.front() < 0) return "the seed " + std::to_string(playback.front()) + " is negative";
    std::size_t i = 1;
    // Swipes advance by one entry and boosters by three, so a 0 used as a cell index is not
    // mistaken for a new booster. In 5, 1, 0, 2, 0 the booster starts at index 2 and the walk ends
    // at 5. Direction and booster numbers are not checked.
    while (i < playback.size()) {
        if (playback[i] != 0) {
            i += 1;
            continue;
        }
        const std::size_t left = playback.size() - i - 1;
        if (left < 2) {
            // Entries are counted from 1, the seed being entry 1.
            return "the booster entry at playback entry " + std::to_string(i + 1) + " is incomplete: " +
                   (left == 0 ? std::string("no booster and no cell index follow")
                              : "booster " + std::to_string(playback[i + 1]) + " has no cell index");
        }
        i += 3;
    }
    return std::nullopt;
}

std::optional<Level> Playback::RunPlayback(const Level& initialLevel, const std::vector<int>& playback,
                                           PlaybackObserver* observer) {
    if (playback.empty() || playback.front() < 0) return std::nullopt;
    Level result(initialLevel);
    result.Initialize(playback.front());
    // Must follow Initialize, which may place a first gem, and come before the moves, whose
    // collected tiles have to count from zero.
    detail::LevelInternals::ClearGoalsCollected(result);
    if (observer != nullptr) observer->OnStart(result);
    PlayMoves(result, std::span<const int>(playback).subspan(1), observer);
    return result;
}

void Playback::PlayMoves(Level& level, std::span<const int> moves, PlaybackObserver* observer, Until until) {
    std::size_t i = 0;
    while (i < moves.size()) {
        const std::size_t moveBegin = i;
        const int entry = moves[i++];
        Steps steps;
        if (entry != 0) {
            if (auto swipe = level.Step(static_cast<quillmere::Direction>(entry), true)) steps = std::move(*swipe);
        } else {
            // An incomplete booster ends the replay before the observer hears of it.
            if (moves.size() - i < 2) break;
            const int booster = moves[i];
            const int index = moves[i + 1];
            i += 2;
            switch (booster) {
            case static_cast<int>(quillmere::Booster::Shuffle):
                level.Shuffle();
                break;
            case static_cast<int>(quillmere::Booster::Zap):
                steps = level.Zap(index);
                break;
            case static_cast<int>(quillmere::Booster::Hammer):
                steps = level.Hammer(index);
                break;
            // An unknown booster does nothing, but its three entries are already consumed, so the
            // entries after it still line up.
            default:
                break;
            }
        }
        if (observer != nullptr) observer->OnMove(moves.subspan(moveBegin, i - moveBegin), steps, level);
        // Skips both the completion and the failure check, so FinishLevel is not run in this mode.
        if (until == Until::AllMoves) continue;
        if (level.AllGoalsCompleted()) {
            const Steps finish = level.FinishLevel();
            if (observer != nullptr) observer->OnFinish(finish, level);
            break;
        }
        if (level.Failed()) break;
    }
}

// Compares size, score, step count and the kind in each cell; other tile data and goal counts are
// not compared. The sizes come first, which spares a pointless replay.
bool Playback::CheckPlayback(const Level* playedLevel, const Level* initialLevel) {
    if (playedLevel == nullptr || initialLevel == nullptr) return false;
    if (playedLevel->width != initialLevel->width || playedLevel->height != initialLevel->height) return false;
    const auto replay = RunPlayback(*initialLevel, playedLevel->playback);
    if (!replay) return false;
    if (replay->score != playedLevel->score || replay->stepCount != playedLevel->stepCount) return false;
    if (replay->tiles.size() != playedLevel->tiles.size()) return false;
    for (std::size_t i = 0; i < replay->tiles.size(); ++i) {
        if (replay->tiles[i]->tile != playedLevel->tiles[i]->tile) return false;
    }
    return true;
}

bool Playback::ValidatePlayback(const Level* playedLevel, const Level* initialLevel) {
    const bool valid = CheckPlayback(playedLevel, initialLevel);
    if (!valid) {
        // The check does not hand back its replay, so a failed one is run again for the log. It
        // stays "null" when a level is missing or the recording cannot be replayed.
        std::optional<Level> replay;
        if (playedLevel != nullptr && initialLevel != nullptr)
            replay = RunPlayback(*initialLevel, playedLevel->playback);
        Log::Error("Level validation failed!\n" + (playedLevel != nullptr ? playedLevel->ToString() : "null") + "\n" +
                   (replay ? replay->ToString() : "null"));
    }
    return valid;
}

}  // namespace quillmere
