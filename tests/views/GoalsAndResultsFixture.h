#pragma once

#include <filesystem>
#include <glm/gtc/quaternion.hpp>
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
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextRenderer.h"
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
        RegisterMissingGoalArt();
    }
    void TearDown() override {
        loop.GetScene().Clear();
        SettingsStore::SetShared(nullptr);
        std::filesystem::remove_all(folder);
    }

    // Builds the scene and runs its first frame; `configure` may change the services first.
    // The menu and the board are plain views here, so that what is tested
    // here does not hang on how those screens look.
    Game& Start(const std::function<void(GameServices&)>& configure = {}) {
        GameServices services;
        services.loop = &loop;
        services.resources = &resources;
        services.views = GameViews();
        for (View plain : {View::Menu, View::Level}) {
            services.views[plain] = [](platform::SceneObject& object) -> BaseView& { return object.AddComponent<BaseView>(); };
        }
        if (configure) configure(services);
        loop.SetSetup([this, services](platform::Scene& scene) { game = &GameScene::Build(scene, services); });
        loop.RunFrame();
        return *game;
    }

    // Plain stand-ins for goal resources the game does not make yet, with the
    // names and parts the goal view looks for.
    void RegisterMissingGoalArt() {
        using platform::Scene;
        using platform::SceneObject;
        auto missing = [this](const std::string& name, platform::Resources::Factory factory) {
            if (!resources.Exists(name)) resources.Register(name, std::move(factory));
        };
        for (int i = 1; i <= 10; ++i) {
            missing("_Eggs/" + std::to_string(i) + "_egg", [](Scene& s, SceneObject* p) -> SceneObject& {
                SceneObject& egg = s.CreateObject("egg", p);
                egg.AddComponent<platform::MeshRenderer>().material.SetColor("_Color", {0.2f, 0.6f, 1.0f, 1.0f});
                egg.localRotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f));
                return egg;
            });
            missing("_Dragons/" + std::to_string(i) + "_dragon", [](Scene& s, SceneObject* p) -> SceneObject& {
                SceneObject& dragon = s.CreateObject("dragon", p);
                auto& animator = dragon.AddComponent<platform::Animator>();
                for (const char* state : {"Idle", "Sleep", "WakeUp", "Smile", "Fly"}) animator.AddState(state);
                animator.Play("Idle");
                return dragon;
            });
        }
        missing("_Eggs/egg_shattered", [](Scene& s, SceneObject* p) -> SceneObject& {
            SceneObject& shell = s.CreateObject("egg_shattered", p);
            for (int i = 0; i < 3; ++i) {
                SceneObject& piece = s.CreateObject("Piece", &shell);
                piece.localPosition = {0.2f * static_cast<float>(i - 1), 0.5f, 0.0f};
                piece.AddComponent<platform::MeshRenderer>();
            }
            return shell;
        });
        missing("_Goal/ProgressBar", [](Scene& s, SceneObject* p) -> SceneObject& {
            SceneObject& bar = s.CreateObject("ProgressBar", p);
            s.CreateObject("HighlightScaler", &bar);
            s.CreateObject("ProgressText", &bar).AddComponent<platform::TextRenderer>();
            return bar;
        });
        missing("_Effects/Shadow", [](Scene& s, SceneObject* p) -> SceneObject& { return s.CreateObject("Shadow", p); });
        missing("_Effects/GoalSparkle", [](Scene& s, SceneObject* p) -> SceneObject& {
            SceneObject& sparkle = s.CreateObject("GoalSparkle", p);
            sparkle.AddComponent<platform::ParticleSystem>();
            return sparkle;
        });
    }
    // The game on the current level, its goals replaced by `goals` and shown afresh.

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
