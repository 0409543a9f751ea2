#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioPlayer.h"
#include "audio/FakeAudioDevice.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"

namespace quillmere {
namespace {

using platform::AudioSource;

// Builds a clip whose name is what the fake device records. With loaded false it stands for a clip
// whose data is not ready to play.
std::shared_ptr<const platform::AudioClip> Clip(const std::string& name, bool loaded = true) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = name;
    clip->samples.assign(100, 0.1f);
    clip->loaded = loaded;
    return clip;
}

Sound Entry(const std::string& event, std::vector<std::string> clips, float volume = 0.5f,
            Sound::PlayOrder order = Sound::PlayOrder::InSequence) {
    Sound sound;
    sound.audioEvent = event;
    sound.volume = volume;
    sound.playOrder = order;
    for (const std::string& name : clips) sound.audioClips.push_back(Clip(name));
    return sound;
}

// Frames of 1/8 s, so fades move in exact steps.
class AudioPlayerTest : public ::testing::Test {
protected:
    AudioPlayerTest() {
        scene.SetAudioDevice(&device);
        data.sounds.push_back(Entry("pop", {"pop1", "pop2", "pop3"}));  // 0
        data.sounds.push_back(Entry("night_falls", {"night"}, 0.8f));  // 1
        data.sounds.back().loop = true;
        data.sounds.push_back(Entry("chime", {"chimeA", "chimeB"}, 0.4f));  // 2
        data.sounds.push_back(Entry("chime", {"chimeC"}, 0.6f));  // 3
        data.sounds.push_back(Entry("cycle", {"c1", "c2", "c3"}, 0.5f, Sound::PlayOrder::InOrder));  // 4
        data.sounds.push_back(Entry("reset", {"r"}));  // 5
        data.sounds.back().resetsOtherSequences = true;
        data.sounds.push_back(Entry("pop", {"popExtra"}));  // 6: same event as 0
        data.sounds.back().playOrder = Sound::PlayOrder::InSequence;
    }

    Sound& At(std::size_t i) { return data.sounds[i]; }
    AudioPlayer& CreatePlayer(bool soundsEnabled = true) {
        return AudioPlayer::Create(scene.CreateObject("Game"), data, soundsEnabled);
    }
    // Includes the shared one-shot source, so the number of dedicated sources is one less.
    std::size_t SourceCount(const AudioPlayer& player) const {
        return player.Object().GetComponents<AudioSource>().size();
    }

