/*
 * Builds the gallery on a headless backend with a fake audio device, clicks one cell and follows
 * the click to its sound and its pop, then clicks beside the cells to see that nothing plays.
 * Clicks are screen positions, so the cell's place goes through the main camera first.
 */
#include <gtest/gtest.h>

#include "apps/game/Gallery.h"
#include "audio/AudioCatalogue.h"
#include "audio/AudioPlayer.h"
#include "audio/FakeAudioDevice.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/render/Camera.h"
#include "resources/GameResources.h"

namespace quillmere {
namespace {

TEST(GalleryTest, ClickingAnItemPlaysItsSound) {
    test::FakeAudioDevice device;
    platform::Resources resources;
    GameResources::RegisterAll(resources);
    AudioData audio = AudioCatalogue::Create();
    platform::HeadlessBackend backend(1.0f / 60.0f, {540.0f, 960.0f});
    platform::FrameLoop loop(backend);
    platform::Scene& scene = loop.GetScene();
    // The scene is given only the address; `device` is declared before `loop` and so outlives it.
    scene.SetAudioDevice(&device);
    AudioPlayer& player = AudioPlayer::Create(scene.CreateObject("Audio"), audio, true);
    Gallery& gallery = Gallery::Build(scene, resources, &player);
    loop.Run(2);
    ASSERT_EQ(gallery.Cells().size(), GameResources::Names().size() - 1);  // all but the sky
    for (const Gallery::Cell& cell : gallery.Cells()) EXPECT_NE(cell.item, nullptr) << cell.resource;

    // Click on the centre of the bomb's cell.
    const platform::Camera* camera = platform::Camera::Main(scene);
    ASSERT_NE(camera, nullptr);
    const Gallery::Cell* bomb = nullptr;
    for (const Gallery::Cell& cell : gallery.Cells()) {
        if (cell.resource == "_Bomb/Bomb") bomb = &cell;
    }
    ASSERT_NE(bomb, nullptr);
    const glm::vec2 at = camera->WorldToScreenPoint(bomb->holder->Position());
    backend.PressPointer(at);
    loop.RunFrame();
    EXPECT_EQ(gallery.LastSound(), "bomb_explode");
    ASSERT_FALSE(device.voices.empty());
    // rfind at position 0 asks whether the clip's name starts this way; more may follow.
    EXPECT_EQ(device.Last().clip.rfind("bomb_explode", 0), 0u);
    EXPECT_GT(bomb->holder->localScale.x, 1.0f);  // it pops
    backend.ReleasePointer(at);
    // 60 frames of 1/60 s give the pop one second to settle back to 1.
    loop.Run(60);
    EXPECT_FLOAT_EQ(bomb->holder->localScale.x, 1.0f);

    // A click between cells plays nothing.
    const std::size_t voices = device.voices.size();
    backend.PressPointer({2.0f, 2.0f});
    loop.RunFrame();
    // A sound would have added a voice to the device's list.
    EXPECT_EQ(device.voices.size(), voices);
    scene.Clear();
}

}  // namespace
}  // namespace quillmere
