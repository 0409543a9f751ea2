/*
 * Checks the sound catalogue that AudioCatalogue::Create builds against the event names listed
 * here plus gem_match_0 to gem_match_14. The comparison runs both ways: a wanted event without an
 * entry fails, and so does an entry for an event not wanted. Other cases measure the samples
 * themselves for loudness, length and pitch, and build a second catalogue to show that the result
 * is repeatable. The cases share one catalogue and only read it.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioCatalogue.h"

namespace quillmere {
namespace {

// The events the game plays, as its screens name them.
const char* const EVENTS[] = {
    "achievement_claim", "achievements_hide", "achievements_show", "avatar_chosen", "awesome_button_pop",
    "awesome_button_pressed", "bomb_explode", "booster_highlight", "boosters_appear", "chest_bar_fill",
    "chest_claim", "chest_open", "chest_reward_coins", "chest_reward_hammer", "chest_reward_hammer_collected",
    "chest_reward_shuffle", "chest_reward_shuffle_collected", "chest_reward_zap", "chest_reward_zap_collected",
    "chest_show", "coin_collected", "display_message", "dragon_hatch", "dragon_tapped", "dynamite_explode",
    "egg_hit_ground", "egg_tapped", "end_level", "flower_choose_card", "flower_claim", "flower_fall_sleep",
    "flower_picker_hide", "flower_picker_show", "flower_reveal", "flower_selected", "flower_spawned",
    "flower_tapped", "flower_wake_up", "gem_feed_egg", "gem_move", "hammer_select", "hammer_use", "ice_breaks",
    "ice_cracks", "information_hide", "information_show", "level_complete", "level_complete_music",
    "level_failed", "level_start", "lock_unlocked", "logo_animate_in", "logo_animate_out", "logo_tapped",
    "next_up_yellow", "night_ends", "night_falls", "no_more_undo", "play_button_max_level_reached",
    "play_button_pop", "play_button_pressed", "player_name_edit", "portal", "praise", "profile_hide",
    "profile_show", "pulse", "purchased_coin_pack", "purchased_hammers", "purchased_shuffles", "purchased_zaps",
    "return_to_level", "score_counter", "settings_hide", "settings_show", "settings_sound_on", "shop_hide",
    "shop_show", "show_level_failed", "show_level_failed_popup", "shuffle_select", "shuffle_use",
    "skip_night_button", "skip_night_hide", "skip_night_no_coins", "skip_night_show", "stone_removed",
    "top_players_hide", "top_players_show", "tournament_play_again", "tournament_results", "tournament_reward",
    "turtle_move", "turtle_removed", "turtle_rotate", "undo", "zap_select", "zap_use",
};

// Holds one catalogue for the whole suite, so the clips are built once and not before each test. A
// test that changed an entry would change it for the tests after it.
class AudioCatalogueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { data = new AudioData(AudioCatalogue::Create()); }
    static void TearDownTestSuite() {
        delete data;
        data = nullptr;
    }
    static AudioData* data;
};
AudioData* AudioCatalogueTest::data = nullptr;

TEST_F(AudioCatalogueTest, EveryEventHasAnEntryWithAudibleClips) {
    std::vector<std::string> wanted(std::begin(EVENTS), std::end(EVENTS));
    // The gem events are numbered from 0, so the last is gem_match_14.
    for (int gem = 0; gem < 15; ++gem) wanted.push_back("gem_match_" + std::to_string(gem));
    for (const std::string& event : wanted) {
        const std::vector<Sound*> sounds = data->FindSounds(event);
        // An assertion rather than an expectation, because with no entries the loop below would
        // pass without checking anything.
        ASSERT_FALSE(sounds.empty()) << event;
        for (const Sound* sound : sounds) {
            ASSERT_TRUE(sound->hasAudio()) << event;
            EXPECT_GT(sound->volume, 0.0f) << event;
            EXPECT_NE(sound->outputAudioMixerGroup, nullptr) << event;
            for (const auto& clip : sound->audioClips) {
                EXPECT_TRUE(clip->loaded);
                EXPECT_GT(clip->Length(), 0.02f) << event;
                EXPECT_LT(clip->Length(), 2.5f) << event;  // short
                // The peak is the largest absolute sample. Above 0.5 the clip is clearly audible,
                // and at most 1.0 it stays within full scale.
                float peak = 0.0f;
                for (const float s : clip->samples) peak = std::max(peak, std::fabs(s));
                EXPECT_GT(peak, 0.5f) << event;
                EXPECT_LE(peak, 1.0f) << event;
            }
        }
    }
    // Nothing but those events.
    const std::set<std::string> known(wanted.begin(), wanted.end());
    // The reverse check: a set counts a name as 0 or 1, so several entries may share one event,
    // but a name outside the list gives 0.
    for (const Sound& sound : data->sounds) EXPECT_EQ(known.count(sound.audioEvent), 1u) << sound.audioEvent;
    const std::vector<std::string> names = AudioCatalogue::EventNames();
    // Compared as sets, so order and repeated names in EventNames do not matter.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), known);
    // One solo entry would silence the others in AudioPlayer, so the catalogue must ship without
    // any.
    EXPECT_FALSE(data->HasSoloSounds());
}

TEST_F(AudioCatalogueTest, NightFallsLoopsAndNothingElseDoes) {
    for (const Sound& sound : data->sounds) {
        // Comparing the two booleans covers both halves: night_falls must loop, and an entry of
        // another event must not.
        EXPECT_EQ(sound.loop, sound.audioEvent == "night_falls") << sound.audioEvent;
    }
}

// Zero crossings per second of the first 60 ms: a rough pitch.
float Brightness(const platform::AudioClip& clip) {
    // At 44100 samples per second this is 2646 samples; a shorter clip is used whole.
    const std::size_t n = std::min<std::size_t>(clip.samples.size(), static_cast<std::size_t>(clip.sampleRate) * 6 / 100);
    int crossings = 0;
    for (std::size_t i = 1; i < n; ++i) {
        // Zero counts as not negative, so a step through it such as -0.1, 0, 0.1 is one crossing,
        // not two.
        if ((clip.samples[i - 1] < 0.0f) != (clip.samples[i] < 0.0f)) ++crossings;
    }
    // Dividing by the samples really examined keeps short clips comparable. A pure 100 Hz tone
    // crosses zero about 12 times in 60 ms, which gives about 200, twice its frequency.
    return static_cast<float>(crossings) * static_cast<float>(clip.sampleRate) / static_cast<float>(n);
}

TEST_F(AudioCatalogueTest, GemMatchesRiseInPitch) {
    float previous = 0.0f;
    for (int gem = 0; gem < 15; ++gem) {
        const std::vector<Sound*> sounds = data->FindSounds("gem_match_" + std::to_string(gem));
        ASSERT_EQ(sounds.size(), 1u);
        const float brightness = Brightness(*sounds[0]->audioClips[0]);
        // Strictly greater, so two gems with equal pitch fail. Starting from 0, the first clip
        // must have at least one crossing.
        EXPECT_GT(brightness, previous) << gem;
        previous = brightness;
    }
}

TEST_F(AudioCatalogueTest, ClipsAreTheSameOnEveryRun) {
    const AudioData again = AudioCatalogue::Create();
    ASSERT_EQ(again.sounds.size(), data->sounds.size());
    for (std::size_t i = 0; i < again.sounds.size(); ++i) {
        // Samples are compared exactly, without tolerance, for the first clip of each entry. The
        // size check above keeps the index valid in both catalogues.
        EXPECT_EQ(again.sounds[i].audioClips[0]->samples, data->sounds[i].audioClips[0]->samples)
            << again.sounds[i].audioEvent;
    }
}

}  // namespace
}  // namespace quillmere
