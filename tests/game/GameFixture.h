#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board/LevelData.h"
#include "game/BaseView.h"
#include "game/Game.h"
#include "game/ViewInterfaces.h"
#include "platform/core/AnalyticsService.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/TextAssets.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "progress/GameData.h"
#include "views/GameViews.h"
#include "views/widgets/WidgetKinds.h"

namespace quillmere::gametest {

// A view that writes down what the manager and the controller tell it, as
// "<View>.<operation>(<arguments>)" lines in one shared log.
class RecordingView : public BaseView,
                      public ILevelView,
                      public IGoalsView,
                      public IOpenWithDelay,
                      public IMenuView,
                      public ILevelCompletedView {
public:
    std::vector<std::string>* log = nullptr;
    View self = View::None;

    void Note(const std::string& what) {
        if (log != nullptr) log->push_back(std::string(ViewName(self)) + "." + what);
    }
    void Create() override { Note("Create"); }
    void Visible(bool visible, bool animate) override {
        Note(std::string("Visible(") + (visible ? "true" : "false") + (animate ? ",animate)" : ")"));
    }
    void ViewChanged(View view, bool) override { Note("ViewChanged(" + std::string(ViewName(view)) + ")"); }
    void DataUpdated(const GameData&) override { Note("DataUpdated"); }
    void Step(const Steps& steps) override { Note("Step(" + std::to_string(steps.size()) + ")"); }

    // What the controller asks of the board, the goals, the result screens and the menu.
    void ReloadAssets() override { Note("ReloadAssets"); }
    void ClearAssets() override { Note("ClearAssets"); }
    void AnimateIn() override { Note("AnimateIn"); }
    void AnimateSteps(const Steps& steps) override { Note("AnimateSteps(" + std::to_string(steps.size()) + ")"); }
    void UndoTakenTextAnimation(int count, float) override { Note("UndoText(" + std::to_string(count) + ")"); }
    void AnimateItemsUndoOut(Action done) override {
        Note("UndoOut");
        if (done) done();
    }
    void AnimateItemsUndoIn(Action done) override {
        Note("UndoIn");
        if (done) done();
    }
    void AnimateShuffle(Action done) override {
        Note("AnimateShuffle");
        if (done) done();
    }
    bool IsAnimating() const override { return false; }
    void LoadAssets() override { Note("LoadAssets"); }
    void AnimateEggShake() override { Note("AnimateEggShake"); }
    void Open(float delay) override { Note("Open(" + std::to_string(delay).substr(0, 4) + ")"); }
    bool OpenChestIfThereIsOne() override {
        Note("OpenChestIfThereIsOne");
        return false;
    }
    void AnimateButtonJumping(bool) override { Note("AnimateButtonJumping"); }
    void PressPlay() override { Note("PressPlay"); }
    void Show(int levelNumber, const std::vector<int>&, float) override {
        Note("Show(" + std::to_string(levelNumber) + ")");
    }
};

// A game scene with recording views in place of the screens: the real
// controller and view manager, headless, with a saved game in a fresh folder.
class GameFixture : public ::testing::Test {
protected:
    // The saved game as a test sets it up; the views only read it.
    static GameData& StoredGame(Game& game) { return static_cast<OnlineHost&>(game).Data(); }

    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("quillmere-game-test-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        settings = std::make_unique<SettingsStore>(folder);
        // Loaded views need a resource to copy; an empty object serves.
        for (const char* name : {"_Views/Boosters", "_Views/BoostersUse", "_Views/LevelCompleted", "_Views/LevelFailed",
                                 "_Views/Tutorial", "_Views/LoadingSpinner", "_Views/FlowerFallenAsleep",
                                 "_Views/RateUs", "_Views/TournamentResults", "_Views/TournamentOverwrite"}) {
            resources.Register(name, [](platform::Scene& s, platform::SceneObject* parent) -> platform::SceneObject& {
                return s.CreateObject("Loaded", parent);
            });
        }
    }
    void TearDown() override {
        loop.GetScene().Clear();
        settings.reset();
        std::filesystem::remove_all(folder);
    }

    // Builds the scene with recording views for `views` and runs its first frame.
    Game& Start(std::vector<View> recorded) {
        services.loop = &loop;
        services.resources = &resources;
        services.layouts = &layouts;
        services.assets = &textAssets;
        services.levels = &levelCatalogue;
        services.settings = settings.get();
        services.analytics = &analytics;
        for (View view : recorded) {
            services.views[view] = [this, view](platform::SceneObject& object) -> BaseView& {
                auto& v = object.AddComponent<RecordingView>();
                v.log = &log;
                v.self = view;
                return v;
            };
        }
        // The game's own rows, in its order, with the classes the test gave.
        ViewTable table;
        for (ViewRow row : GameViews()) {
            const ViewRow* given = services.views.Find(row.view);
            if (given == nullptr || !given->make) continue;
            row.make = given->make;
            table.Add(std::move(row));
        }
        services.views = std::move(table);
        loop.SetSetup([this](platform::Scene& scene) {
            scene.CreateObject("Canvas").AddComponent<platform::Canvas>();
            controller = &Game::Create(scene.CreateObject("Game"), services);
        });
        loop.RunFrame();
        return *controller;
    }

    std::filesystem::path folder;
    std::unique_ptr<SettingsStore> settings;  // the saved game's, in `folder`
    LogAnalyticsService analytics;
    platform::HeadlessBackend backend;
    platform::FrameLoop loop{backend};
    platform::Resources resources;
    // The game's own assets folder, its campaign and its layouts.
    const TextAssets textAssets;
    const LevelData levelCatalogue = LevelData::Load(textAssets);
    const platform::Layouts layouts{textAssets, WidgetKinds(), &resources};
    std::vector<std::string> log;
    GameServices services;  // set makers before Start
    Game* controller = nullptr;  // the running game, once Start has run
};

}  // namespace quillmere::gametest
