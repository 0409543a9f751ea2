#pragma once

// The whole game scene with a store the test answers: the shop and the
// house advert are driven through their buttons and the frame loop.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Game.h"
#include "platform/ui/Button.h"
#include "progress/GameData.h"
#include "progress/Stats.h"
#include "views/GameSceneFixture.h"

namespace quillmere::views::test {

// A store that sells at fixed prices and lets the test answer each purchase.
class ScriptedStore final : public InAppPurchases {
public:
    bool initialized = true;
    std::vector<InAppPurchase> purchases;
    std::function<void(bool)> onDone;  // of the purchase under way

    void Initialize() override {}
    bool IsInitialized() const override { return initialized; }
    std::string GetLocalizedPrice(InAppPurchase iap) const override {
        return initialized && GetInAppPurchase(iap) != nullptr
                   ? "\u20ac" + std::to_string(static_cast<int>(iap) + 1) + ".99"
                   : FALLBACK_PRICE;
    }
    void Purchase(InAppPurchase iap, std::function<void(bool)> done) override {
        purchases.push_back(iap);
        onDone = std::move(done);
    }
};

class ShopFixture : public viewtest::GameSceneFixture {
protected:
    // Starts the game (after `prepare` changed the stored saved game) with
    // the makers set in `services`, and runs its first frame.
    Game& Start(const std::function<void(GameData&)>& prepare = {}) {
        if (prepare) {
            GameData data = GameData::LoadSavedData(SettingsStore::Shared(), levelCatalogue);
            prepare(data);
            data.Save(SettingsStore::Shared());
        }
        return GameSceneFixture::Start([this](GameServices& made) {
            // No sounds: they would draw on the shared random numbers the
            // flights' lengths are taken from.
            made.audioData = nullptr;
            made.makeInAppPurchases = services.makeInAppPurchases;
            made.makeRewardedAds = services.makeRewardedAds;
        });
    }

    // Clicks the active button of that name there and then, with no frame
    // run (the shop's tests time its animations from the click); false when
    // there is none.
    bool Click(std::string_view name) {
        auto* button = FindActive<platform::Button>(name);
        if (button == nullptr) return false;
        button->Click();
        return true;
    }
    GameData Stored() { return GameData::LoadSavedData(SettingsStore::Shared(), levelCatalogue); }

    GameServices services;  // set makers before Start
};

}  // namespace quillmere::views::test
