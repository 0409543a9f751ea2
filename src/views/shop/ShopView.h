#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "board/Booster.h"
#include "game/BaseView.h"
#include "online/TestStore.h"
#include "platform/scene/RoutineHandle.h"
#include "progress/Chest.h"
#include "progress/InAppPurchase.h"
#include "resources/meta/MetaModels.h"
#include "views/effects/IBoosterPurchaseTargets.h"

namespace quillmere {

namespace platform {
class Button;
class ParticleSystem;
class RectTransform;
class UiText;
}  // namespace platform

// The shop: the daily, advert and golden chests, the three booster bundles
// bought with coins, the six coin packs with the store's prices and the two
// information panels. It slides up from below on an animated opening. A test
// store's order is confirmed on the shop's own pop-up, which says that no
// money is taken.
class ShopView final : public BaseView, public ITestStoreConfirmation, public IBoosterPurchaseTargets {
public:
    static constexpr int AD_CHESTS_PER_DAY = 5;
    // World objects of the shop (landing boosters, the burst) stand this far
    // in front of the camera, nearer than the canvas plane.
    static constexpr float WORLD_DISTANCE = 3.0f;

    struct BoosterBundle {
        Booster booster;
        int cost;
        int count;
        const char* name;  // "Hammer"
        std::string_view sound;  // AudioEvents::PURCHASED_HAMMERS …
    };
    static const std::array<BoosterBundle, 3>& Bundles();
    // Colours a chest picture of the layout (its parts "Body", "Plank",
    // "Lid", the metal "BandLeft" … "RimTop", "Lock", "Latch", "Keyhole") in
    // the look of the chest's model.
    static void PaintChestPicture(platform::SceneObject& picture, const MetaModels::ChestLook& look);

    void Create() override;
    void Visible(bool visible, bool animate) override;
    void ViewChanged(View view, bool animate) override;
    void DataUpdated(const GameData& data) override;

    void PurchaseBooster(Booster booster, glm::vec3 purchaseButtonPosition);
    // Where a booster's purchase button shows: a world point in front of the camera.
    glm::vec3 BoosterPurchaseButton(Booster booster) const override;
    platform::UiText* BoosterCountText(Booster booster) const;
    void IncrementBoosterCountByOne(Booster booster) override;
    void ShowParticles(bool onOff);
    void AnimateButtonsIn();
    void UpdateCoinPackButtonPrices();

    void ConfirmTestPurchase(const InAppPurchaseData& product, const std::string& priceText,
                             std::function<void(bool pay)> answer) override;
    bool ConfirmationShown() const;

    // The controls, found by name at creation.
    platform::RectTransform* safeArea = nullptr;
    platform::RectTransform* content = nullptr;
    platform::Button* close = nullptr;
    platform::Button* dailyChest = nullptr;
    platform::RectTransform* dailyChestImage = nullptr;
    platform::UiText* dailyChestPrice = nullptr;
    platform::SceneObject* dailyChestNotification = nullptr;
    platform::Button* adChest = nullptr;
    platform::UiText* adChestCount = nullptr;
    platform::Button* coinChest = nullptr;
    platform::Button* chestProbabilitiesButton = nullptr;
    platform::Button* boosterInfoButton = nullptr;
    platform::SceneObject* chestProbabilities = nullptr;
    platform::SceneObject* boosterInfo = nullptr;
    platform::SceneObject* confirmation = nullptr;  // the test store's pop-up
    platform::SceneObject* burst = nullptr;
    std::vector<platform::ParticleSystem*> particleSystems;
    std::vector<platform::RectTransform*> animateButtonsIn;

protected:
    void Update() override;

private:
    struct BoosterControls {
        platform::Button* button = nullptr;
        platform::UiText* text = nullptr;
        platform::UiText* count = nullptr;
        platform::UiText* price = nullptr;
    };
    struct CoinPackControls {
        InAppPurchase iap;
        platform::Button* button = nullptr;
        platform::UiText* text = nullptr;
        platform::UiText* price = nullptr;
    };

    void Bind();
    void Close();
    void OpenDailyChest();
    void OpenAdChest();
    void OpenCoinChest();
    void OpenChest(const Chest& chest, const char* model, platform::Button& button, bool doubleUp);
    void ShowPanel(platform::SceneObject* panel, bool show);
    void BuyCoinPack(InAppPurchase iap);
    void AnswerConfirmation(bool pay);
    void UpdateAdChestCount();
    void Toast(const std::string& text);
    glm::vec3 WorldPosition(const platform::SceneObject& element) const;
    const BoosterControls& Controls(Booster booster) const { return boosters_[static_cast<int>(booster)]; }

    std::array<BoosterControls, 3> boosters_{};
    std::vector<CoinPackControls> coinPacks_;
    platform::UiText* confirmationProduct_ = nullptr;
    platform::UiText* confirmationPrice_ = nullptr;
    std::function<void(bool)> pendingAnswer_;
    bool storeReady_ = false;  // the prices of the initialised store are shown
    platform::UiText* balance_ = nullptr;  // "ShopCoinsNumber": the coins, since the shop covers the top bar
    int shownBalance_ = -1;
    platform::RoutineHandle slide_;
    std::array<platform::RoutineHandle, 3> buttonScale_{};
};

}  // namespace quillmere
