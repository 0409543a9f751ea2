#include "board/Playback.h"

#include "platform/core/Log.h"

namespace quillmere {

std::string Playback::ToText(const std::vector<int>& playback) {
    std::string text;
    for (std::size_t i = 0; i < playback.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(playback[i]);
    }
    return text;
}

std::optional<Level> Playback::RunPlayback(const Level& initialLevel, const std::vector<int>& playback,
                                           PlaybackObserver* observer) {
    if (playback.empty() || playback.front() < 0) return std::nullopt;
    const std::span<const int> entries = std::span<const int>(playback).subspan(1);

    Level result(initialLevel);
    result.Initialize(playback.front());
    result.ClearGoalsCollected();
    if (observer != nullptr) observer->OnStart(result);

    std::size_t i = 0;
    while (i < entries.size()) {
        const std::size_t moveBegin = i;
        const int entry = entries[i++];
        Steps steps;
        if (entry != 0) {
            if (auto swipe = result.Step(static_cast<quillmere::Direction>(entry), true)) steps = std::move(*swipe);
        } else {
            if (entries.size() - i < 2) break;
            const int booster = entries[i];
            const int index = entries[i + 1];
            i += 2;
            switch (booster) {
                case static_cast<int>(quillmere::Booster::Shuffle): result.Shuffle(); break;
                case static_cast<int>(quillmere::Booster::Zap): steps = result.Zap(index); break;
                case static_cast<int>(quillmere::Booster::Hammer): steps = result.Hammer(index); break;
                default: break;
            }
        }
        if (observer != nullptr) observer->OnMove(entries.subspan(moveBegin, i - moveBegin), steps, result);
        if (result.AllGoalsCompleted()) {
            const Steps finish = result.FinishLevel();
            if (observer != nullptr) observer->OnFinish(finish, result);
            break;
        }
        if (result.Failed()) break;
    }
    return result;
}

bool Playback::_ValidatePlayback(const Level* playedLevel, const Level* initialLevel) {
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
    const bool valid = _ValidatePlayback(playedLevel, initialLevel);
    if (!valid) {
        std::optional<Level> replay;
        if (playedLevel != nullptr && initialLevel != nullptr) replay = RunPlayback(*initialLevel, playedLevel->playback);
        Log::Error("Level validation failed!\n" + (playedLevel != nullptr ? playedLevel->ToString() : "null") + "\n" +
                   (replay ? replay->ToString() : "null"));
    }
    return valid;
}

}  // namespace quillmere
