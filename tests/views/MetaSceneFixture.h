#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "game/Game.h"
#include "platform/core/Clock.h"
#include "platform/render/BoxCollider.h"
#include "progress/GameData.h"
#include "views/GameSceneFixture.h"

namespace quillmere::viewtest {

// The game scene with the clock stopped at 10:00 UTC (it moves only when a
// test moves it). `Start` runs the first frame of the game the test prepared.
class MetaSceneFixture : public GameSceneFixture {
protected:
    static constexpr const char* NOW = "2026-12-24T10:00:00.0000000+00:00";

    void SetUp() override {
        GameSceneFixture::SetUp();
        clock.emplace(*Timestamp::Parse(NOW));
    }
    void TearDown() override {
        GameSceneFixture::TearDown();
        clock.reset();
    }

    // The saved game the next Start loads: a new game as `change` leaves it.
    void Prepare(const std::function<void(GameData&)>& change) {
        GameData data = GameData::LoadSavedData(SettingsStore::Shared(), levelCatalogue);
        change(data);
        data.Save(SettingsStore::Shared());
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
        return GameSceneFixture::Start([this](GameServices& services) { services.makeRewardedAds = makeRewardedAds; });
    }

    void AdvanceClock(std::chrono::seconds by) { clock->Advance(std::chrono::duration_cast<Ticks>(by)); }

    // A tap on a 3D object where its collider shows.
    void TapObject(const platform::SceneObject& object) {
        glm::vec3 centre = object.Position();
        if (const auto* box = object.GetComponent<platform::BoxCollider>()) centre = object.TransformPoint(box->center);
        Tap(centre);
    }

    std::optional<Clock::Override> clock;
    std::function<std::unique_ptr<RewardedAdService>(Game&)> makeRewardedAds;  // offline when unset
};

}  // namespace quillmere::viewtest