    // The device and the catalogue outlive the scene, whose teardown stops sources.
    test::FakeAudioDevice device;
    AudioData data;
    // The order of these members matters: loop is built from backend, and scene is a reference
    // into loop. A step of 0.125 s is exact in binary, so repeated steps gather no rounding error.
    platform::HeadlessBackend backend{0.125f};
    platform::FrameLoop loop{backend};
    platform::Scene& scene = loop.GetScene();
};

TEST_F(AudioPlayerTest, CreateTakesOverTheListenerAndFollowsSoundsEnabled) {
    platform::SceneObject& camera = scene.CreateObject("Main Camera");
    camera.AddComponent<platform::AudioListener>();
    AudioPlayer& player = CreatePlayer(false);
    loop.RunFrame();
    EXPECT_EQ(camera.GetComponent<platform::AudioListener>(), nullptr);
    ASSERT_NE(player.mainAudioListener, nullptr);
    EXPECT_EQ(player.mainAudioListener->Volume(), 0.0f);
    EXPECT_EQ(device.listenerVolume, 0.0f);
    EXPECT_EQ(SourceCount(player), 1u);  // the shared one-shot source
    EXPECT_TRUE(device.voices.empty());  // which does not play on its own
}

TEST_F(AudioPlayerTest, MuteChangesOnlyTheListener) {
    AudioPlayer& player = CreatePlayer();
    player.Play("night_falls", true);
    player.Mute(true);
    EXPECT_EQ(device.listenerVolume, 0.0f);
    // Muting leaves the voice running, so unmuting makes it heard again without a new Play.
    EXPECT_TRUE(player.IsPlaying(At(1)));
    player.Mute(false);
    EXPECT_EQ(device.listenerVolume, 1.0f);
    EXPECT_TRUE(player.IsPlaying(At(1)));
}

TEST_F(AudioPlayerTest, OneShotsUseTheSharedSourceAndPlayEveryEntryOfTheEvent) {
    AudioPlayer& player = CreatePlayer();
    player.Play("chime");
    // Both chime entries start from one call. Voices are ordered by handle, so begin() is entry 2
    // with its first clip and Last() is entry 3.
    ASSERT_EQ(device.voices.size(), 2u);
    EXPECT_EQ(device.voices.begin()->second.clip, "chimeA");
    EXPECT_FLOAT_EQ(device.voices.begin()->second.volume, 0.4f);
    EXPECT_EQ(device.Last().clip, "chimeC");
    EXPECT_FLOAT_EQ(device.Last().volume, 0.6f);
    EXPECT_FALSE(device.Last().loop);
    EXPECT_TRUE(player.audioSources.empty());  // one-shots get no dedicated source
    // The device still plays this voice, but the query looks at dedicated sources only.
    EXPECT_FALSE(player.IsPlaying(At(2)));
    player.Stop("chime");  // one-shots cannot be stopped
    EXPECT_EQ(device.Playing(), 2);
    EXPECT_EQ(SourceCount(player), 1u);

    player.Play("unknown");  // no entry: silent
    EXPECT_EQ(device.voices.size(), 2u);
}

TEST_F(AudioPlayerTest, LoopingOrRequestedEntriesGetDedicatedSources) {
    AudioPlayer& player = CreatePlayer();
    player.Play("night_falls");  // loops, so dedicated even when not asked
    EXPECT_TRUE(player.IsPlaying(At(1)));
    EXPECT_TRUE(device.Last().loop);
    EXPECT_FLOAT_EQ(device.Last().volume, 0.8f);
    // Passing the entry instead of the event name plays that entry alone, so the other chime gets
    // no source.
    player.Play(At(2), true);
    EXPECT_TRUE(player.IsPlaying(At(2)));
    // The shared source plus one each for night_falls and the chime.
    EXPECT_EQ(SourceCount(player), 3u);
    ASSERT_EQ(player.audioSources.size(), 2u);
    EXPECT_EQ(player.audioSources[0].first, &At(1));

    player.Stop("night_falls");
    EXPECT_FALSE(player.IsPlaying(At(1)));
    EXPECT_TRUE(player.IsPlaying(At(2)));
}

TEST_F(AudioPlayerTest, IdleDedicatedSourcesAreReusedBeforeNewOnesAreMade) {
    AudioPlayer& player = CreatePlayer();
    player.Play(At(0), true);
    player.Play(At(2), true);
    EXPECT_EQ(SourceCount(player), 3u);
    // Kept to show further down that the very same source object changes hands.
    AudioSource* first = player.audioSources[0].second.Get();

    // Both busy: a third entry gets a new source.
    player.Play(At(3), true);
    EXPECT_EQ(SourceCount(player), 4u);

    // The first one's clip ends: the next entry takes its source, in its place.
    device.FinishOneShots();
    player.Play(At(2), true);  // its own source is idle but its own: reused as is
    EXPECT_EQ(SourceCount(player), 4u);
    // Slot 0 is idle, slot 1 was just restarted and slot 2 is idle, so the new entry takes the
    // first idle slot and the total stays at four.
    player.Play(At(5), true);
    EXPECT_EQ(SourceCount(player), 4u);
    ASSERT_EQ(player.audioSources.size(), 3u);
    EXPECT_EQ(player.audioSources[0].first, &At(5));
    EXPECT_EQ(player.audioSources[0].second.Get(), first);
    EXPECT_FALSE(player.IsPlaying(At(0)));  // no longer mapped
    EXPECT_TRUE(player.IsPlaying(At(5)));
}

TEST_F(AudioPlayerTest, SoloAndMuteSilenceEntries) {
    AudioPlayer& player = CreatePlayer();
    EXPECT_FLOAT_EQ(player.GetVolume(At(0)), 0.5f);
    At(0).mute = true;
    EXPECT_EQ(player.GetVolume(At(0)), 0.0f);
    At(0).mute = false;
    At(3).solo = true;
    // Once an entry is solo, each entry that is not solo reads as 0, even entry 2, which shares
    // the event.
    for (std::size_t i = 0; i < data.sounds.size(); ++i) {
        EXPECT_FLOAT_EQ(player.GetVolume(At(i)), i == 3 ? 0.6f : 0.0f) << i;
    }
    player.Play("chime");
    // A silenced entry still starts a voice, at volume 0; it is not skipped.
    EXPECT_EQ(device.voices.begin()->second.volume, 0.0f);
    EXPECT_FLOAT_EQ(device.Last().volume, 0.6f);
}

TEST_F(AudioPlayerTest, ResettingEntryRestartsOtherEventsSequences) {
    AudioPlayer& player = CreatePlayer();
    std::vector<std::string> heard;
    auto play = [&](const char* event) {
        const std::size_t before = device.voices.size();
        player.Play(event);
        for (auto it = device.voices.upper_bound(static_cast<platform::AudioDevice::Voice>(before));
             it != device.voices.end(); ++it) {
            heard.push_back(it->second.clip);
        }
    };
    play("pop");  // pop1 + popExtra
    play("pop");  // pop2 + popExtra (a one-clip sequence wraps)
    play("cycle");  // c1
    play("reset");
    play("pop");  // sequences of other events start again
    play("cycle");  // InOrder is never reset: c2
    EXPECT_EQ(heard,
              (std::vector<std::string>{"pop1", "popExtra", "pop2", "popExtra", "c1", "r", "pop1", "popExtra", "c2"}));
}

TEST_F(AudioPlayerTest, UnloadedClipIsSkippedButTheChoiceAdvances) {
    AudioPlayer& player = CreatePlayer();
    // This entry is not in the catalogue: Play also takes one directly. Its first clip is then
    // replaced by one that is not loaded.
    Sound sound = Entry("x", {"a", "b"});
    sound.audioClips[0] = Clip("a", false);
    player.Play(sound);
    EXPECT_TRUE(device.voices.empty());
    // The silent first call used up clip a, so the sequence now stands at b.
    player.Play(sound);
    EXPECT_EQ(device.Last().clip, "b");
}

TEST_F(AudioPlayerTest, FadeOutStopsAtTheEndAndRestoresTheVolume) {
    AudioPlayer& player = CreatePlayer();
    player.Play("night_falls", true);
    loop.RunFrame();
    // A frame of 0.125 s over 2 s is 1/16. The first step runs inside this call, so the first
    // volume recorded is already (15/16)³ × 0.8, about 0.659.
    player.FadeOut("night_falls", 2.0f);
    // t falls by 1/16 per frame from 1; volume t³ × 0.8. The first step runs at once.
    std::vector<float> volumes{device.Last().volume};
    // The limit of 20 makes a fade that never ends fail the checks below instead of hanging the
    // test.
    for (int frame = 0; frame < 20 && player.IsPlaying(At(1)); ++frame) {
        loop.RunFrame();
        volumes.push_back(device.Last().volume);
    }
    // Must hold before the fixed indices below are read.
    ASSERT_GE(volumes.size(), 17u);
    // The values run from t = 15/16 down to t = 0 at index 15. Index 16 would be t = -1/16, whose
    // cube is negative, so it is checked on its own.
    for (int i = 0; i < 16; ++i) {
        const float t = 1.0f - static_cast<float>(i + 1) / 16.0f;
        EXPECT_NEAR(volumes[static_cast<std::size_t>(i)], t * t * t * 0.8f, 1e-6f) << i;
    }
    EXPECT_EQ(volumes[16], 0.0f);  // t below 0 counts as silence
    EXPECT_FALSE(player.IsPlaying(At(1)));
    EXPECT_EQ(volumes.size(), 18u);  // stopped on the 18th step
    AudioSource* source = player.audioSources[0].second.Get();
    ASSERT_NE(source, nullptr);
    // The source's own volume is back at the entry's level, although the last audible step had
    // brought it to 0.
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
    EXPECT_FALSE(At(1).fadeCoroutine.IsRunning());
}

TEST_F(AudioPlayerTest, FadeInRisesWithACubicEaseOut) {
    AudioPlayer& player = CreatePlayer();
    // The entry is not playing yet, so the fade also starts it. Its first step runs at once too.
    player.FadeIn("night_falls", 1.0f);
    EXPECT_TRUE(player.IsPlaying(At(1)));
    std::vector<float> volumes{device.Last().volume};
    // Eight steps complete the rise; the remaining frames show that the volume then holds and the
    // coroutine ends.
    for (int frame = 0; frame < 12; ++frame) {
        loop.RunFrame();
        volumes.push_back(device.Last().volume);
    }
    // t rises by 1/8 per frame; volume ((t − 1)³ + 1) × 0.8; after t passed 1, exactly 0.8.
    for (int i = 0; i < 8; ++i) {
        // For i = 0, u is -7/8 and the volume is (1 - 343/512) × 0.8, about 0.264. For i = 7, u is
        // 0 and the volume is the full 0.8.
        const float u = static_cast<float>(i + 1) / 8.0f - 1.0f;
        EXPECT_NEAR(volumes[static_cast<std::size_t>(i)], (u * u * u + 1.0f) * 0.8f, 1e-6f) << i;
    }
    EXPECT_FLOAT_EQ(volumes.back(), 0.8f);
    EXPECT_FALSE(At(1).fadeCoroutine.IsRunning());
    EXPECT_TRUE(player.IsPlaying(At(1)));
}

TEST_F(AudioPlayerTest, PlayingAgainCancelsARunningFade) {
    AudioPlayer& player = CreatePlayer();
    player.Play("night_falls", true);
    player.FadeOut("night_falls", 2.0f);
    // With the step made at once, four steps have run and t is 12/16, so the fade is still well
    // under way.
    loop.Run(3);
    player.Play("night_falls", true);
    EXPECT_FALSE(At(1).fadeCoroutine.IsRunning());
    // Longer than the whole fade of 18 steps, so a fade that survived the second Play would have
    // stopped the voice by now.
    loop.Run(30);
    EXPECT_TRUE(player.IsPlaying(At(1)));  // the old fade did not stop it
}

TEST_F(AudioPlayerTest, ABurstOfOneEventIsAShortRollOfAFewVoices) {
    Sound coin = Entry("coin", {"coin1", "coin2", "coin3", "coin4"}, 0.5f, Sound::PlayOrder::InOrder);
    for (auto& clip : coin.audioClips) {
        auto longer = std::make_shared<platform::AudioClip>(*clip);
        longer->samples.assign(11025, 0.1f);  // 0.5 s
        clip = longer;
    }
    coin.maxVoices = 4;
    coin.rollSpacing = 0.1f;
    data.sounds.push_back(coin);
    AudioPlayer& player = CreatePlayer();
    loop.RunFrame();
    // A claim of 34 coins in one frame: the first is heard at once ...
    for (int i = 0; i < 34; ++i) player.Play("coin");
    ASSERT_EQ(device.voices.size(), 1u);
    EXPECT_EQ(device.Last().clip, "coin1");
    // ... and three more follow, one a frame (1/8 s), rising through the clips; no more.
    std::vector<std::string> heard{device.Last().clip};
    for (int frame = 0; frame < 3; ++frame) {
        loop.RunFrame();
        heard.push_back(device.Last().clip);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"coin1", "coin2", "coin3", "coin4"}));
    EXPECT_EQ(device.voices.size(), 4u);
    player.Play("coin");  // all four still sound: not heard
    loop.Run(2);
    EXPECT_EQ(device.voices.size(), 4u);
    // Once the first has ended, a coin is heard again at once.
    loop.Run(2);
    player.Play("coin");
    EXPECT_EQ(device.voices.size(), 5u);
    // Entries without a limit overlap freely, as before.
    for (int i = 0; i < 10; ++i) player.Play("cycle");
    EXPECT_EQ(device.voices.size(), 15u);
}

TEST_F(AudioPlayerTest, WithoutAnyDeviceEverythingIsSilentAndSafe) {
    // Detaches the device that the fixture attached, before the player is created.
    scene.SetAudioDevice(nullptr);
    AudioPlayer& player = CreatePlayer();
    player.Play("chime");
    player.Play("night_falls", true);
    player.FadeOut("night_falls", 0.5f);
    player.FadeIn("pop", 0.5f);
    // At four steps per half second, ten frames let both fades run past their end without a voice
    // behind them.
    loop.Run(10);
    EXPECT_FALSE(player.IsPlaying(At(1)));
    EXPECT_TRUE(device.voices.empty());
}

}  // namespace
}  // namespace quillmere
