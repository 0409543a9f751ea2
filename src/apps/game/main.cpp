// quillmere: the game's window. Until the game's screens exist it shows a
// board scene, with --gallery every board resource, or with --ui-gallery the
// interface's texts and buttons.
#include <cstdlib>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "apps/game/BoardScene.h"
#include "apps/game/Gallery.h"
#include "apps/game/UiGallery.h"
#include "audio/AudioCatalogue.h"
#include "audio/AudioPlayer.h"
#include "platform/app/Application.h"
#include "platform/app/DeepLinkChannel.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sound/SilentAudioDevice.h"
#include "resources/GameResources.h"

using namespace quillmere;

int main(int argc, char** argv) {
    CLI::App app{"Quillmere, the swipe puzzle game"};
    bool gallery = false;
    int galleryPage = 1;
    bool uiGallery = false;
    bool headless = false;
    std::string screenshot;
    long frames = 0;
    int width = 540;
    int height = 960;
    app.add_flag("--gallery", gallery, "Show every board resource, labelled and turning; click one to hear it");
    app.add_option("--gallery-page", galleryPage, "The gallery's page to open (the arrow keys turn the pages)")
        ->check(CLI::Range(1, Gallery::PAGE_COUNT));
    app.add_flag("--ui-gallery", uiGallery, "Show the interface: a pop-up, texts, buttons and badges");
    app.add_flag("--headless", headless, "Run without a window, with a fixed frame time of 1/60 s");
    app.add_option("--screenshot", screenshot, "Write the last frame as a PNG file");
    app.add_option("--frames", frames, "Stop after this many frames")->check(CLI::PositiveNumber);
    app.add_option("--width", width, "Window width in pixels")->check(CLI::Range(64, 4096));
    app.add_option("--height", height, "Window height in pixels")->check(CLI::Range(64, 4096));
    std::string link;
    app.add_option("link", link, "A quillmere:// link to open (handed to the running game if there is one)");
    CLI11_PARSE(app, argc, argv);

    platform::Application application;
    if (!link.empty()) {
        if (!platform::Application::IsDeepLink(link)) {
            Log::Error("Not a quillmere:// link: " + link.substr(0, 80));
            return 2;
        }
        application.SetLaunchURL(link);
    }
    // A second windowed start hands its link to the running game and ends.
    std::unique_ptr<platform::DeepLinkChannel> channel;
    if (!headless) {
        channel = std::make_unique<platform::DeepLinkChannel>();
        if (!link.empty() && channel->SendToRunning(link)) {
            Log::Info("Handed the link to the running game.");
            return 0;
        }
        channel->Listen();
    }
    application.OnDeepLinkActivated([](const std::string& url) { Log::Info("Link opened: " + url); });
    application.OnFocusChanged([](bool focus) { Log::Debug(focus ? "Focus gained" : "Focus lost"); });
    if (!application.AbsoluteURL().empty()) application.DeepLinkActivated(application.AbsoluteURL());

    if (!screenshot.empty() && frames == 0) frames = 1;
    if (headless && frames == 0) frames = 60;

    std::unique_ptr<platform::Backend> backend;
    platform::SdlBackend* window = nullptr;
    if (headless && screenshot.empty()) {
        backend = std::make_unique<platform::HeadlessBackend>(1.0f / 60.0f,
                                                              glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    } else {
        // Headless pictures are drawn offscreen by Mesa's software renderer.
        if (headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::SdlBackend::Options options;
        options.width = width;
        options.height = height;
        options.hidden = headless;
        options.fixedFrameTime = headless ? 1.0f / 60.0f : 0.0f;
        auto sdl = platform::SdlBackend::Create(options);
        if (!sdl) {
            Log::Error("Could not open the game's window.");
            return 1;
        }
        window = sdl.get();
        backend = std::move(sdl);
    }

    std::unique_ptr<platform::AudioDevice> audioDevice;
    if (headless) {
        audioDevice = std::make_unique<platform::SilentAudioDevice>();
    } else {
        audioDevice = platform::SdlAudioDevice::Open();
    }

    platform::Resources resources;
    GameResources::RegisterAll(resources);
    AudioData audioData = AudioCatalogue::Create();

    platform::FrameLoop loop(*backend);
    loop.GetScene().SetAudioDevice(audioDevice.get());
    loop.SetSetup([&](platform::Scene& scene) {
        AudioPlayer& player = AudioPlayer::Create(scene.CreateObject("Audio"), audioData, true);
        if (uiGallery) {
            UiGallery::Build(scene);
        } else if (gallery) {
            Gallery::Build(scene, resources, &player, galleryPage);
        } else {
            BoardScene::Build(scene, resources);
        }
    });

    for (long frame = 1; frames == 0 || frame <= frames; ++frame) {
        if (window != nullptr && !screenshot.empty() && frame == frames) window->RequestCapture(screenshot);
        if (!loop.RunFrame()) break;
        if (loop.GetScene().GetInput().FocusChangedThisFrame()) {
            application.FocusChanged(loop.GetScene().GetInput().HasFocus());
        }
        if (channel) {
            for (const std::string& arrived : channel->Poll()) application.DeepLinkActivated(arrived);
        }
    }
    const bool wrote = window == nullptr || screenshot.empty() || window->CaptureWritten();
    loop.GetScene().Clear();
    loop.GetScene().SetAudioDevice(nullptr);
    return wrote ? 0 : 1;
}
