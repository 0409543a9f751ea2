/*
 * Turns the command line's options into one run and gives back its exit code. One-shot jobs and
 * option checks come first, then the store, the online clients and the hand-over to a running
 * game, then the video and audio back ends, and last the frame loop. The loop's setup builds
 * either a gallery or the game, handing it pointers to objects that live in Run. Frames come from
 * a script or from a plain loop, and both end in the same after-frame step. The order of the
 * locals matters: what the scene borrows is declared before the loop, so it outlives it.
 */
#include "apps/game/GameStart.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "apps/game/Gallery.h"
#include "apps/game/Icons.h"
#include "apps/game/ScriptRunner.h"
#include "apps/game/ScriptedBackend.h"
#include "apps/game/UiGallery.h"
#include "audio/AudioCatalogue.h"
#include "audio/AudioPlayer.h"
#include "audio/SoundCheck.h"
#include "board/LevelData.h"
#include "online/Authentication.h"
#include "online/Backend.h"
#include "online/BackendAnalytics.h"
#include "online/CloudAccountHandler.h"
#include "online/DesktopNotifications.h"
#include "online/OnlineSettings.h"
#include "online/TestStore.h"
#include "online/WebApiClients.h"
#include "online/WebRequests.h"
#include "online/WebRequestsPump.h"
#include "platform/app/Application.h"
#include "platform/app/DeepLinkChannel.h"
#include "platform/app/DisplaySettings.h"
#include "platform/core/AnalyticsService.h"
#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TextAssets.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Utf8.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlClipboard.h"
#include "platform/sound/RecordingAudioDevice.h"
#include "platform/sound/SilentAudioDevice.h"
#include "platform/ui/Layout.h"
#include "resources/GameResources.h"
#include "views/GameScene.h"
#include "views/GameViews.h"
#include "views/adverts/HouseAdvert.h"
#include "views/widgets/WidgetKinds.h"

namespace quillmere {
namespace {

// "2026-12-24T10:00:00+01:00" (fractions and "Z" allowed): the instant and its offset.
std::optional<std::pair<TimePoint, std::chrono::minutes>> ParseClock(const std::string& text) {
    // The parser settles whether the text is a time at all; the code below only reads the offset
    // from the last six characters, and relies on that check having passed.
    const std::optional<TimePoint> at = Timestamp::Parse(text);
    if (!at) return std::nullopt;
    std::chrono::minutes offset{0};
    // In "2026-12-24T10:00:00+01:00" the sixth character from the end is the "+", the hours are
    // "01" and the minutes "00", giving 60 minutes. With a closing "Z" that place holds a digit,
    // so the offset stays zero.
    if (text.size() >= 6 && (text[text.size() - 6] == '+' || text[text.size() - 6] == '-')) {
        const int hours = std::atoi(text.substr(text.size() - 5, 2).c_str());
        const int minutes = std::atoi(text.substr(text.size() - 2, 2).c_str());
        offset = std::chrono::minutes(hours * 60 + minutes);
        // The sign is applied to the whole sum, so "-00:30" gives -30 minutes although its hours
        // read as zero.
        if (text[text.size() - 6] == '-') offset = -offset;
    }
    return std::make_pair(*at, offset);
}

// The clients of the back end, for the whole run: sessions and answers
// outlive the scene reloads.
struct OnlineClients {
    // The order of these members is part of the design: each one below is built from those above
    // it, and they are destroyed in reverse, so the requests outlast the session and the back end
    // that hold on to them.
    OnlineSettings settings;
    WebRequests requests;
    Authentication auth;
    Backend backend;
    BackendAnalyticsService analytics{backend};  // the run's analytics while online

    // Members are initialised in the order they are declared, so `settings` is filled before
    // `auth` reads the server from it. `given` has been moved from by then and must not be read
    // here.
    OnlineClients(OnlineSettings given, const std::filesystem::path& folder)
        : settings(std::move(given)), auth(requests, settings.server, folder), backend(requests, auth) {
        Log::Info("Playing online with " + settings.server);
    }

