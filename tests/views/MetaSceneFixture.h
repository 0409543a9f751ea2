#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>

#include <gtest/gtest.h>

#include "audio/AudioCatalogue.h"
#include "audio/FakeAudioDevice.h"
#include "game/BaseView.h"
#include "game/Game.h"
#include "platform/core/Clock.h"
#include "platform/core/SettingsStore.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "resources/GameResources.h"
#include "views/GameScene.h"
#include "views/GameViews.h"

namespace quillmere::viewtest {

// The real game scene, headless on a 1080 × 1920 screen, with the game's
// views, resources and sounds, a saved game in a fresh folder and the clock
// stopped at 10:00 UTC (it moves only when a test moves it). `Start` runs
// the first frame of the game the test prepared.
class MetaSceneFixture : public ::testing::Test {
protected:
    static constexpr const char* NOW = "2026-12-24T10:00:00.0000000+00:00";

    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("quillmere-meta-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        SettingsStore::SetShared(std::make_unique<SettingsStore>(folder));
        clock.emplace(*Timestamp::Parse(NOW));
        GameResources::RegisterAll(resources);
        loop.GetScene().SetAudioDevice(&device);
    }
    void TearDown() override {
        loop.GetScene().Clear();
        loop.GetScene().SetAudioDevice(nullptr);
        SettingsStore::SetShared(nullptr);
        clock.reset();
        std::filesystem::remove_all(folder);
    }

    // The saved game the next Start loads: a new game as `change` leaves it.
    void Prepare(const std::function<void(GameData&)>& change) {
        GameData data = GameData::LoadSavedData();
        change(data);
        data.Save();
    }
    // A game at `level` with the menu on top (no level in play) and `awake` flowers.
    void PrepareMenu(int level, int awake) {
        Prepare([level, awake](GameData& data) {
            data.level = level;
            data.currentLevel.started = false;
            data.flowersAwake = awake;
            if (awake < GameData::MAX_FLOWERS) data.SetNextFlowerGeneratedTime(Clock::Now() + std::chrono::minutes(20));
        });
    }

    Game& Start() {
        GameServices services;
        services.loop = &loop;
        services.resources = &resources;
        services.audioData = &audio;
        services.views = GameViews();
        services.makeRewardedAds = makeRewardedAds;
        for (const auto& [view, make] : extraViews) {
            if (make) {
                services.views[view] = make;
            } else {
                services.views.erase(view);
            }
        }
        loop.SetSetup([this, services](platform::Scene& scene) { game = &GameScene::Build(scene, services); });
        loop.RunFrame();
        return *game;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    void AdvanceClock(std::chrono::seconds by) { clock->Advance(std::chrono::duration_cast<Ticks>(by)); }

    // A press and release at a screen point (pixels from the bottom-left).
    void Tap(glm::vec2 at) {
        backend.PressPointer(at);
        loop.RunFrame();
        backend.ReleasePointer(at);
        loop.RunFrame();
    }
    // A tap on a 3D object where its collider shows.
    void TapObject(const platform::SceneObject& object) {
        glm::vec3 centre = object.Position();
        if (const auto* box = object.GetComponent<platform::BoxCollider>()) centre = object.TransformPoint(box->center);
        Tap(platform::Camera::Main(loop.GetScene())->WorldToScreenPoint(centre));
    }
    // A click on an interface control, at its middle.
    void Click(const platform::Button& button) {
        Tap(button.Object().GetComponent<platform::RectTransform>()->ScreenRect().Center());
    }

    // How often an audio event has played so far (numbered variants count as the event).
    int Played(std::string_view event) const {
        int count = 0;
        for (const auto& [voice, state] : device.voices) {
            const std::size_t cut = state.clip.find_last_of('_');
            const bool numbered = cut != std::string::npos && cut + 1 < state.clip.size() &&
                                  state.clip.find_first_not_of("0123456789", cut + 1) == std::string::npos;
            if ((numbered ? std::string_view(state.clip).substr(0, cut) : std::string_view(state.clip)) == event) ++count;
        }
        return count;
    }

    std::filesystem::path folder;
    std::optional<Clock::Override> clock;
    platform::HeadlessBackend backend{1.0f / 60.0f, {1080.0f, 1920.0f}};
    platform::FrameLoop loop{backend};
    platform::Resources resources;
    AudioData audio = AudioCatalogue::Create();
    test::FakeAudioDevice device;
    Game* game = nullptr;
    std::function<std::unique_ptr<RewardedAdService>(Game&)> makeRewardedAds;  // offline when unset
    // Views a test sets before Start: a stand-in replaces the game's own view;
    // an empty one builds the game without that view.
    ViewClasses extraViews;
};

}  // namespace quillmere::viewtest
