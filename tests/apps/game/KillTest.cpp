#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "board/Playback.h"
#include "platform/core/SettingsStore.h"
#include "progress/GameData.h"

namespace quillmere {
namespace {

// The game killed at random moments while it plays: every time it leaves a
// saved game that loads without damage, whose board is one the rules reached
// (its recording replays to exactly that board), and play goes on from it.
TEST(KillTest, AKilledGameLeavesASavedGameThatLoadsAndReplays) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("quillmere-kill-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::mt19937 random(7);
    int kills = 0;
    std::size_t longest = 0;
    for (int round = 0; round < 10; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string seed = std::to_string(round + 1);
            execl(QUILLMERE_PROGRAM, QUILLMERE_PROGRAM, "--headless", "--data-dir", data.c_str(), "--seed", seed.c_str(),
                  "--script", QUILLMERE_KILL_SCRIPT, static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(150, 900)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) ++kills;

        SettingsStore::SetShared(std::make_unique<SettingsStore>(data));
        GameData::LoadReport report;
        const GameData loaded = GameData::LoadSavedData(&report);
        EXPECT_EQ(report.damagedGenerations, 0) << "round " << round;
        EXPECT_TRUE(Playback::ValidatePlayback(&loaded.currentLevel, &loaded.initialLevel)) << "round " << round;
        longest = std::max(longest, loaded.currentLevel.playback.size());
        SettingsStore::SetShared(nullptr);
    }
    EXPECT_GE(kills, 8);
    EXPECT_GT(longest, 5u);  // the game did play between the kills
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace quillmere
