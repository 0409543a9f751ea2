#pragma once

#include <vector>

#include "board/Level.h"

namespace quillmere {

// One simulated play of a level.
struct LevelSimulationData {
    int steps = 0;
    int score = 0;
    std::vector<int> gemsCollected;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("steps", self.steps);
        v("score", self.score);
        v("gemsCollected", self.gemsCollected);
    }
};

// A level as the level designer's tools keep it: the level and the figures
// of its simulated plays. It holds the level rather than deriving from it
// (`Level` is a value type, not a base); the stored form is the level's
// fields followed by the figures.
class LevelOnEditor final {
public:
    Level level;
    bool runGameplayTest = false;
    float simulatedPassPercentage = 0;
    float simulatedAverageTotalSteps = 0;
    float simulatedAverageCompletedSteps = 0;
    float simulatedAverageScore = 0;
    std::vector<float> simulatedAvgCollectedCounts;  // by goal, in goal order
    std::vector<int> simulatedMaxCollectedCounts;
    std::vector<int> winningPlayback;
    std::vector<LevelSimulationData> simulationData;

    LevelOnEditor() = default;
    LevelOnEditor(int w, int h) : level(w, h) {}
    explicit LevelOnEditor(const Level& designed) : level(designed) {}

    // New size, all Empty, keeping every cell that exists in both sizes.
    void Resize(int newWidth, int newHeight);

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        Level::Fields(self.level, v);
        v("runGameplayTest", self.runGameplayTest);
        v("simulatedPassPercentage", self.simulatedPassPercentage);
        v("simulatedAverageTotalSteps", self.simulatedAverageTotalSteps);
        v("simulatedAverageCompletedSteps", self.simulatedAverageCompletedSteps);
        v("simulatedAverageScore", self.simulatedAverageScore);
        v("simulatedAvgCollectedCounts", self.simulatedAvgCollectedCounts);
        v("simulatedMaxCollectedCounts", self.simulatedMaxCollectedCounts);
        v("winningPlayback", self.winningPlayback);
        v("simulationData", self.simulationData);
    }
};

// The level designer's working file.
class LevelRepository final {
public:
    enum class Mode : std::int32_t { Levels = 0, Tournaments = 1 };

    std::vector<LevelOnEditor> levels;
    std::vector<LevelOnEditor> tournamentLevels;
    Mode mode = Mode::Levels;

    std::vector<LevelOnEditor>& current() { return mode == Mode::Tournaments ? tournamentLevels : levels; }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("levels", self.levels);
        v("tournamentLevels", self.tournamentLevels);
        v("mode", self.mode);
    }
};

}  // namespace quillmere
