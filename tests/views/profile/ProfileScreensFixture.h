#pragma once

// What the tests of the achievements, profile and settings screens share:
// the whole game scene, headless on a 1080 × 1920 screen, with the game's
// own views, resources and sounds, a saved game of the test's choosing, an
// account whose id and sign-in the test sets, and the pointer driven by name.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include <gtest/gtest.h>

#include "audio/AudioCatalogue.h"
#include "audio/FakeAudioDevice.h"
#include "game/BaseView.h"
#include "game/Dialog.h"
#include "game/Game.h"
#include "platform/app/Application.h"
#include "platform/core/Random.h"
#include "platform/core/SettingsStore.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/GameData.h"
#include "resources/GameResources.h"
#include "views/GameScene.h"
#include "views/GameViews.h"

namespace quillmere::viewtest {

class TestAccount final : public AccountHandler {
public:
    std::string id;  // empty: no account, as offline
    bool signedIn = false;

    bool IsSignedIn() const override { return signedIn; }
    std::string currentId() const override { return id; }
    void SyncGameDataToCloud(GameData&) override {}
    void RestoreDataFromServer(const std::string&) override {}
    void LoginWithGoogle() override {}
    void LoginWithApple() override {}
    void SignOut() override {}
    void AskToLoadGameFromCloudIfHigherLevel() override {}
};

class CountingNotifications final : public Notifications {
public:
    int cleared = 0;
    void SetLocalNotifications() override {}
    void ClearLocalNotifications() override { ++cleared; }
};

// A view the screens need on the stack but that these tests do not look into.
class StandInView final : public BaseView {};

class ProfileScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("quillmere-profile-screens-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        SettingsStore::SetShared(std::make_unique<SettingsStore>(folder));
        Random::Shared().InitState(1);
        GameResources::RegisterAll(resources);
        loop.GetScene().SetAudioDevice(&device);
    }
    void TearDown() override {
        loop.GetScene().Clear();
        loop.GetScene().SetAudioDevice(nullptr);
        SettingsStore::SetShared(nullptr);
        std::filesystem::remove_all(folder);
    }

    // Stores `saved` (the saved game's JSON; missing keys keep a new game's
    // values) and starts the game on it: its first frame, then a second for
    // what starts on the first.
    Game& Start(std::string_view saved = R"({"level": 8})") {
        GameData::FromJson(saved).Save();
        GameServices services;
        services.loop = &loop;
        services.resources = &resources;
        services.audioData = &audio;
        services.application = &application;
        services.settings = &SettingsStore::Shared();
        services.views = GameViews();
        // The board is only a place on the stack here, when the game has no board view of its own.
        services.views.try_emplace(View::Level, [](platform::SceneObject& o) -> BaseView& { return o.AddComponent<StandInView>(); });
        services.makeAccount = [this](Game&) {
            auto made = std::make_unique<TestAccount>();
            made->id = accountId;
            made->signedIn = signedIn;
            account = made.get();
            return made;
        };
        services.makeNotifications = [this](Game&) {
            auto made = std::make_unique<CountingNotifications>();
            notifications = made.get();
            return made;
        };
        loop.SetSetup([this, services](platform::Scene& scene) { game = &GameScene::Build(scene, services); });
        loop.RunFrame();
        loop.RunFrame();
        return *game;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // The first active object of that name: in the view on top first, then anywhere.
    platform::SceneObject* Find(std::string_view name) {
        if (BaseView* top = game->views->Get(game->views->topMostView())) {
            if (platform::SceneObject* found = FindActive(top->Object(), name)) return found;
        }
        for (platform::SceneObject* root : loop.GetScene().Roots()) {
            if (platform::SceneObject* found = FindActive(*root, name)) return found;
        }
        return nullptr;
    }
    template <class T>
    T* Find(std::string_view name) {
        platform::SceneObject* found = Find(name);
        return found != nullptr ? found->GetComponent<T>() : nullptr;
    }
    std::string TextOf(std::string_view name) {
        auto* text = Find<platform::UiText>(name);
        return text != nullptr ? text->text : "<no text " + std::string(name) + ">";
    }

    // Presses and releases the pointer on the middle of the active control of
    // that name, as a player's tap; false when there is none.
    bool Click(std::string_view name) {
        auto* rect = Find<platform::RectTransform>(name);
        if (rect == nullptr) return false;
        const glm::vec2 at = rect->ScreenRect().Center();
        backend.PressPointer(at);
        loop.RunFrame();
        backend.ReleasePointer(at);
        loop.RunFrame();
        return true;
    }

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

    std::string Toast() const { return game->dialog != nullptr && game->dialog->IsShown() ? game->dialog->Text() : ""; }

    // The saved game as the store holds it now.
    static GameData Stored() { return GameData::LoadSavedData(); }

    std::filesystem::path folder;
    std::string accountId = "player-42";  // set before Start
    bool signedIn = false;
    platform::HeadlessBackend backend{1.0f / 60.0f, {1080.0f, 1920.0f}};
    platform::FrameLoop loop{backend};
    platform::Resources resources;
    platform::Application application;
    AudioData audio = AudioCatalogue::Create();
    test::FakeAudioDevice device;
    Game* game = nullptr;
    TestAccount* account = nullptr;
    CountingNotifications* notifications = nullptr;

private:
    static platform::SceneObject* FindActive(platform::SceneObject& object, std::string_view name) {
        if (!object.ActiveInHierarchy()) return nullptr;
        if (object.Name() == name) return &object;
        for (platform::SceneObject* child : object.Children()) {
            if (platform::SceneObject* found = FindActive(*child, name)) return found;
        }
        return nullptr;
    }
};

}  // namespace quillmere::viewtest
