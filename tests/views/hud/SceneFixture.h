#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include <gtest/gtest.h>

#include "audio/AudioCatalogue.h"
#include "audio/FakeAudioDevice.h"
#include "game/BaseView.h"
#include "game/Game.h"
#include "platform/core/SettingsStore.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "resources/GameResources.h"
#include "views/GameScene.h"
#include "views/GameViews.h"

namespace quillmere::viewtest {

// The board's place on the view stack, for a game built without the board view.
class BoardStandIn final : public BaseView {};

// The real game scene, headless on a 1080 × 1920 screen, with the game's own
// views, resources and sounds, and a saved game in a fresh folder. `Start`
// runs its first frame: a new game opens level 1 on the board.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("quillmere-views-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        SettingsStore::SetShared(std::make_unique<SettingsStore>(folder));
        GameResources::RegisterAll(resources);
        loop.GetScene().SetAudioDevice(&device);
    }
    void TearDown() override {
        loop.GetScene().Clear();
        loop.GetScene().SetAudioDevice(nullptr);
        SettingsStore::SetShared(nullptr);
        std::filesystem::remove_all(folder);
    }

    Game& Start() {
        GameServices services;
        services.loop = &loop;
        services.resources = &resources;
        services.audioData = &audio;
        services.views = GameViews();
        for (const auto& [view, make] : extraViews) {
            if (make) {
                services.views.insert_or_assign(view, make);
            } else {
                services.views.erase(view);
            }
        }
        services.views.try_emplace(View::Level, [](platform::SceneObject& object) -> BaseView& {
            return object.AddComponent<BoardStandIn>();
        });
        loop.SetSetup([this, services](platform::Scene& scene) { game = &GameScene::Build(scene, services); });
        loop.RunFrame();
        return *game;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // How often an audio event has played so far.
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

    platform::SceneObject* Find(std::string_view name) { return loop.GetScene().FindRecursive(name); }

    std::filesystem::path folder;
    ViewClasses extraViews;  // stand-ins a test puts in place of views before Start (none: the view is left out)
    platform::HeadlessBackend backend{1.0f / 60.0f, {1080.0f, 1920.0f}};
    platform::FrameLoop loop{backend};
    platform::Resources resources;
    AudioData audio = AudioCatalogue::Create();
    test::FakeAudioDevice device;
    Game* game = nullptr;
};

}  // namespace quillmere::viewtest
