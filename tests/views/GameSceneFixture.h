#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "audio/AudioCatalogue.h"
#include "audio/AudioData.h"
#include "audio/FakeAudioDevice.h"
#include "board/LevelData.h"
#include "game/BaseView.h"
#include "game/Dialog.h"
#include "game/Game.h"
#include "platform/core/Random.h"
#include "platform/core/AnalyticsService.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/TextAssets.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "resources/GameResources.h"
#include "views/GameScene.h"
#include "views/GameViews.h"
#include "views/widgets/WidgetKinds.h"

namespace quillmere::viewtest {

// The whole game scene, headless at 60 frames a second on a 1080 × 1920
// screen (one pixel per canvas unit), with the game's own views, resources
// and sound catalogue, a recording sound device and a saved game in a fresh
// data folder. `Start` builds the scene and runs its first frame.
class GameSceneFixture : public ::testing::Test {
protected:
    // The saved game as a test sets it up; the views only read it.
    static GameData& StoredGame(Game& game) { return static_cast<OnlineHost&>(game).Data(); }

    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() / ("quillmere-views-test-" + std::to_string(::getpid()) + "-" +
                                                           test.test_suite_name() + "-" + test.name());
        std::filesystem::remove_all(folder);
        settings = std::make_unique<SettingsStore>(folder);
        Random::Shared().InitState(1);
        GameResources::RegisterAll(resources);
        loop.GetScene().SetAudioDevice(&device);
    }
    void TearDown() override {
        loop.GetScene().Clear();
        loop.GetScene().SetAudioDevice(nullptr);
        settings.reset();
        std::filesystem::remove_all(folder);
    }

    // Builds the scene with the game's views, `extraViews` put over them, and
    // runs its first frame (a new game opens level 1 on the board);
    // `configure` may change the services first.
    Game& Start(const std::function<void(GameServices&)>& configure = {}) {
        GameServices services;
        services.loop = &loop;
        services.resources = &resources;
        services.layouts = &layouts;
        services.assets = &textAssets;
        services.levels = &levelCatalogue;
        services.audioData = &audio;
        services.settings = settings.get();
        services.analytics = &analytics;
        services.views = GameViews();
        for (const auto& [view, make] : extraViews) {
            if (make) {
                services.views[view] = make;
            } else {
                services.views.Remove(view);
            }
        }
        if (configure) configure(services);
        loop.SetSetup([this, services](platform::Scene& scene) { game = &GameScene::Build(scene, services); });
        loop.RunFrame();
        return *game;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Where a world point shows on the screen.
    glm::vec2 ScreenOf(glm::vec3 world) { return platform::Camera::Main(loop.GetScene())->WorldToScreenPoint(world); }

    // A press and a release at a screen point, a frame each.
    void PressAt(glm::vec2 at) {
        backend.PressPointer(at);
        loop.RunFrame();
        backend.ReleasePointer(at);
        loop.RunFrame();
    }
    // A press on the screen point where a world point shows.
    void Tap(glm::vec3 world) { PressAt(ScreenOf(world)); }
    // A press on the middle of the button.
    void Click(const platform::Button& button) { PressOnMiddle(button.Object()); }
    // A press on the middle of the active button or text field of that name
    // (see FindActive); false when there is none.
    bool Click(std::string_view name) {
        platform::SceneObject* control = FindActive(name);
        if (control == nullptr || (control->GetComponent<platform::Button>() == nullptr &&
                                   control->GetComponent<platform::InputField>() == nullptr)) {
            return false;
        }
        PressOnMiddle(*control);
        return true;
    }

    // The first active object of that name: in the shown views from the top
    // of the stack down first, then anywhere in the scene.
    platform::SceneObject* FindActive(std::string_view name) {
        if (game != nullptr) {
            const std::vector<View>& shown = game->views->visibleViews();
            for (auto view = shown.rbegin(); view != shown.rend(); ++view) {
                BaseView* component = game->views->Get(*view);
                platform::SceneObject* found =
                    component != nullptr ? FindActiveBelow(component->Object(), name) : nullptr;
                if (found != nullptr) return found;
            }
        }
        for (platform::SceneObject* root : loop.GetScene().Roots()) {
            if (platform::SceneObject* found = FindActiveBelow(*root, name)) return found;
        }
        return nullptr;
    }
    template <class T>
    T* FindActive(std::string_view name) {
        platform::SceneObject* found = FindActive(name);
        return found != nullptr ? found->GetComponent<T>() : nullptr;
    }
    // The text of the active object of that name.
    std::string TextOf(std::string_view name) {
        auto* text = FindActive<platform::UiText>(name);
        return text != nullptr ? text->text : "<no text " + std::string(name) + ">";
    }

    // How often an audio event has played so far.
    int Played(std::string_view event) const {
        int count = 0;
        for (const auto& [voice, state] : device.voices) count += EventOf(state.clip) == event ? 1 : 0;
        return count;
    }
    // The audio events played since the last call, in order.
    std::vector<std::string> Played() {
        std::vector<std::string> events;
        for (auto it = device.voices.upper_bound(heard_); it != device.voices.end(); ++it) {
            events.push_back(EventOf(it->second.clip));
            heard_ = it->first;
        }
        return events;
    }

    // The saved game as the store holds it (as the next start would load it).
    GameData Stored() { return GameData::LoadSavedData(*settings, levelCatalogue, analytics); }

    // The toast's text while it shows; empty when it is hidden.
    std::string Toast() const { return game->dialog != nullptr && game->dialog->IsShown() ? game->dialog->Text() : ""; }

    std::filesystem::path folder;
    std::unique_ptr<SettingsStore> settings;  // the saved game's, in `folder`
    LogAnalyticsService analytics;
    std::map<View, ViewMaker>
        extraViews;  // set before Start: stand-ins in place of the game's views (a null entry leaves the view out)
    platform::HeadlessBackend backend{FRAME, {1080.0f, 1920.0f}};
    platform::FrameLoop loop{backend};
    platform::Resources resources;
    // The game's own assets folder, its campaign and its layouts.
    const TextAssets textAssets;
    const LevelData levelCatalogue = LevelData::Load(textAssets);
    const platform::Layouts layouts{textAssets, WidgetKinds(), &resources};
    // Without the catalogue's voice limits: every event asked for reaches the
    // device, so the tests see the screens' play rules (the limits are the
    // player's own, tested with it).
    AudioData audio = [] {
        AudioData all = AudioCatalogue::Create();
        for (Sound& sound : all.sounds) sound.maxVoices = 0;
        return all;
    }();
    test::FakeAudioDevice device;
    Game* game = nullptr;

private:
    void PressOnMiddle(const platform::SceneObject& control) {
        PressAt(control.GetComponent<platform::RectTransform>()->ScreenRect().Center());
    }
    static platform::SceneObject* FindActiveBelow(platform::SceneObject& object, std::string_view name) {
        if (!object.ActiveInHierarchy()) return nullptr;
        if (object.Name() == name) return &object;
        for (platform::SceneObject* child : object.Children()) {
            if (platform::SceneObject* found = FindActiveBelow(*child, name)) return found;
        }
        return nullptr;
    }

    // The catalogue's event of a clip; a clip from elsewhere by its own name.
    std::string EventOf(const std::string& clip) const {
        for (const Sound& sound : audio.sounds) {
            for (const auto& candidate : sound.audioClips) {
                if (candidate != nullptr && candidate->name == clip) return sound.audioEvent;
            }
        }
        return clip;
    }

    platform::AudioDevice::Voice heard_ = platform::AudioDevice::NO_VOICE;  // the last voice Played() told of
};

}  // namespace quillmere::viewtest