    // Called from the scene's setup, so it may run again for a new scene while the clients stay
    // the same. The factories below capture `this`, so this object must keep its address; Run
    // holds it by unique_ptr.
    void Wire(platform::Scene& scene, GameServices& services) {
        scene.CreateObject("Online").AddComponent<WebRequestsPump>(requests);
        CloudAccountHandler::Providers providers{settings.google, settings.apple, &platform::Application::OpenURL};
        // The providers are captured by value because the local goes when Wire returns, while the
        // factory is called later.
        services.makeAccount = [this, providers](Game& game) {
            return std::make_unique<CloudAccountHandler>(game, backend, providers);
        };
        services.makeTournamentLoader = [this](Game&) { return std::make_unique<WebTournamentLoader>(backend); };
        services.makeWebApi = [this](Game&) { return std::make_unique<WebApiClient>(backend); };
        services.makeInAppPurchases = [this](Game& game) {
            TestStoreInAppPurchases::Hooks hooks;
            hooks.confirm = [&game](const InAppPurchaseData& product, const std::string& price,
                                    std::function<void(bool)> answer) {
                // The question is put by the shop's view, if it can ask it. Without such a view
                // the answer is no at once, so the purchase still gets its reply and nothing is
                // bought unasked.
                if (auto* screen = game.ViewAs<ITestStoreConfirmation>(View::Shop)) {
                    screen->ConfirmTestPurchase(product, price, std::move(answer));
                } else {
                    answer(false);
                }
            };
            hooks.syncToCloud = [&game]() { game.SyncDataToCloud(false); };
            return std::make_unique<TestStoreInAppPurchases>(game, backend, std::move(hooks));
        };
    }
};

}  // namespace

// The exit codes: 0 for success, 1 for work that failed (no window, no picture, no recording), 2
// for an option that can't be used. A script run returns the runner's own code.
int GameStart::Run(const Options& options, std::ostream& out, std::ostream& err) {
    // This and the sound check return before the store is opened or a window made, so they leave
    // the saved game alone.
    if (!options.icons.empty()) return Icons::Write(options.icons, err);
    if (!options.soundCheck.empty()) {
        const AudioData audio = AudioCatalogue::Create();
        return SoundCheck::Run(audio, options.soundCheck, out, err) ? 0 : 1;
    }
    if (!options.recordAudio.empty() && !options.headless) {
        err << "quillmere: --record-audio records a --headless run\n";
        return 2;
    }
    platform::Application application;
    if (!options.link.empty()) {
        if (!platform::Application::IsDeepLink(options.link)) {
            // The refused text is cut to 80 characters and its control characters are escaped, so
            // a garbled argument can't upset the terminal.
            err << "quillmere: not a quillmere:// link: " << EscapeControls(options.link.substr(0, 80)) << '\n';
            return 2;
        }
        application.SetLaunchURL(options.link);
    }
    // Read and parsed before the store and the window exist, so a mistake in the script ends the
    // run with nothing changed.
    std::optional<Script> script;
    if (!options.script.empty()) {
        std::string why;
        const std::optional<std::string> text = ReadTextFile(options.script, &why);
        if (!text) {
            err << "quillmere: cannot read the script " << options.script << ": " << why << '\n';
            return 2;
        }
        script = Script::Parse(*text, &why);
        if (!script) {
            err << "quillmere: " << options.script << ": " << why << '\n';
            return 2;
        }
    }
    // Empty without --clock, and the after-frame step tests for that. It is declared out here, not
    // in the block below, so that it lasts until Run returns and can be advanced frame by frame.
    std::optional<Clock::Override> clock;
    if (!options.clock.empty()) {
        const auto start = ParseClock(options.clock);
        if (!start) {
            err << "quillmere: --clock needs a time such as 2026-12-24T10:00:00+01:00, not " << options.clock << '\n';
            return 2;
        }
        clock.emplace(start->first, start->second);
    }
    // The run's one store, in the folder chosen with --data-dir or else the player's data folder.
    SettingsStore store(options.dataDir.empty() ? SettingsStore::DefaultFolder()
                                                : std::filesystem::path(options.dataDir));
    // Seeded before the scene is built, so the same seed gives the game the same draws from the
    // start.
    if (options.seed) Random::Shared().InitState(*options.seed);
    platform::DisplaySettings display = platform::DisplaySettings::Load(store);

    const std::filesystem::path dataFolder = store.folder();
    OnlineSettings onlineSettings = OnlineSettings::Load(dataFolder);
    // Three cases: without --server the saved address stands, an empty one is saved and means
    // playing offline, and any other must pass the check first. The choice is saved, so later runs
    // keep it.
    if (options.server) {
        std::string why;
        if (!options.server->empty() && !OnlineSettings::IsServerURL(*options.server, &why)) {
            err << "quillmere: --server " << options.server->substr(0, 80) << ": " << why << '\n';
            return 2;
        }
        onlineSettings.server = *options.server;
        onlineSettings.Save(dataFolder);
    }
    // Declared before the frame loop, so the scene goes before the clients it uses.
    std::unique_ptr<OnlineClients> online;
    // The settings are moved away here; don't read `onlineSettings` below this line.
    if (!onlineSettings.server.empty()) online = std::make_unique<OnlineClients>(std::move(onlineSettings), dataFolder);
    // Offline, the named events go to the log and the counter batches wait in the store.
    LogAnalyticsService offlineAnalytics;
    // The cast gives both arms of the conditional one type, as the two services share only their
    // base.
    AnalyticsService& analytics = online ? static_cast<AnalyticsService&>(online->analytics) : offlineAnalytics;

    // One game per saved game: a second windowed start hands its link (or
    // only a wish to be seen) to the running game and ends.
    std::unique_ptr<platform::DeepLinkChannel> channel;
    if (!options.headless) {
        channel = std::make_unique<platform::DeepLinkChannel>(
            platform::DeepLinkChannel::PathFor(store.folder().string(), SettingsStore::DefaultFolder().string()));
        // Without a link the bare scheme is sent, which the receiving game takes as a wish to be
        // seen. This happens before any window opens, so a second start ends without a flicker.
        if (channel->SendToRunning(options.link.empty() ? std::string(platform::Application::SCHEME) : options.link)) {
            Log::Info("Handed over to the game that is running already.");
            return 0;
        }
    }

    // Zero means no limit. The order of the next two lines counts: a headless screenshot without
    // --frames gets 1 frame, not 60, while a plain headless run gets 60, one second at 1/60 each.
    long frames = options.frames;
    if (!options.screenshot.empty() && frames == 0) frames = 1;
    if (options.headless && !script && frames == 0) frames = 60;
    const bool pictures = !options.screenshot.empty() || (script && script->TakesPictures());

    std::unique_ptr<platform::Backend> inner;
    platform::SdlBackend* window = nullptr;
    platform::SdlClipboard clipboard;
    // Headless runs are the same every time; a window opens as it was left.
    const platform::DisplaySettings defaults;
    // Width and height are chosen separately: --width 800 alone gives 800 by the saved height in a
    // window, or by the default height when headless.
    const int width = options.width.value_or(options.headless ? defaults.windowWidth : display.windowWidth);
    const int height = options.height.value_or(options.headless ? defaults.windowHeight : display.windowHeight);
    const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
    if (options.headless && !pictures) {
        inner = std::make_unique<platform::HeadlessBackend>(1.0f / 60.0f, size);
    } else {
        // Headless pictures are drawn offscreen by Mesa's software renderer.
        if (options.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::SdlBackend::Options windowOptions;
        windowOptions.width = width;
        windowOptions.height = height;
        // One given dimension is enough to leave out the saved position and fullscreen state,
        // since they belong to the saved size.
        if (!options.headless && !options.width && !options.height) {
            windowOptions.x = display.windowX;
            windowOptions.y = display.windowY;
            windowOptions.fullscreen = display.fullscreen;
        }
        windowOptions.hidden = options.headless;
        // The same step as the picture-less headless back end, so a headless run keeps its timing
        // whether or not it takes pictures.
        windowOptions.fixedFrameTime = options.headless ? 1.0f / 60.0f : 0.0f;
        auto sdl = platform::SdlBackend::Create(windowOptions);
        if (!sdl) return 1;  // the back end said why, in one line
        // A plain pointer is kept before ownership moves to `inner`. It is null when nothing is
        // drawn, and the code below tests it for that.
        window = sdl.get();
        inner = std::move(sdl);
        // A headless run keeps its copies to itself, off the desktop's clipboard.
        if (!options.headless) application.SetClipboard(&clipboard);
    }
    // Only a game that has its window takes the link socket.
    if (channel) channel->Listen();
    ScriptedBackend scripted(*inner);
    // False only for a headless script, where nobody watches the frames in between.
    scripted.SetRenderEveryFrame(!script || !options.headless);
    platform::Backend& backend = script ? static_cast<platform::Backend&>(scripted) : *inner;

    std::unique_ptr<platform::AudioDevice> audioDevice;
    platform::RecordingAudioDevice* recording = nullptr;
    if (!options.recordAudio.empty()) {
        auto recorder = std::make_unique<platform::RecordingAudioDevice>();
        // Kept beside the owning pointer because the after-frame step and the final save need the
        // recorder's own type. It is valid as long as `audioDevice` is.
        recording = recorder.get();
        audioDevice = std::move(recorder);
    } else if (options.headless) {
        audioDevice = std::make_unique<platform::SilentAudioDevice>();
    } else {
        audioDevice = platform::SdlAudioDevice::Open();
    }

    platform::Resources resources;
    GameResources::RegisterAll(resources);
    AudioData audioData = AudioCatalogue::Create();
    // The assets folder, the campaign and the layouts, read once for the run.
    const TextAssets assets;
    const LevelData levels = LevelData::Load(assets);
    const platform::Layouts layouts(assets, WidgetKinds(), &resources);

    // Declared after the resources, levels, layouts, store and audio device, so it is destroyed
    // before them, along with the scene that points into them.
    platform::FrameLoop loop(backend);
    loop.GetScene().SetAudioDevice(audioDevice.get());
    // The option can only switch reduced motion on; it can't override a saved setting that is on.
    loop.GetScene().GetInput().SetReducedMotion(options.reducedMotion || display.reducedMotion);
    // The text size is a percentage: 125 becomes a scale of 1.25.
    loop.GetScene().GetInput().SetTextScale(static_cast<float>(options.textSize.value_or(display.textSize)) / 100.0f);
    // The loop keeps this function and it captures by reference, so whatever it uses must be a
    // local of Run declared above the loop, not something from an inner block.
    loop.SetSetup([&](platform::Scene& scene) {
        if (options.uiGallery) {
            AudioPlayer::Create(scene.CreateObject("Audio"), audioData, true);
            UiGallery::Build(scene);
            return;
        }
        // Both galleries return before any services are made, so these runs have no Game in the
        // scene, and the save at the end has to allow for that.
        if (options.gallery) {
            AudioPlayer& player = AudioPlayer::Create(scene.CreateObject("Audio"), audioData, true);
            Gallery::Build(scene, resources, &player, options.galleryPage);
            return;
        }
        // Made afresh for each build and moved into the scene. The pointers set below are
        // borrowed; their objects stay Run's.
        GameServices services;
        services.loop = &loop;
        services.resources = &resources;
        services.layouts = &layouts;
        services.assets = &assets;
        services.levels = &levels;
        services.application = &application;
        services.audioData = &audioData;
        services.settings = &store;
        services.analytics = &analytics;
        services.views = GameViews();
        services.debugMenu = options.debugMenu;
        if (online) online->Wire(scene, services);
        // The desktop's rewarded adverts are our own, online or not.
        services.makeRewardedAds = [](Game& game) { return std::make_unique<HouseAdvertService>(game); };
        // A desktop notification from a headless run would reach no one.
        if (!options.headless) {
            services.makeNotifications = [](Game& game) {
                auto notifications = std::make_unique<DesktopNotifications>(game, std::make_unique<LibnotifySink>());
                // The routine starts before the pointer is handed back. That works because moving
                // a unique_ptr leaves the object itself where it is.
                game.StartRoutine(notifications->Deliveries());
                return notifications;
            };
        }
        GameScene::Build(scene, std::move(services));
    });
    // After every frame, played or scripted: the fake clock, focus changes,
    // and links handed over by later starts.
    auto afterFrame = [&](float seconds) {
        if (recording != nullptr) recording->Advance(seconds);
        // The frame's length goes through double seconds into whole ticks; a fraction of a tick is
        // dropped.
        if (clock) clock->Advance(std::chrono::duration_cast<Ticks>(std::chrono::duration<double>(seconds)));
        if (loop.GetScene().GetInput().FocusChangedThisFrame()) {
            application.FocusChanged(loop.GetScene().GetInput().HasFocus());
        }
        // Headless runs have no channel and end here, so anything meant for them too must go above
        // this line.
        if (!channel) return;
        for (const std::string& arrived : channel->Poll()) {
            if (window != nullptr) window->Raise();
            // The bare scheme has done its work once the window is raised; only a real link goes
            // on to the game.
            if (arrived != platform::Application::SCHEME) application.DeepLinkActivated(arrived);
        }
    };

    int result = 0;
    if (script) {
        ScriptRunner::Hooks hooks;
        // Without a window these hooks stay empty. A script that takes pictures has a window,
        // since that was part of the choice of back end.
        if (window != nullptr) {
            hooks.requestCapture = [window](const std::string& path) { window->RequestCapture(path); };
            hooks.captureWritten = [window]() { return window->CaptureWritten(); };
        }
        hooks.afterFrame = afterFrame;
        if (clock) {
            hooks.advanceClock = [&clock](double seconds) {
                clock->Advance(std::chrono::duration_cast<Ticks>(std::chrono::duration<double>(seconds)));
            };
        }
        ScriptRunner runner(*script, loop, scripted, application, hooks);
        result = runner.Run(err);
    } else {
        // Counted from 1, so `frame == frames` is the last frame of a limited run. The picture is
        // asked for before that frame runs, so that it is the one captured.
        for (long frame = 1; frames == 0 || frame <= frames; ++frame) {
            if (window != nullptr && !options.screenshot.empty() && frame == frames) {
                window->RequestCapture(options.screenshot);
            }
            // A false result ends the run, and the after-frame step is skipped for that call.
            if (!loop.RunFrame()) break;
            afterFrame(loop.GetScene().GetTime().frameTime);
        }
        if (window != nullptr && !options.screenshot.empty() && !window->CaptureWritten()) result = 1;
    }
    // Closing the game keeps what it holds (every change is saved as it happens; this is the last word).
    if (Game* game = loop.GetScene().FindComponent<Game>()) game->data.Save(*game->services.settings);
    if (window != nullptr && !options.headless) {
        // Read again: only the window's part is this run's to change.
        display = platform::DisplaySettings::Load(store);
        const platform::SdlBackend::Placement placement = window->CurrentPlacement();
        display.windowWidth = placement.width;
        display.windowHeight = placement.height;
        display.windowX = placement.x;
        display.windowY = placement.y;
        display.fullscreen = placement.fullscreen;
        display.Save(store);
    }
    // Cleared by hand while everything the scene borrows is still alive; only then is the audio
    // device taken away from it.
    loop.GetScene().Clear();
    loop.GetScene().SetAudioDevice(nullptr);
    if (recording != nullptr) {
        std::string why;
        if (!recording->Save(options.recordAudio, &why)) {
            err << "quillmere: --record-audio: " << why << '\n';
            // An earlier failure keeps its code; the recording's 1 replaces only a success.
            if (result == 0) result = 1;
        }
    }
    return result;
}

}  // namespace quillmere
