#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "game/Game.h"
#include "platform/core/Random.h"
#include "platform/core/SettingsStore.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "resources/GameResources.h"
#include "views/GameScene.h"
#include "views/GameViews.h"

namespace quillmere::viewtest {

// The whole game scene, headless on a 1080 × 1920 screen (one pixel per
// canvas unit): the real controller, views and resources, a fresh saved game.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("quillmere-views-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        SettingsStore::SetShared(std::make_unique<SettingsStore>(folder));
        Random::Shared().InitState(1);
        GameResources::RegisterAll(resources);
    }
    void TearDown() override {
        loop.GetScene().Clear();
        SettingsStore::SetShared(nullptr);
        std::filesystem::remove_all(folder);
    }

    // Builds the scene with every view and runs its first frame; `configure`
    // may change the services first.
    Game& Start(const std::function<void(GameServices&)>& configure = {}) {
        GameServices services;
        services.loop = &loop;
        services.resources = &resources;
        services.views = GameViews();
        if (configure) configure(services);
        loop.SetSetup([this, services](platform::Scene& scene) { game = &GameScene::Build(scene, services); });
        loop.RunFrame();
        return *game;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // A press and release on a screen point, a frame each.
    void PressAt(glm::vec2 at) {
        backend.PressPointer(at);
        loop.RunFrame();
        backend.ReleasePointer(at);
        loop.RunFrame();
    }
    void Click(const platform::Button& button) {
        PressAt(button.Object().GetComponent<platform::RectTransform>()->ScreenRect().Center());
    }
    // A press on the screen point where a world point shows.
    void Tap(glm::vec3 world) { PressAt(platform::Camera::Main(loop.GetScene())->WorldToScreenPoint(world)); }

    // The toast's text while it shows; empty when it is hidden.
    std::string Toast() {
        platform::SceneObject* message = loop.GetScene().FindRecursive("DisplayMessage");
        if (message == nullptr || !message->ActiveInHierarchy()) return {};
        return message->FindRecursive("DisplayMessageText")->GetComponent<platform::UiText>()->text;
    }

    std::filesystem::path folder;
    platform::HeadlessBackend backend;
    platform::FrameLoop loop{backend};
    platform::Resources resources;
    Game* game = nullptr;
};

}  // namespace quillmere::viewtest
