#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "board/LevelData.h"
#include "board/Playback.h"
#include "platform/core/AnalyticsService.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/TextAssets.h"
#include "progress/GameData.h"

namespace quillmere {
namespace {

// Keeps the level as the last recorded move left it.
class AfterLastMove final : public PlaybackObserver {
public:
    std::optional<Level> level;
    void OnStart(const Level& start) override { level = start; }
    void OnMove(std::span<const int>, const Steps&, const Level& now) override { level = now; }
    void OnFinish(const Steps&, const Level&) override {}
};

bool SameBoard(const Level& a, const Level& b) {
    if (a.score != b.score || a.stepCount != b.stepCount || a.tiles.size() != b.tiles.size()) return false;
    for (std::size_t i = 0; i < a.tiles.size(); ++i) {
        if (a.tiles[i]->tile != b.tiles[i]->tile) return false;
    }
    return true;
}

// The game killed at random moments while it plays: every time it leaves a
// saved game that loads without damage, whose board is one the rules reached
// (its recording replays to exactly that board), and play goes on from it.
TEST(KillTest, AKilledGameLeavesASavedGameThatLoadsAndReplays) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("quillmere-kill-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::mt19937 random(7);
    int kills = 0;
    std::size_t longest = 0;
    const LevelData levels = LevelData::Load(TextAssets());  // the campaign the killed game plays
    for (int round = 0; round < 8; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string seed = std::to_string(round + 1);
            execl(QUILLMERE_PROGRAM, QUILLMERE_PROGRAM, "--headless", "--data-dir", data.c_str(), "--seed",
                  seed.c_str(), "--script", QUILLMERE_KILL_SCRIPT, static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(400, 2500)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) ++kills;

        SettingsStore store(data);
        // Killed before its first save (a slow start on a busy machine): nothing
        // is stored, so there is nothing to load yet.
        if (store.Generations(GameData::SAVED_GAME_KEY).empty()) continue;
        GameData::LoadReport report;
        LogAnalyticsService analytics;
        const GameData loaded = GameData::LoadSavedData(store, levels, analytics, nullptr, &report);
        EXPECT_EQ(report.damagedGenerations, 0) << "round " << round;
        // The stored starting copy is the level as prepared: its recorded moves
        // played on it again reach the stored board, either as the last move
        // left it or, once the goals are met, with its leftover gems scored off.
        Level replay(loaded.initialLevel);
        const std::vector<int>& moves = loaded.currentLevel.playback;
        ASSERT_FALSE(moves.empty()) << "round " << round;
        EXPECT_EQ(moves.front(), replay.playback.front()) << "round " << round;
        AfterLastMove beforeFinish;
        Playback::PlayMoves(replay, std::span<const int>(moves).subspan(1), &beforeFinish);
        EXPECT_EQ(replay.playback, moves) << "round " << round;
        const Level& stored = loaded.currentLevel;
        EXPECT_TRUE(SameBoard(stored, replay) || (beforeFinish.level && SameBoard(stored, *beforeFinish.level)))
            << "round " << round << "\nstored: " << stored.ToString() << "\nreplayed: " << replay.ToString();
        longest = std::max(longest, loaded.currentLevel.playback.size());
    }
    EXPECT_GE(kills, 6);
    EXPECT_GT(longest, 5u);  // the game did play between the kills
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace quillmere
