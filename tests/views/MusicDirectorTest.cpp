#include "views/MusicDirector.h"

#include <gtest/gtest.h>

#include "audio/AudioEvents.h"
#include "audio/AudioPlayer.h"
#include "views/GameSceneFixture.h"

namespace quillmere::viewtest {
namespace {

class MusicDirectorTest : public GameSceneFixture {
protected:
    // The device's voice of the theme's clip that plays, or none.
    const test::FakeAudioDevice::VoiceState* Theme(std::string_view event) const {
        const std::string clip = std::string(event) + "_1";
        for (auto it = device.voices.rbegin(); it != device.voices.rend(); ++it) {
            if (it->second.clip == clip && it->second.playing) return &it->second;
        }
        return nullptr;
    }
};

TEST_F(MusicDirectorTest, TheLevelsAndTheMenuHaveThemesOfTheirOwnFadingFromOneToTheOther) {
    Start();  // a new game opens level 1 on the board
    Seconds(AudioPlayer::MUSIC_FADE + 0.2f);
    EXPECT_EQ(game->audio->CurrentMusic(), AudioEvents::MUSIC_LEVEL);
    const auto* level = Theme(AudioEvents::MUSIC_LEVEL);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->loop);
    EXPECT_FLOAT_EQ(level->volume, 1.0f);  // faded in
    EXPECT_EQ(Theme(AudioEvents::MUSIC_MENU), nullptr);

    game->views->Change(View::Menu, false);
    Frames(2);
    EXPECT_EQ(game->audio->CurrentMusic(), AudioEvents::MUSIC_MENU);
    // Half way: one going, the other coming.
    Seconds(AudioPlayer::MUSIC_FADE / 2.0f);
    ASSERT_NE(Theme(AudioEvents::MUSIC_LEVEL), nullptr);
    ASSERT_NE(Theme(AudioEvents::MUSIC_MENU), nullptr);
    EXPECT_GT(Theme(AudioEvents::MUSIC_LEVEL)->volume, 0.0f);
    EXPECT_LT(Theme(AudioEvents::MUSIC_LEVEL)->volume, 1.0f);
    EXPECT_GT(Theme(AudioEvents::MUSIC_MENU)->volume, 0.0f);
    EXPECT_LT(Theme(AudioEvents::MUSIC_MENU)->volume, 1.0f);
    Seconds(AudioPlayer::MUSIC_FADE);
    EXPECT_EQ(Theme(AudioEvents::MUSIC_LEVEL), nullptr);
    ASSERT_NE(Theme(AudioEvents::MUSIC_MENU), nullptr);
    EXPECT_FLOAT_EQ(Theme(AudioEvents::MUSIC_MENU)->volume, 1.0f);
}

TEST_F(MusicDirectorTest, TheThemeIsTurnedDownUnderTheNightAndTheJingleAndSilentWithTheSoundsOff) {
    Start();
    game->views->Change(View::Menu, false);
    Seconds(AudioPlayer::MUSIC_FADE + 0.2f);
    ASSERT_NE(Theme(AudioEvents::MUSIC_MENU), nullptr);
    ASSERT_FLOAT_EQ(Theme(AudioEvents::MUSIC_MENU)->volume, 1.0f);

    // Night falls: the theme goes down within a fifth of a second and stays down.
    game->audio->Play(AudioEvents::NIGHT_FALLS, true);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Theme(AudioEvents::MUSIC_MENU)->volume, AudioPlayer::MUSIC_DUCKED);
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(Theme(AudioEvents::MUSIC_MENU)->volume, AudioPlayer::MUSIC_DUCKED);
    // The night ends: back up, gently.
    game->audio->FadeOut(AudioEvents::NIGHT_FALLS, 0.5f);
    Seconds(1.0f);
    const float rising = Theme(AudioEvents::MUSIC_MENU)->volume;
    EXPECT_GT(rising, AudioPlayer::MUSIC_DUCKED);
    EXPECT_LT(rising, 1.0f);
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(Theme(AudioEvents::MUSIC_MENU)->volume, 1.0f);

    // The jingle, a one-shot, turns it down for as long as it sounds.
    game->Play(AudioEvents::LEVEL_COMPLETE_MUSIC);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Theme(AudioEvents::MUSIC_MENU)->volume, AudioPlayer::MUSIC_DUCKED);
    Seconds(4.0f);
    EXPECT_FLOAT_EQ(Theme(AudioEvents::MUSIC_MENU)->volume, 1.0f);

    // Sounds off: the listener is silent, the theme with everything else.
    game->audio->Mute(true);
    EXPECT_EQ(device.listenerVolume, 0.0f);
}

}  // namespace
}  // namespace quillmere::viewtest
