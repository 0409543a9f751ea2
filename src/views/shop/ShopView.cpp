/*
 * Runs the shop view: chests, booster bundles and coin packs are tapped here, while game->progress
 * and the store decide whether a purchase goes through. Create finds the controls by name,
 * instantiates the panels and only then calls Bind, which looks up buttons inside those panels. A
 * tap then asks for an outcome first, and shows a toast when refused or the chest, flying icons or
 * spinner when accepted. Callbacks that may outlive the view hold a handle to it and check that
 * before use. Update polls what changes without an event: store readiness, the coin balance and
 * the daily chest's countdown.
 */
#include "views/shop/ShopView.h"

#include <algorithm>
#include <cmath>

#include "animation/AnimateCollectedEffect.h"
#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "audio/AudioEvents.h"
#include "game/AssetPools.h"
#include "game/Dialog.h"
#include "game/Game.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/resources/ObjectPool.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "progress/GameData.h"
#include "resources/meta/MetaModels.h"
#include "progress/Stats.h"

namespace quillmere {

using platform::Button;
using platform::RectTransform;
using platform::SceneObject;
using platform::UiText;

namespace {

constexpr const char* NOT_ENOUGH_COINS = "You don't have enough coins for the purchase!";
constexpr const char* AD_NOT_READY = "Advertisement is not ready. Please try again later.";
constexpr const char* STORE_NOT_READY = "The store can't be reached right now. Please try again later!";
constexpr const char* NO_PRICE = "Offline";  // a coin pack's price while the store is not ready
constexpr float TOAST_SECONDS = 2.0f;

// A hidden panel of the shop (the information panels, the test store's pop-up).
SceneObject* Panel(Game& game, SceneObject& shop, const char* layout) {
    SceneObject* panel = game.services.layouts->Instantiate(layout, shop.GetScene(), &shop);
    return panel;
}

// Passes null through at each step: a missing panel, a missing name and a missing component all
// give null, so callers test just the final pointer.
template <class T>
T* In(SceneObject* panel, std::string_view name) {
    SceneObject* found = panel != nullptr ? BaseView::FindRecursive(*panel, name) : nullptr;
    return found != nullptr ? found->GetComponent<T>() : nullptr;
}

Button* ButtonIn(SceneObject* panel, std::string_view name) { return In<Button>(panel, name); }

// Walks the tree depth first, the object itself included, and takes every particle system on each
// object, not just the first.
void CollectParticles(SceneObject& object, std::vector<platform::ParticleSystem*>& out) {
    for (platform::ParticleSystem* particles : object.GetComponents<platform::ParticleSystem>())
        out.push_back(particles);
    for (SceneObject* child : object.Children()) CollectParticles(*child, out);
}

}  // namespace

void ShopView::PaintChestPicture(platform::SceneObject& picture, const MetaModels::ChestLook& look) {
    // The chest model's parts, drawn front on in its colours: planks of wood
    // (the middle one a shade darker), metal rims and bands, the lock plate
    // with its keyhole, or the golden chest's jewel; the lid lit a little
    // more, as the light comes from above.
    const auto opaque = [](glm::vec3 c) { return glm::vec4(glm::min(c, glm::vec3(1.0f)), 1.0f); };
    // Clamps each channel to 1, because the lightening factors can push it over: a wood channel of
    // 0.98 times 1.06 gives 1.0388 and is stored as 1. Alpha is fixed at 1, so a look can't make a
    // part transparent.
    const struct {
        const char* part;
        glm::vec4 color;
    } parts[] = {
        {"Body", opaque(look.wood)},
        {"Plank", opaque(look.wood * 0.93f)},
        {"Lid", opaque(look.wood * 1.06f)},
        {"BandLeft", opaque(look.metal)},
        {"BandRight", opaque(look.metal)},
        {"LidBandLeft", opaque(look.metal * 1.04f)},
        {"LidBandRight", opaque(look.metal * 1.04f)},
        {"RimBottom", opaque(look.metal * 0.92f)},
        {"RimTop", opaque(look.metal)},
        {"Lock", opaque(look.lock)},
        {"Latch", opaque(look.lock * 0.95f)},
        {"Keyhole", look.gem ? glm::vec4(0.9f, 0.12f, 0.22f, 1.0f) : glm::vec4(0.16f, 0.1f, 0.08f, 1.0f)},
    };
    // A part the layout lacks is skipped, so a picture may have fewer parts than this table.
    for (const auto& p : parts) {
        SceneObject* found = FindRecursive(picture, p.part);
        if (auto* image = found != nullptr ? found->GetComponent<platform::UiImage>() : nullptr) image->color = p.color;
    }
    // A jewel is a round stone, larger than a keyhole.
    SceneObject* hole = FindRecursive(picture, "Keyhole");
    // Without a jewel the keyhole keeps the size the layout gave it.
    if (auto* rect = hole != nullptr ? hole->GetComponent<RectTransform>() : nullptr; rect != nullptr && look.gem) {
        rect->sizeDelta = {28.0f, 28.0f};
    }
}

const std::array<ShopView::BoosterBundle, 3>& ShopView::Bundles() {
    // Built once, on the first call, so references and iterators into it stay valid. The order
    // here is free for lookups, since controls are indexed by the booster's enum value; that value
    // must stay within 0 to 2 to fit the three-element arrays.
    static const std::array<BoosterBundle, 3> bundles = {{
        {Booster::Hammer, GameData::BOOSTER_HAMMER_PURCHASE_COST, GameData::BOOSTER_HAMMER_PURCHASE_COUNT, "Hammer",
         AudioEvents::PURCHASED_HAMMERS},
        {Booster::Zap, GameData::BOOSTER_ZAP_PURCHASE_COST, GameData::BOOSTER_ZAP_PURCHASE_COUNT, "Zap",
         AudioEvents::PURCHASED_ZAPS},
        {Booster::Shuffle, GameData::BOOSTER_SHUFFLE_PURCHASE_COST, GameData::BOOSTER_SHUFFLE_PURCHASE_COUNT, "Shuffle",
         AudioEvents::PURCHASED_SHUFFLES},
    }};
    return bundles;
}

void ShopView::Create() {
    safeArea = FindRecursive<RectTransform>("SafeArea");
    content = FindRecursive<RectTransform>("Content");
    close = FindRecursive<Button>("Close");
    dailyChest = FindRecursive<Button>("DailyChest");
    dailyChestImage = FindRecursive<RectTransform>("DailyChestImage");
    // The pictures of the chests the buttons open, in those chests' looks.
    for (const auto& [picture, chest] :
         {std::pair{"DailyChestImage", "DailyChest"}, std::pair{"AdChestImage", "AdChest"},
          std::pair{"CoinChestImage", "GoldenChest"}}) {
        SceneObject* found = FindRecursive(picture);
        // A picture is left in the layout's own colours when its chest has no look.
        if (const auto look = MetaModels::ChestLookOf(chest); found != nullptr && look)
            PaintChestPicture(*found, *look);
    }
    dailyChestPrice = FindRecursive<UiText>("DailyChestPrice");
    balance_ = FindRecursive<UiText>("ShopCoinsNumber");
    dailyChestNotification = FindRecursive("DailyChestNotification");
    adChest = FindRecursive<Button>("AdChest");
    adChestCount = FindRecursive<UiText>("AdChestCount");
    coinChest = FindRecursive<Button>("CoinChest");
    chestProbabilitiesButton = FindRecursive<Button>("ChestProbabilitiesButton");
    boosterInfoButton = FindRecursive<Button>("BoosterInfoButton");
    for (const BoosterBundle& bundle : Bundles()) {
        BoosterControls& controls = boosters_[static_cast<int>(bundle.booster)];
        // The bundle's name is the prefix of its controls in the layout: "Hammer" leads to
        // "HammerPurchase", "HammerText", "HammerCount" and "HammerPrice". Renaming a bundle
        // therefore also needs the layout changed.
        const std::string name = bundle.name;
        controls.button = FindRecursive<Button>(name + "Purchase");
        controls.text = FindRecursive<UiText>(name + "Text");
        controls.count = FindRecursive<UiText>(name + "Count");
        controls.price = FindRecursive<UiText>(name + "Price");
        if (controls.text != nullptr) controls.text->text = name + " x" + std::to_string(bundle.count);
        if (controls.price != nullptr) controls.price->text = "<sprite=0> " + std::to_string(bundle.cost);
    }
    // Indexed by the pack's enum value, so the order must follow that enum: value 2 gives
    // "CoinPackM". A pack with a value above 5 would read past the end and needs a suffix added
    // here first.
    static const char* const PACKS[] = {"XS", "S", "M", "L", "XL", "XXL"};
    for (const InAppPurchaseData& pack : InAppPurchases::iaps()) {
        const std::string name = std::string("CoinPack") + PACKS[static_cast<int>(pack.iap)];
        CoinPackControls controls{pack.iap, FindRecursive<Button>(name), FindRecursive<UiText>(name + "Text"),
                                  FindRecursive<UiText>(name + "Price")};
        // Prices come from the store: shown as they are, never read as tags.
        if (controls.price != nullptr) controls.price->richText = false;
        coinPacks_.push_back(controls);
    }
    // The content scrolls inside the part below the header.
    if (SceneObject* viewport = FindRecursive("Viewport"); viewport != nullptr && content != nullptr) {
        viewport->AddComponent<platform::ScrollList>().content = content;
    }
    // Taken before the panels and the burst exist, so their particles are not in the list and
    // ShowParticles leaves them alone.
    CollectParticles(Object(), particleSystems);

    chestProbabilities = Panel(*game, Object(), "_Views/ChestProbabilities");
    boosterInfo = Panel(*game, Object(), "_Views/BoosterInfo");
    confirmation = Panel(*game, Object(), "_Views/TestStoreConfirmation");
    if (confirmation != nullptr) {
        confirmationProduct_ = In<UiText>(confirmation, "Product");
        confirmationPrice_ = In<UiText>(confirmation, "Price");
        if (confirmationPrice_ != nullptr) confirmationPrice_->richText = false;
    }
    burst = game->InstantiateResource("_Effects/PlayBurst");
    // Must come after the booster controls, coin packs and panels are in place, as it attaches
    // listeners only to what it finds by then.
    Bind();
    // The order of this list and of the packs after it is the order in which the buttons pop in:
    // chests, boosters, coin packs.
    for (Button* button :
         {dailyChest, adChest, coinChest, boosters_[0].button, boosters_[1].button, boosters_[2].button}) {
        if (button != nullptr) animateButtonsIn.push_back(button->Object().GetComponent<RectTransform>());
    }
    for (const CoinPackControls& pack : coinPacks_) {
        if (pack.button != nullptr) animateButtonsIn.push_back(pack.button->Object().GetComponent<RectTransform>());
    }
    for (SceneObject* panel : {chestProbabilities, boosterInfo, confirmation}) {
        if (panel != nullptr) panel->SetActive(false);
    }
    // If the store is not initialised yet this fills in NO_PRICE, and Update replaces it once the
    // store is ready.
    UpdateCoinPackButtonPrices();
}

// Each control is checked for null, so a layout without one loses that action and nothing else.
void ShopView::Bind() {
    if (close != nullptr) close->AddListener([this]() { Close(); });
    if (dailyChest != nullptr) dailyChest->AddListener([this]() { OpenDailyChest(); });
    if (adChest != nullptr) adChest->AddListener([this]() { OpenAdChest(); });
    if (coinChest != nullptr) coinChest->AddListener([this]() { OpenCoinChest(); });
    if (chestProbabilitiesButton != nullptr)
        chestProbabilitiesButton->AddListener([this]() { ShowPanel(chestProbabilities, true); });
    if (boosterInfoButton != nullptr) boosterInfoButton->AddListener([this]() { ShowPanel(boosterInfo, true); });
    for (SceneObject* panel : {chestProbabilities, boosterInfo}) {
        // Both buttons close the panel; the loop's panel is captured by value, so each listener
        // closes its own.
        for (const char* name : {"ClosePopUp", "GotIt"}) {
            if (Button* button = ButtonIn(panel, name))
                button->AddListener([this, panel]() { ShowPanel(panel, false); });
        }
    }
    if (Button* pay = ButtonIn(confirmation, "Pay")) pay->AddListener([this]() { AnswerConfirmation(true); });
    for (const char* name : {"Cancel", "ClosePopUp"}) {
        if (Button* cancel = ButtonIn(confirmation, name)) cancel->AddListener([this]() { AnswerConfirmation(false); });
    }
    for (const BoosterBundle& bundle : Bundles()) {
        Button* button = Controls(bundle.booster).button;
        if (button == nullptr) continue;
        const Booster booster = bundle.booster;
        // The position is worked out at the tap, not here, because the button moves as the content
        // scrolls.
        button->AddListener([this, booster, button]() { PurchaseBooster(booster, WorldPosition(button->Object())); });
    }
    for (const CoinPackControls& pack : coinPacks_) {
        // Copied out so that the listener holds the enum value and not a reference into
        // coinPacks_.
        const InAppPurchase iap = pack.iap;
        if (pack.button != nullptr) pack.button->AddListener([this, iap]() { BuyCoinPack(iap); });
    }
}

// ---- Showing and hiding

void ShopView::Visible(bool visible, bool animate) {
    // Comes first in both directions: a hide ends by switching the object off, which would close a
    // shop reopened during its 0.25 seconds.
    StopRoutine(slide_);
    if (!visible) {
        if (!animate || safeArea == nullptr) {
            Object().SetActive(false);
            return;
        }
        game->Play(AudioEvents::SHOP_HIDE);
        const float height = Object().GetComponent<RectTransform>()->LocalRect().size.y;
        RectTransform* sliding = safeArea;
        // Slides down by the view's full height, for example from 0 to -1920. The object stays
        // active until the slide ends, or it would vanish at once.
        slide_ = AnimationExtensions::Animate(
            *this, [sliding](float y) { sliding->anchoredPosition.y = y; }, 0.0f, -height, 0.25f, 0.0f,
            Easing::Circular::In, [this]() { Object().SetActive(false); });
        return;
    }
    Object().SetActive(true);
    // Undoes the offset an earlier hide left behind, which matters for an opening without
    // animation, as no slide follows to bring it back.
    if (safeArea != nullptr) safeArea->anchoredPosition.y = 0.0f;
    game->UpdateViews();
    UpdateAdChestCount();
    if (!animate) return;
    // Scrolls back to the start; an opening without animation keeps the player's scroll position.
    if (content != nullptr) content->anchoredPosition = glm::vec2(0.0f);
    UpdateCoinPackButtonPrices();
    if (safeArea != nullptr) {
        // From just below the screen: the shop's own height in canvas units.
        const float height = Object().GetComponent<RectTransform>()->LocalRect().size.y;
        RectTransform* sliding = safeArea;
        slide_ = AnimationExtensions::Animate(
            *this, [sliding](float y) { sliding->anchoredPosition.y = y; }, -height, 0.0f, 0.4f, 0.0f,
            Easing::Circular::Out);
    }
    AnimateButtonsIn();
    game->Play(AudioEvents::SHOP_SHOW);
}

void ShopView::AnimateButtonsIn() {
    for (std::size_t i = 0; i < animateButtonsIn.size(); ++i) {
        SceneObject* button = &animateButtonsIn[i]->Object();
        // Set to zero right away because the animation starts late for all but the first: the
        // button at index 5 waits 0.375 seconds and would otherwise show at full size until then.
        button->localScale = glm::vec3(0.0f);
        AnimationExtensions::Animate(
            *this, [button](float s) { button->localScale = glm::vec3(s); }, 0.0f, 1.0f, 0.35f,
            0.075f * static_cast<float>(i), Easing::Bounce::Out);
    }
}

// Keeps the particles off while another view is the current one, even if the shop's object is
// still active.
void ShopView::ViewChanged(View view, bool /*animate*/) { ShowParticles(view == View::Shop); }

void ShopView::ShowParticles(bool onOff) {
    for (platform::ParticleSystem* particles : particleSystems) particles->Object().SetActive(onOff);
}

// Writes the real stock straight into the labels, without the step-by-step count that
// PurchaseBooster plays.
void ShopView::DataUpdated(const GameData& data) {
    for (const BoosterBundle& bundle : Bundles()) {
        if (UiText* count = Controls(bundle.booster).count)
            count->text = std::to_string(data.BoosterCount(bundle.booster));
    }
    UpdateAdChestCount();
}

void ShopView::UpdateCoinPackButtonPrices() {
    for (const CoinPackControls& pack : coinPacks_) {
        const InAppPurchaseData* record = InAppPurchases::GetInAppPurchase(pack.iap);
        if (pack.text != nullptr && record != nullptr) pack.text->text = std::to_string(record->coins) + " Coins";
        if (pack.price != nullptr) {
            pack.price->text =
                game->inAppPurchases->IsInitialized() ? game->inAppPurchases->GetLocalizedPrice(pack.iap) : NO_PRICE;
        }
    }
}

void ShopView::UpdateAdChestCount() {
    if (adChestCount == nullptr) return;
    // With 5 a day and 2 opened, 3 are left; the lower bound keeps the label at 0 if more were
    // opened than the limit allows.
    const int left = std::max(0, AD_CHESTS_PER_DAY - game->data.stats.adChestsOpenedToday);
    adChestCount->text = std::to_string(left) + " left today";
}

void ShopView::Update() {
    // The store may be ready only after the shop has opened: its prices then show at once.
    if (!storeReady_ && game->inAppPurchases->IsInitialized()) {
        // A latch that is not reset, so this refresh happens once and not on every frame.
        storeReady_ = true;
        UpdateCoinPackButtonPrices();
    }
    const GameData& data = game->data;
    // The text is rebuilt only when the coins change. shownBalance_ starts at -1, so a balance of
    // 0 is also written on the first pass.
    if (balance_ != nullptr && shownBalance_ != data.coins) {
        shownBalance_ = data.coins;
        balance_->text = std::to_string(data.coins);
    }
    const bool ready = data.dailyChestReadyToOpen();
    if (dailyChestPrice != nullptr) dailyChestPrice->text = ready ? "FREE!" : data.DailyChestTimeToOpen();
    if (dailyChestImage != nullptr) {
        const float t = static_cast<float>(GetScene().GetTime().runningTime);
        // While ready, the picture's height swings between 0.94 and 1.06 about every 1.26 seconds;
        // otherwise it is set back to exactly 1, so it can't freeze mid-swing.
        dailyChestImage->Object().localScale.y = ready ? 1.0f + 0.06f * std::sin(5.0f * t) : 1.0f;
    }
    if (dailyChestNotification != nullptr) dailyChestNotification->SetActive(data.DisplayDailyChestNotification());
}

void ShopView::Close() {
    game->UpdateViews();
    game->views->PopToPrevious(true);
    // Asked after the pop, when the current view is the one returned to. The board is judged again
    // only if that is the level.
    if (game->views->IsCurrent(View::Level)) game->CheckIfLevelIsCompletedOrFailed(0.25f);
}

void ShopView::ShowPanel(SceneObject* panel, bool show) {
    if (panel == nullptr) return;
    game->Play(show ? AudioEvents::INFORMATION_SHOW : AudioEvents::INFORMATION_HIDE);
    panel->SetActive(show);
    // Moves the panel behind its siblings in order, so that it is drawn over the rest of the shop.
    if (show) panel->SetAsLastSibling();
    // The shop's own particles pause while a panel is up and return when it closes.
    ShowParticles(!show);
}

void ShopView::Toast(const std::string& text) { game->Toast(text, TOAST_SECONDS); }

// ---- Boosters

void ShopView::PurchaseBooster(Booster booster, glm::vec3 purchaseButtonPosition) {
    const auto bundle =
        std::find_if(Bundles().begin(), Bundles().end(), [&](const BoosterBundle& b) { return b.booster == booster; });
    if (bundle == Bundles().end()) return;
    // The purchase is settled here, before any animation, so the flying icons below are only show
    // and losing one costs the player nothing.
    if (game->progress.BuyBooster(booster, bundle->count, bundle->cost, PlayerProgress::Counter::Shop) !=
        PlayerProgress::Outcome::Done) {
        Toast(NOT_ENOUGH_COINS);
        return;
    }
    // The counter shows the coins left at once; the booster count climbs as the icons land.
    const std::string shown = BoosterCountText(booster) != nullptr ? BoosterCountText(booster)->text : std::string();
    game->UpdateViews();
    // Puts the old number back after the refresh. With 2 owned and 3 bought, the label stays at 2
    // and then goes 3, 4, 5 as the icons land.
    if (UiText* count = BoosterCountText(booster)) count->text = shown;
    platform::ObjectPool* pool = game->pools != nullptr ? game->pools->Booster(booster) : nullptr;
    for (int i = 0; i < bundle->count; ++i) {
        // With no pool there is nothing to fly, so each unit is counted at once and the label
        // still reaches the full stock.
        if (pool == nullptr) {
            IncrementBoosterCountByOne(booster);
            continue;
        }
        SceneObject& item = pool->Get();
        item.SetPosition(purchaseButtonPosition);
        // An icon may land after the shop is gone. It goes back to its pool regardless, and the
        // label is raised only if the shop still exists.
        auto self = GetHandle<ShopView>();
        item.AddComponent<AnimateCollectedEffect>().AnimateChestReward(
            2.0f, purchaseButtonPosition, [self, pool, landed = item.GetHandle(), booster]() {
                if (SceneObject* flown = landed.Get()) pool->Return(*flown);
                if (ShopView* shop = self.Get()) shop->IncrementBoosterCountByOne(booster);
            });
    }
    game->Play(bundle->sound);
}

glm::vec3 ShopView::BoosterPurchaseButton(Booster booster) const {
    const Button* button = Controls(booster).button;
    return button != nullptr ? WorldPosition(button->Object()) : glm::vec3(0.0f);
}

UiText* ShopView::BoosterCountText(Booster booster) const { return Controls(booster).count; }

void ShopView::IncrementBoosterCountByOne(Booster booster) {
    const BoosterControls& controls = Controls(booster);
    if (controls.count != nullptr) {
        const int shown = std::atoi(controls.count->text.c_str());
        // The label is its own counter, read back as a number, and is capped at the real stock. If
        // a refresh already wrote 5 while icons were in the air, later landings leave it at 5.
        controls.count->text = std::to_string(std::min(game->data.BoosterCount(booster), shown + 1));
    }
    if (controls.button == nullptr) return;
    if (burst != nullptr) {
        burst->SetPosition(WorldPosition(controls.button->Object()));
        if (auto* particles = burst->GetComponentInChildren<platform::ParticleSystem>()) particles->Play();
    }
    // The label above is kept right even when the shop is hidden; only the button's bump is
    // skipped.
    if (!Object().ActiveInHierarchy()) return;
    SceneObject* button = &controls.button->Object();
    platform::RoutineHandle& running = buttonScale_[static_cast<int>(booster)];
    // Icons can land in quick succession, so the earlier bump is stopped before a new one starts
    // from 1.1; otherwise two would set the same scale.
    StopRoutine(running);
    running = AnimationExtensions::Animate(
        *this, [button](float s) { button->localScale = glm::vec3(s); }, 1.1f, 1.0f, 0.2f, 0.0f, Easing::Circular::In);
}

glm::vec3 ShopView::WorldPosition(const SceneObject& element) const {
    const platform::Camera* camera = platform::Camera::Main(GetScene());
    const RectTransform* rect = element.GetComponent<RectTransform>();
    if (camera == nullptr || rect == nullptr) return glm::vec3(0.0f);
    // Takes the world point under the element's screen centre and moves it WORLD_DISTANCE along
    // the camera's view, so world objects line up with the interface. Without a camera or
    // rectangle the result is the origin.
    return camera->ScreenToWorldPoint(rect->ScreenRect().Center()) + camera->Forward() * WORLD_DISTANCE;
}

// ---- Chests

void ShopView::OpenChest(const Chest& chest, const char* model, Button& button, bool doubleUp) {
    SceneObject* chestObject = game->InstantiateResource(model);
    // Half a unit below the button's point: a button at height 1.2 puts the chest at 0.7.
    const glm::vec3 position = WorldPosition(button.Object()) - glm::vec3(0.0f, 0.5f, 0.0f);
    game->OpenChest(chest, chestObject, position, glm::vec3(2.0f), doubleUp, {});
}

void ShopView::OpenDailyChest() {
    // Only Done goes on to open a chest. A chest still on its timer gets the remaining time, and
    // every other outcome gets the message about the level.
    switch (game->progress.StartDailyChest()) {
    case PlayerProgress::Outcome::Done:
        break;
    case PlayerProgress::Outcome::NotReady:
        Toast("Next Daily Chest in " + game->data.DailyChestTimeToOpen() + ".");
        return;
    default:
        Toast("Complete your current level first to open a new daily chest!");
        return;
    }
    // dailyChest needs no check, as this method is reached only through that button's listener.
    OpenChest(Chest::GenerateDailyChest(), "_Chests/DailyChest", *dailyChest, true);
}

void ShopView::OpenAdChest() {
    // Counted when asked for, whatever the advert then does.
    if (game->progress.StartAdvertChest(AD_CHESTS_PER_DAY) != PlayerProgress::Outcome::Done) {
        Toast("Check tommorrow again for more Ad Chests!");
        return;
    }
    // The label drops before the advert starts, in step with the count just taken.
    UpdateAdChestCount();
    game->ShowLoadingSpinner();
    auto self = GetHandle<ShopView>();
    game->rewardedAds->Show(false, [self](bool rewarded) {
        ShopView* shop = self.Get();
        if (shop == nullptr) return;
        Game& controller = *shop->game;
        // Cleared before the result is looked at, so neither the toast nor the chest appears under
        // the spinner.
        controller.ClearLoadingSpinner();
        if (!rewarded) {
            shop->Toast(AD_NOT_READY);
            return;
        }
        controller.progress.AdvertCompleted("open_ad_chest");
        shop->OpenChest(Chest::GenerateSilverChest(), "_Chests/AdChest", *shop->adChest, false);
    });
}

void ShopView::OpenCoinChest() {
    if (game->progress.StartGoldenChest() != PlayerProgress::Outcome::Done) {
        Toast(NOT_ENOUGH_COINS);
        return;
    }
    OpenChest(Chest::GenerateGoldenChest(), "_Chests/GoldenChest", *coinChest, false);
}

// ---- Coin packs and the test store's confirmation

void ShopView::BuyCoinPack(InAppPurchase iap) {
    if (!game->inAppPurchases->IsInitialized()) {
        Toast(STORE_NOT_READY);
        return;
    }
    game->ShowLoadingSpinner();
    auto self = GetHandle<ShopView>();
    // The result is ignored because the spinner goes away either way; no coins are credited in
    // this callback.
    game->inAppPurchases->Purchase(iap, [self](bool /*granted*/) {
        if (ShopView* shop = self.Get()) shop->game->ClearLoadingSpinner();
    });
}

void ShopView::ConfirmTestPurchase(const InAppPurchaseData& product, const std::string& priceText,
                                   std::function<void(bool pay)> answer) {
    // An order still waiting is answered with no before the new one takes its place, so its
    // callback is not dropped unanswered.
    if (pendingAnswer_) AnswerConfirmation(false);
    // With no pop-up to show, or a shop that is not visible, nobody could answer, so the order is
    // declined at once.
    if (confirmation == nullptr || !Object().ActiveInHierarchy()) {
        answer(false);
        return;
    }
    // The player answers here, not under the spinner.
    game->ClearLoadingSpinner();
    pendingAnswer_ = std::move(answer);
    if (confirmationProduct_ != nullptr) confirmationProduct_->text = std::to_string(product.coins) + " Coins";
    if (confirmationPrice_ != nullptr) confirmationPrice_->text = priceText;
    ShowPanel(confirmation, true);
}

bool ShopView::ConfirmationShown() const { return confirmation != nullptr && confirmation->ActiveSelf(); }

void ShopView::AnswerConfirmation(bool pay) {
    // Moved out and cleared before the call, since the answer may lead to another
    // ConfirmTestPurchase, which must not find this one still pending. The explicit null is needed
    // because a moved-from std::function is not guaranteed to be empty.
    std::function<void(bool)> answer = std::move(pendingAnswer_);
    pendingAnswer_ = nullptr;
    ShowPanel(confirmation, false);
    if (!answer) return;
    // ConfirmTestPurchase took the spinner away for the question, so a paid order gets it back
    // while it completes; BuyCoinPack's callback removes it.
    if (pay) game->ShowLoadingSpinner();
    answer(pay);
}

}  // namespace quillmere
