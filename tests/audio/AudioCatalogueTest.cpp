/*
 * Builds the whole sound catalogue once, measures it, and checks the result as a listener would
 * meet it. The shared data and its measured rows serve all tests: some look at the entries
 * themselves, others at loudness, pitch, likeness between events and the joins of the loops.
 * Limits are set per role, so an event is first mapped to its role and then to a loudness window.
 * The last test builds the catalogue again and expects identical samples.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioCatalogue.h"
#include "audio/SoundCheck.h"

namespace quillmere {
namespace {

using Role = AudioCatalogue::Role;

// Holds the catalogue and its measurements for the whole suite, so the costly synthesis and
// measuring happen once. The tests share these objects and must only read them; a change made in
// one would show up in those that run later.
class AudioCatalogueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        data = new AudioData(AudioCatalogue::Create());
        // The rows are measured from the data, so the catalogue has to exist first.
        rows = new std::vector<SoundCheck::Row>(SoundCheck::Measure(*data));
    }
    static void TearDownTestSuite() {
        delete rows;
        delete data;
        rows = nullptr;
        data = nullptr;
    }
    static AudioData* data;
    static std::vector<SoundCheck::Row>* rows;
};
AudioData* AudioCatalogueTest::data = nullptr;
std::vector<SoundCheck::Row>* AudioCatalogueTest::rows = nullptr;

TEST_F(AudioCatalogueTest, EveryEventHasAnEntryWithClipsAndNothingElseHasOne) {
    std::vector<std::string> wanted(std::begin(AudioEvents::ALL), std::end(AudioEvents::ALL));
    for (int gem = 0; gem < AudioEvents::GEM_COUNT; ++gem) wanted.push_back(AudioEvents::GemMatch(gem));
    // is_sorted lets equal neighbours pass; a name listed twice is caught further down, where the
    // set must be as large as the list.
    EXPECT_TRUE(std::is_sorted(std::begin(AudioEvents::ALL), std::end(AudioEvents::ALL)));
    for (const std::string& event : wanted) {
        const std::vector<Sound*> sounds = data->FindSounds(event);
        ASSERT_EQ(sounds.size(), 1u) << event;
        ASSERT_TRUE(sounds[0]->hasAudio()) << event;
        EXPECT_NE(sounds[0]->outputAudioMixerGroup, nullptr) << event;
        EXPECT_TRUE(AudioCatalogue::RoleOf(event).has_value()) << event;
        for (const auto& clip : sounds[0]->audioClips) {
            EXPECT_TRUE(clip->loaded);
            EXPECT_GT(clip->Length(), 0.02f) << event;
            // A loop may run much longer than a one-shot: the limit is 12 against 2.
            EXPECT_LT(clip->Length(), sounds[0]->loop ? 12.0f : 2.0f) << event;
        }
    }
    const std::set<std::string> known(wanted.begin(), wanted.end());
    EXPECT_EQ(known.size(), wanted.size());
    // The other direction: an entry whose event is not on the wanted list fails here, so a new
    // event has to be added to AudioEvents as well as to the catalogue.
    for (const Sound& sound : data->sounds) EXPECT_EQ(known.count(sound.audioEvent), 1u) << sound.audioEvent;
    const std::vector<std::string> names = AudioCatalogue::EventNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), known);
    EXPECT_FALSE(data->HasSoloSounds());
    // A name that belongs to no event must get no role, not a default one.
    EXPECT_FALSE(AudioCatalogue::RoleOf("gem_mach_1").has_value());
}

TEST_F(AudioCatalogueTest, OnlyTheNightAndTheThemesLoopAndTheyPlayInTheMusicGroup) {
    for (const Sound& sound : data->sounds) {
        // Looping is compared both ways: these three must loop, and a fourth looping sound fails
        // as well.
        const bool loops = sound.audioEvent == AudioEvents::NIGHT_FALLS ||
                           sound.audioEvent == AudioEvents::MUSIC_MENU || sound.audioEvent == AudioEvents::MUSIC_LEVEL;
        EXPECT_EQ(sound.loop, loops) << sound.audioEvent;
        if (loops) {
            EXPECT_EQ(sound.outputAudioMixerGroup->name, "Music") << sound.audioEvent;
        }
    }
}

// How loud each role is heard (LUFS): the loudest 400 ms of a one-shot, the
// integrated loudness of a loop.
struct Window {
    double low;
    double high;
    // Chooses the measure: true compares the integrated loudness, false the momentary maximum.
    bool integrated;
};
// Looked up with at(), which throws for a role that has no row, so a new role needs its window
// here.
const std::map<Role, Window> WINDOWS = {
    {Role::Squash, {-14.3, -10.7, false}},    {Role::Board, {-20.3, -15.7, false}},
    {Role::Explosion, {-15.5, -14.5, false}}, {Role::Move, {-24.5, -23.5, false}},
    {Role::PopUp, {-20.3, -18.7, false}},     {Role::Click, {-24.3, -21.7, false}},
    {Role::Chime, {-18.5, -17.5, false}},     {Role::Reward, {-15.3, -12.7, false}},
    {Role::Coin, {-20.5, -19.5, false}},      {Role::Negative, {-18.5, -17.5, false}},
    {Role::Buzzer, {-21.5, -20.5, false}},    {Role::Jingle, {-14.5, -13.5, false}},
    {Role::NightLoop, {-28.7, -27.3, true}},  {Role::Music, {-31.0, -29.0, true}},
};

TEST_F(AudioCatalogueTest, EveryClipIsHeardWithinItsRolesWindowAndUnderTheCeiling) {
    // Without rows the loops below would pass having checked nothing.
    ASSERT_FALSE(rows->empty());
    for (const SoundCheck::Row& row : *rows) {
        const std::optional<Role> role = AudioCatalogue::RoleOf(row.event);
        ASSERT_TRUE(role.has_value()) << row.event;
        const Window& window = WINDOWS.at(*role);
        const double heard = window.integrated ? row.loudness.integrated : row.loudness.momentaryMax;
        EXPECT_GE(heard, window.low) << row.clip;
        EXPECT_LE(heard, window.high) << row.clip;
        // One clip alone is well under the mix's ceiling: the limiter is for piles.
        EXPECT_LE(row.loudness.truePeak, -2.0) << row.clip;
    }
    // Nothing but the squash and the rewards is louder than the smallest squash.
    for (const SoundCheck::Row& row : *rows) {
        // The optional can be read without a check because the loop above has already stopped the
        // test at any event without a role.
        const Role role = *AudioCatalogue::RoleOf(row.event);
        if (role == Role::Squash || role == Role::Reward || role == Role::Jingle) continue;
        // Loops are held to their momentary maximum here, although their window above uses the
        // integrated value.
        EXPECT_LT(row.loudness.momentaryMax, AudioCatalogue::SquashLoudness(0)) << row.clip;
    }
}

// Walks the gems from smallest to largest, keeping the last gem's loudness, crossing count and
// length, and requires the next gem not to fall behind. The starting values lie below any real
// clip, so the first gem passes these comparisons.
TEST_F(AudioCatalogueTest, SquashesRiseInPitchAndInLoudnessAndGrowFuller) {
    double loudness = -100.0;
    float pitch = 0.0f;
    float length = 0.0f;
    for (int gem = 0; gem < AudioEvents::GEM_COUNT; ++gem) {
        const Sound& sound = *data->FindSounds(AudioEvents::GemMatch(gem)).front();
        const platform::AudioClip& clip = *sound.audioClips.front();
        // Rows are found by clip name, and the first match wins, so clip names need to be unique.
        const auto row = std::find_if(rows->begin(), rows->end(), [&](const auto& r) { return r.clip == clip.name; });
        ASSERT_NE(row, rows->end());
        EXPECT_NEAR(row->loudness.momentaryMax, AudioCatalogue::SquashLoudness(gem), 0.3) << gem;
        EXPECT_GT(row->loudness.momentaryMax, loudness) << gem;
        loudness = row->loudness.momentaryMax;
        // Zero crossings in 50 … 150 ms, after the squelch: the note's pitch.
        const std::size_t from = static_cast<std::size_t>(clip.sampleRate) / 20;
        // At 44100 Hz the window runs from sample 2205 to 6615, a tenth of a second. The min keeps
        // it inside a clip that ends sooner.
        const std::size_t to = std::min(clip.samples.size(), static_cast<std::size_t>(clip.sampleRate) * 3 / 20);
        // A plain tone crosses zero twice in each period, so 440 Hz gives about 88 crossings in
        // this window.
        int crossings = 0;
        for (std::size_t i = from + 1; i < to; ++i)
            crossings += (clip.samples[i - 1] < 0.0f) != (clip.samples[i] < 0.0f);
        // Equality is allowed because whole crossings are a coarse measure, and two close notes
        // can give the same count. Loudness and length must rise strictly.
        EXPECT_GE(static_cast<float>(crossings), pitch) << gem;
        pitch = static_cast<float>(crossings);
        EXPECT_GT(clip.Length(), length) << gem;
        length = clip.Length();
    }
    const Sound& smallest = *data->FindSounds(AudioEvents::GemMatch(0)).front();
    // After the loop, length is that of the largest gem.
    EXPECT_GT(length, smallest.audioClips.front()->Length() * 1.5f);
}

// |Pearson correlation| of two clips over their common length.
double Correlation(const platform::AudioClip& a, const platform::AudioClip& b) {
    // Sample i of one clip is set against sample i of the other, up to the end of the shorter one.
    const std::size_t n = std::min(a.samples.size(), b.samples.size());
    double ab = 0.0;
    double aa = 0.0;
    double bb = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += static_cast<double>(a.samples[i]) * b.samples[i];
        aa += static_cast<double>(a.samples[i]) * a.samples[i];
        bb += static_cast<double>(b.samples[i]) * b.samples[i];
    }
    // Dividing by both energies removes the volume: {1, 0} and {2, 0} give 2 / sqrt(1 * 4) = 1.
    // The absolute value makes an inverted copy count as the same sound, and a silent clip gives 0
    // instead of a division by zero.
    return aa > 0.0 && bb > 0.0 ? std::fabs(ab) / std::sqrt(aa * bb) : 0.0;
}

TEST_F(AudioCatalogueTest, EveryEventSoundsLikeItself) {
    for (std::size_t i = 0; i < data->sounds.size(); ++i) {
        // Starting at i + 1 compares each pair of events once and never an event with itself.
        for (std::size_t j = i + 1; j < data->sounds.size(); ++j) {
            const Sound& a = data->sounds[i];
            const Sound& b = data->sounds[j];
            for (const auto& clipA : a.audioClips) {
                for (const auto& clipB : b.audioClips) {
                    EXPECT_LT(Correlation(*clipA, *clipB), 0.95) << clipA->name << " and " << clipB->name;
                }
            }
        }
    }
    // Variants of one event differ too, yet gem_move's are equally loud.
    for (const SoundCheck::Row& row : *rows) {
        if (row.event == AudioEvents::GEM_MOVE) {
            // The same bounds as the Move window, -24.5 to -23.5.
            EXPECT_NEAR(row.loudness.momentaryMax, -24.0, 0.5) << row.clip;
        }
    }
}

TEST_F(AudioCatalogueTest, TheLoopsRunOnWithoutASeamOrAPump) {
    for (const std::string_view event : {AudioEvents::NIGHT_FALLS, AudioEvents::MUSIC_MENU, AudioEvents::MUSIC_LEVEL}) {
        const Sound& sound = *data->FindSounds(event).front();
        const platform::AudioClip& clip = *sound.audioClips.front();
        EXPECT_EQ(clip.sampleRate, 44100) << event;  // the mixer's: no resampling at the seam
        // Leaves at least two steps inside the loop to measure, and keeps the index of the loop's
        // start in range.
        ASSERT_LT(clip.loopStart + 2, clip.samples.size());
        // The step from the end back to the loop's start is no larger than
        // the largest step inside the loop.
        float body = 0.0f;
        // Starts one past the loop's start, so the step from the intro into the loop does not
        // raise the limit it is judged by below.
        for (std::size_t i = clip.loopStart + 1; i < clip.samples.size(); ++i) {
            body = std::max(body, std::fabs(clip.samples[i] - clip.samples[i - 1]));
        }
        EXPECT_LE(std::fabs(clip.samples[clip.loopStart] - clip.samples.back()), body) << event;
        // The intro runs into the loop as the loop's end does.
        if (clip.loopStart > 0) {
            // Read only when there is an intro; with a loop start of 0 the unsigned index would
            // wrap round.
            EXPECT_LE(std::fabs(clip.samples[clip.loopStart] - clip.samples[clip.loopStart - 1]), body) << event;
        }
    }
    // The night's pad holds its level: over three loops, no 400 ms window
    // is more than 4 dB below the loudest.
    const Sound& night = *data->FindSounds(AudioEvents::NIGHT_FALLS).front();
    const std::vector<float> heard = SoundCheck::AsHeard(night, *night.audioClips.front());
    const platform::AudioClip& clip = *night.audioClips.front();
    // The starting values are swapped on purpose, quietest high and loudest low, so that the first
    // window replaces both.
    double quietest = 0.0;
    double loudest = -200.0;
    const std::size_t window = static_cast<std::size_t>(clip.sampleRate) * 4 / 10;
    // At 44100 Hz a window is 17640 samples and moves on by 4410, so neighbours overlap by three
    // quarters and a short dip cannot hide between two windows. The intro is skipped, and a last
    // part shorter than a window is not measured.
    for (std::size_t at = clip.loopStart; at + window <= heard.size(); at += window / 4) {
        const double lufs = platform::Loudness::Measure(heard.data() + at, window, clip.sampleRate).integrated;
        quietest = std::min(quietest, lufs);
        loudest = std::max(loudest, lufs);
    }
    EXPECT_LT(loudest - quietest, 4.0);
}

TEST_F(AudioCatalogueTest, ClipsAreTheSameOnEveryRun) {
    const AudioData again = AudioCatalogue::Create();
    // The sizes must agree before the loop uses one index for both catalogues.
    ASSERT_EQ(again.sounds.size(), data->sounds.size());
    for (std::size_t i = 0; i < again.sounds.size(); ++i) {
        // Samples are compared exactly, with no tolerance, so any noise in the synthesis has to
        // come from a fixed seed.
        EXPECT_EQ(again.sounds[i].audioClips[0]->samples, data->sounds[i].audioClips[0]->samples)
            << again.sounds[i].audioEvent;
    }
}

}  // namespace
}  // namespace quillmere
