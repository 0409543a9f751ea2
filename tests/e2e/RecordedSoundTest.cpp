// Whole runs of the game, headless, with their sound recorded through the
// game's own mixer (--record-audio): what a player would have heard,
// measured as BS.1770 does.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sound/Limiter.h"
#include "platform/sound/Loudness.h"

namespace quillmere {
namespace {

using platform::Loudness;

struct Recording {
    const char* name;
    const char* script;  // in this folder, without ".qms"
    const char* save;  // a saved game to start from, or ""
    const char* clock;  // the fake clock's start, or ""
};

class RecordedSoundTest : public ::testing::TestWithParam<Recording> {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("quillmere-recorded-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "data");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Plays the run and reads back its recording.
    bool Record(std::vector<float>& samples, int& rate) {
        const Recording& run = GetParam();
        const std::string data = (folder_ / "data").string();
        const std::string wav = (folder_ / "heard.wav").string();
        const std::string log = (folder_ / "run.log").string();
        std::string line = "cd \"" + folder_.string() + "\" && export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1";
        if (run.save[0] != '\0') {
            line += " && \"" + std::string(QUILLMERE_SAVE_PROGRAM) + "\" --data-dir \"" + data + "\" import \"" +
                    QUILLMERE_JOURNEYS + "/" + run.save + "\"";
        }
        line += " && \"" + std::string(QUILLMERE_GAME_PROGRAM) + "\" --headless --seed 1 --data-dir \"" + data + "\"";
        if (run.clock[0] != '\0') line += " --clock " + std::string(run.clock);
        line += " --script \"" + std::string(QUILLMERE_JOURNEYS) + "/" + run.script + ".qms\" --record-audio \"" + wav +
                "\" > \"" + log + "\" 2>&1";
        const int status = std::system(line.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::ifstream in(log);
            std::stringstream out;
            out << in.rdbuf();
            ADD_FAILURE() << run.script << " failed:\n" << out.str();
            return false;
        }
        return platform::WavFile::Read(wav, samples, rate);
    }

    std::filesystem::path folder_;
};

// Every run stays under the ceiling, no sample at full scale; nothing is
// louder than the loudest squash; a session sits near −18 LUFS.
TEST_P(RecordedSoundTest, NothingClipsAndTheSquashLeads) {
    std::vector<float> samples;
    int rate = 0;
    ASSERT_TRUE(Record(samples, rate));
    ASSERT_EQ(rate, 44100);
    ASSERT_GT(samples.size(), static_cast<std::size_t>(rate) * 5);
    const Loudness heard = Loudness::Measure(samples, rate);
    std::printf("%s: %.1f s, integrated %.1f LUFS, momentary max %.1f LUFS, true peak %.2f dBTP\n", GetParam().name,
                heard.seconds, heard.integrated, heard.momentaryMax, heard.truePeak);
    EXPECT_LE(heard.samplePeak, platform::Limiter::CEILING + 1e-3);  // far from full scale (1.0)
    EXPECT_LE(heard.truePeak, -1.0);
    EXPECT_LE(heard.momentaryMax, -10.5);
    EXPECT_GT(heard.integrated, -22.0);
    EXPECT_LT(heard.integrated, -15.0);
}

INSTANTIATE_TEST_SUITE_P(Runs, RecordedSoundTest,
                         ::testing::Values(
                             // The tenth level won and its chest claimed: 34 coins fly in one frame.
                             Recording{"chest", "chest-level", "chest-level10.json", ""},
                             // The last flower lost: the failed level, the flower asleep and night falling at once.
                             Recording{"night", "night-free-skip", "night-fall.json", "2026-12-24T10:00:00+00:00"},
                             // The first two levels played from a new game.
                             Recording{"journey", "journey-next-level", "", ""}),
                         [](const ::testing::TestParamInfo<Recording>& param) {
                             return std::string(param.param.name);
                         });

// Sounds off at night silences everything at once: effects, the night's pad and the theme.
class SoundOffTest : public RecordedSoundTest {};

TEST_P(SoundOffTest, SwitchingSoundsOffSilencesTheNightAndTheMusicAtOnce) {
    std::vector<float> samples;
    int rate = 0;
    ASSERT_TRUE(Record(samples, rate));
    // The script ends 2 s after the switch: the last 1.9 s are silent, the 2 s before them were not.
    const auto tail = static_cast<std::size_t>(rate) * 19 / 10;
    ASSERT_GT(samples.size(), tail + static_cast<std::size_t>(rate) * 2);
    const std::vector<float> before(samples.end() - static_cast<std::ptrdiff_t>(tail) - rate * 2,
                                    samples.end() - static_cast<std::ptrdiff_t>(tail));
    const std::vector<float> after(samples.end() - static_cast<std::ptrdiff_t>(tail), samples.end());
    const Loudness playing = Loudness::Measure(before, rate);
    EXPECT_GT(playing.integrated, -36.0);  // the night's pad, the theme and the pop-up
    EXPECT_EQ(Loudness::Measure(after, rate).samplePeak, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Night, SoundOffTest,
    ::testing::Values(Recording{"soundoff", "night-sound-off", "night-fall.json", "2026-12-24T10:00:00+00:00"}),
    [](const ::testing::TestParamInfo<Recording>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quillmere
