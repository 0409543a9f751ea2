#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sound/SilentAudioDevice.h"
#include "platform/sound/Synth.h"

namespace quillmere::platform {
namespace {

// These run without sound hardware: SDL's "dummy" driver mixes into nothing
// at the real pace, and an unknown driver name stands for a machine with no
// sound at all.

TEST(SdlAudioDeviceTest, NoSoundOutputFallsBackToSilence) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    Log::Capture capture;
    std::unique_ptr<AudioDevice> device = SdlAudioDevice::Open();
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(device, nullptr);
    EXPECT_NE(dynamic_cast<SilentAudioDevice*>(device.get()), nullptr);
    EXPECT_TRUE(capture.Contains("sound is off"));
    const auto clip = Synth::Render("beep", {{0.0f, 0.1f, 440.0f, 440.0f}});
    const AudioDevice::Voice voice = device->Play(clip, 1.0f, true);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->Stop(voice);
    EXPECT_FALSE(device->IsPlaying(voice));
}

TEST(SdlAudioDeviceTest, MixerPlaysStopsAndLoops) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<AudioDevice> device = SdlAudioDevice::Open();
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(device, nullptr);
    if (dynamic_cast<SdlAudioDevice*>(device.get()) == nullptr) GTEST_SKIP() << "SDL has no dummy audio driver here";

    const auto clip = Synth::Render("tone", {{0.0f, 0.5f, 440.0f, 440.0f}});
    const AudioDevice::Voice looping = device->Play(clip, 0.5f, true);
    const AudioDevice::Voice once = device->Play(clip, 0.5f, false);
    ASSERT_NE(looping, AudioDevice::NO_VOICE);
    ASSERT_NE(once, AudioDevice::NO_VOICE);
    EXPECT_NE(looping, once);
    EXPECT_TRUE(device->IsPlaying(looping));
    device->SetVolume(looping, 0.25f);
    device->Stop(looping);
    EXPECT_FALSE(device->IsPlaying(looping));
    device->SetListenerVolume(0.0f);
    EXPECT_EQ(device->ListenerVolume(), 0.0f);

    // More voices than the first channel allotment: the mixer grows.
    int started = 0;
    for (int i = 0; i < 40; ++i) started += device->Play(clip, 0.1f, true) != AudioDevice::NO_VOICE ? 1 : 0;
    EXPECT_EQ(started, 40);

    // A voice whose channel was reused no longer answers for the new sound.
    device->Stop(once);
    const AudioDevice::Voice reused = device->Play(clip, 0.1f, true);
    EXPECT_NE(reused, AudioDevice::NO_VOICE);
    EXPECT_FALSE(device->IsPlaying(once));
}

}  // namespace
}  // namespace quillmere::platform
