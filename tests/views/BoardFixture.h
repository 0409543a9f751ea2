#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "audio/AudioCatalogue.h"
#include "audio/AudioData.h"
#include "board/Level.h"
#include "game/Game.h"
#include "platform/core/Random.h"
#include "platform/core/SettingsStore.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/sound/AudioDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "resources/GameResources.h"
#include "views/GameScene.h"
#include "views/GameViews.h"
#include "views/board/LevelView.h"

namespace quillmere::viewstest {

// A sound device that writes down the audio event of every clip it is asked
// to play, in order.
class RecordingAudioDevice final : public platform::AudioDevice {
public:
    explicit RecordingAudioDevice(const AudioData& catalogue) {
        for (const Sound& sound : catalogue.sounds) {
            for (const auto& clip : sound.audioClips) events_[clip.get()] = sound.audioEvent;
        }
    }
    Voice Play(const std::shared_ptr<const platform::AudioClip>& clip, float, bool) override {
        const auto it = events_.find(clip.get());
        played.push_back(it != events_.end() ? it->second : "?");
        return next_++;
    }
    void Stop(Voice) override {}
    bool IsPlaying(Voice) const override { return false; }
    void SetVolume(Voice, float) override {}
    void SetListenerVolume(float) override {}
    float ListenerVolume() const override { return 1.0f; }

    std::vector<std::string> played;

private:
    std::map<const platform::AudioClip*, std::string> events_;
    Voice next_ = 1;
};

// The whole game scene, headless at 60 frames a second on a 1080 × 1920
// screen, with the real views, resources and sound catalogue, in a fresh
// data folder. A new game opens level 1; tests put their own boards in play.
class BoardFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("quillmere-board-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        SettingsStore::SetShared(std::make_unique<SettingsStore>(folder));
        Random::Shared().InitState(1);
        GameResources::RegisterAll(resources);
        loop.GetScene().SetAudioDevice(&audio);
    }
    void TearDown() override {
        loop.GetScene().Clear();
        loop.GetScene().SetAudioDevice(nullptr);
        SettingsStore::SetShared(nullptr);
        std::filesystem::remove_all(folder);
    }

    Game& Start(bool debugMenu = false) {
        loop.SetSetup([this, debugMenu](platform::Scene& scene) {
            GameServices services;
            services.loop = &loop;
            services.resources = &resources;
            services.audioData = &audioData;
            services.views = GameViews();
            services.debugMenu = debugMenu;
            game = &GameScene::Build(scene, std::move(services));
        });
        loop.RunFrame();
        return *game;
    }

    // Puts `level` in play as a started level (its own starting copy for undo) and shows it.
    LevelView& Play(Level level) {
        level.started = true;
        if (level.playback.empty()) level.playback = {level.seed};
        game->data.currentLevel = level;
        game->data.initialLevel = level;
        game->LoadLevel(false);
        return Board();
    }

    LevelView& Board() { return *game->views->Get<LevelView>(View::Level); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }

    glm::vec2 ScreenOf(glm::vec3 world) { return platform::Camera::Main(loop.GetScene())->WorldToScreenPoint(world); }

    // A press and a release at a screen point, a frame each.
    void Tap(glm::vec2 at) {
        backend.PressPointer(at);
        Frames(1);
        backend.ReleasePointer(at);
        Frames(1);
    }

    // A tap on the centre of the active button named `name`; false when there is none.
    bool Click(const std::string& name) {
        platform::SceneObject* object = FindActive(name);
        platform::RectTransform* rect = object != nullptr ? object->GetComponent<platform::RectTransform>() : nullptr;
        if (rect == nullptr || object->GetComponent<platform::Button>() == nullptr) return false;
        Tap(rect->ScreenRect().Center());
        return true;
    }

    platform::SceneObject* FindActive(const std::string& name) {
        for (platform::SceneObject* root : loop.GetScene().Roots()) {
            if (platform::SceneObject* found = FindActiveBelow(*root, name)) return found;
        }
        return nullptr;
    }

    // The events played since the last call.
    std::vector<std::string> Played() { return std::exchange(audio.played, {}); }

    // A board of empty cells with these kinds at these cells.
    static Level Board(int width, int height, const std::vector<std::pair<int, Tile>>& cells) {
        Level level(width, height);
        for (const auto& [index, tile] : cells) level.SetTile(index, tile);
        return level;
    }

    std::filesystem::path folder;
    platform::HeadlessBackend backend{FRAME, {1080.0f, 1920.0f}};
    platform::FrameLoop loop{backend};
    platform::Resources resources;
    AudioData audioData = AudioCatalogue::Create();
    RecordingAudioDevice audio{audioData};
    Game* game = nullptr;

private:
    static platform::SceneObject* FindActiveBelow(platform::SceneObject& object, const std::string& name) {
        if (!object.ActiveInHierarchy()) return nullptr;
        if (object.Name() == name) return &object;
        for (platform::SceneObject* child : object.Children()) {
            if (platform::SceneObject* found = FindActiveBelow(*child, name)) return found;
        }
        return nullptr;
    }
};

}  // namespace quillmere::viewstest
