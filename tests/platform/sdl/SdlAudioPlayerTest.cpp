/*
 * Plays the catalogue's events through the player on a real SDL mixer, then checks that a looping
 * sound keeps playing until its fade has finished.
 */
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "audio/AudioCatalogue.h"
#include "audio/AudioPlayer.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/sdl/SdlAudioDevice.h"

namespace quillmere {
namespace {

// The catalogue and the player over the real mixer (SDL's "dummy" output).
TEST(SdlAudioPlayerTest, CatalogueEventsPlayLoopAndFadeOnTheMixer) {
    // Set only around Open, so the driver choice doesn't carry over into other tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<platform::AudioDevice> device = platform::SdlAudioDevice::Open();
    unsetenv("SDL_AUDIODRIVER");
    if (dynamic_cast<platform::SdlAudioDevice*>(device.get()) == nullptr) GTEST_SKIP() << "no dummy audio driver";
    AudioData data = AudioCatalogue::Create();
    {
        platform::HeadlessBackend backend(0.125f);
        platform::FrameLoop loop(backend);
        platform::Scene& scene = loop.GetScene();
        // The scene gets a raw pointer; the device is owned outside this block and so outlives the
        // loop and its scene.
        scene.SetAudioDevice(device.get());
        AudioPlayer& player = AudioPlayer::Create(scene.CreateObject("Audio"), data, true);

        for (const std::string& event : AudioCatalogue::EventNames()) player.Play(event);  // every one-shot
        player.Play("night_falls", true);
        Sound* night = data.FindSounds("night_falls").front();
        EXPECT_TRUE(player.IsPlaying(*night));
        loop.Run(4);
        EXPECT_TRUE(player.IsPlaying(*night));  // it loops
        player.FadeOut("night_falls", 0.5f);
        // At 0.125 s a frame, eight frames make one second, twice the length of the fade.
        loop.Run(8);
        EXPECT_FALSE(player.IsPlaying(*night));
        // Cleared while the device is still attached, so the components are torn down before it is
        // taken away.
        scene.Clear();
        scene.SetAudioDevice(nullptr);
    }
}

}  // namespace
}  // namespace quillmere
