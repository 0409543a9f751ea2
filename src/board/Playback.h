#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/Booster.h"
#include "board/Direction.h"
#include "board/Level.h"

namespace quillmere {

// Follows a replay move by move (the level tool's trace).
class PlaybackObserver {
public:
    virtual ~PlaybackObserver() = default;
    // The level right after it was prepared and its goal counts cleared.
    virtual void OnStart(const Level& level) = 0;
    // One recorded move ([direction] or [0, booster, cell]) and its steps,
    // after the move is done.
    virtual void OnMove(std::span<const int> move, const Steps& steps, const Level& level) = 0;
    // The goals were met: the board was cleared with these steps.
    virtual void OnFinish(const Steps& steps, const Level& level) = 0;
};

// Move recordings: the seed, then one entry per swipe (the direction's number)
// and three per booster use (0, the booster's number, the cell; 0 for a shuffle).
class Playback final {
public:
    static std::vector<int> Seed(int seed) { return {seed}; }
    static std::vector<int> Direction(quillmere::Direction direction) { return {static_cast<int>(direction)}; }
    static std::vector<int> Booster(quillmere::Booster booster, int index) {
        return {0, static_cast<int>(booster), index};
    }

    // The form sent to the web API: the integers joined with ",".
    static std::string ToText(const std::vector<int>& playback);
    // Reads that form back: integers within 32 bits separated by commas,
    // blanks allowed around each (a file's final line break, a hand-typed
    // "7, 2"), at most `maxEntries` of them. Nullopt and a one-line reason for
    // anything else.
    static std::optional<std::vector<int>> FromText(std::string_view text, std::string* error = nullptr,
                                                    std::size_t maxEntries = SIZE_MAX);

    // Why a recording is not one the game could have made: it is empty, its
    // seed is negative, or it ends inside a booster entry (a 0 without both
    // the booster and the cell after it). std::nullopt when its form is sound.
    // Replaying passes over such faults silently; tools report them.
    static std::optional<std::string> FormProblem(const std::vector<int>& playback);

    // Replays a recording on a copy of the level as the catalogue or the
    // tournament gave it (before it was prepared). No level for an empty
    // recording or a negative seed (a recording always starts with the seed
    // the level was prepared with, never below 0).
    static std::optional<Level> RunPlayback(const Level& initialLevel, const std::vector<int>& playback,
                                            PlaybackObserver* observer = nullptr);
    // Plays recorded moves (a recording without its seed) on a level already
    // prepared, recording them again, until the moves end; as a replay (the
    // default) also until the level is completed (then finished) or failed,
    // while `AllMoves` plays every one (undo's rebuild of a board that was
    // continued after it got stuck). An incomplete booster entry at the end
    // is left out.
    enum class Until { CompletedOrFailed, AllMoves };
    static void PlayMoves(Level& level, std::span<const int> moves, PlaybackObserver* observer = nullptr,
                          Until until = Until::CompletedOrFailed);

    // Whether the played level's recording replays to it; logs both levels
    // when it does not.
    static bool ValidatePlayback(const Level* playedLevel, const Level* initialLevel);
    // The check itself, silent.
    static bool CheckPlayback(const Level* playedLevel, const Level* initialLevel);
};

}  // namespace quillmere
