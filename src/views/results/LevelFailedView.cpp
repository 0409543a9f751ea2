/*
 * Offers a way on after a failed level: each booster button uses, buys or earns a booster, and the
 * close button accepts the failure. Rows ties each booster to its button and texts, and the other
 * methods loop over it. Open starts the entrance animations, while ViewChanged works out the
 * offers each time this screen becomes the current one. OfferFor decides from the saved game and
 * the level, and BoosterButton turns that into one visible text and one listener. The three
 * actions all lead to UseBooster when they succeed.
 */
#include "views/results/LevelFailedView.h"

#include <array>

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "audio/AudioEvents.h"
#include "game/Dialog.h"
#include "game/Game.h"
#include "online/OnlineServices.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/GameData.h"

namespace quillmere {
namespace {

using platform::SceneObject;

// The coin price of one booster, with the coin in front (sprite 0 of the sheet).
std::string CostText(int coins) { return "<sprite=0> " + std::to_string(coins); }

// A missing button, child or text component all give null; ViewChanged later skips a row with any
// such gap.
platform::UiText* TextIn(platform::Button* button, std::string_view name) {
    SceneObject* found = button != nullptr ? BaseView::FindRecursive(button->Object(), name) : nullptr;
    return found != nullptr ? found->GetComponent<platform::UiText>() : nullptr;
}

// Scales evenly from 0 to 1. The routine belongs to host, so StopAllRoutines on the view ends it
// too.
void Pop(SceneObject& object, float seconds, float delay, AnimationExtensions::Ease ease, platform::Component& host) {
    SceneObject* target = &object;
    AnimationExtensions::Animate(
        host, [target](float s) { target->localScale = glm::vec3(s); }, 0.0f, 1.0f, seconds, delay, std::move(ease));
}

}  // namespace

// Built anew at each call, but its fields refer to the view's own members: what Create assigns
// through a row stays after the row is gone. A new booster needs a row here.
std::array<LevelFailedView::BoosterRow, BOOSTER_COUNT> LevelFailedView::Rows() {
    return {{{Booster::Hammer, hammer, hammerCount, hammerCost, hammerAd, hammerUse},
             {Booster::Zap, zap, zapCount, zapCost, zapAd, zapUse},
             {Booster::Shuffle, shuffle, shuffleCount, shuffleCost, shuffleAd, shuffleUse}}};
}

// More than a label: Create finds the button in the layout by this name, and the advert's tag
// contains it. A changed word must be changed in the layout too.
std::string LevelFailedView::BoosterName(Booster booster) {
    switch (booster) {
    case Booster::Hammer:
        return "Hammer";
    case Booster::Zap:
        return "Zap";
    case Booster::Shuffle:
        return "Shuffle";
    }
    return {};
}

void LevelFailedView::Create() {
    bg = Object().GetComponent<platform::UiImage>();
    popup = FindRecursive<platform::RectTransform>("Popup");
    close = FindRecursive<platform::Button>("ClosePopUp");
    viewGameBoard = FindRecursive<platform::Button>("ViewGameBoard");
    level = FindRecursive<platform::UiText>("PopUpHeaderText");
    for (const BoosterRow& row : Rows()) {
        row.button = FindRecursive<platform::Button>(BoosterName(row.booster));
        row.count = TextIn(row.button, "Count");
        row.cost = TextIn(row.button, "Cost");
        row.ad = TextIn(row.button, "Ad");
        row.use = TextIn(row.button, "Use");
    }

    if (close != nullptr) close->AddListener([this]() { game->LevelFailed(true); });
    if (viewGameBoard != nullptr) {
        // The board takes swipes again; the first press on it brings this screen back.
        viewGameBoard->AddListener([this]() {
            // Pops only while this screen is on top, so a press at another moment cannot remove a
            // different view.
            if (game->views->IsCurrent(View::LevelFailed)) game->views->PopToPrevious(false);
        });
    }
}

void LevelFailedView::Visible(bool visible, bool /*animate*/) { Object().SetActive(visible); }

void LevelFailedView::ViewChanged(View view, bool /*animate*/) {
    // Told of changes to other views too; the offers are worked out only on arrival here, for
    // instance after a visit to the shop.
    if (view != View::LevelFailed) return;
    for (const BoosterRow& row : Rows()) {
        if (row.button == nullptr || row.count == nullptr || row.cost == nullptr || row.ad == nullptr ||
            row.use == nullptr) {
            continue;
        }
        row.button->RemoveAllListeners();
        BoosterButton(row.booster, *row.button, *row.count, *row.cost, *row.ad, *row.use);
    }
}

void LevelFailedView::Open(float delay) {
    // Ends animations and delayed sounds of an earlier opening, which would otherwise run
    // alongside the new ones.
    StopAllRoutines();
    if (delay > 1.0f) game->Play(AudioEvents::SHOW_LEVEL_FAILED);
    if (level != nullptr) level->text = "LEVEL " + std::to_string(game->data.level);
    for (const BoosterRow& row : Rows()) {
        if (row.cost != nullptr) row.cost->text = CostText(GameData::BoosterCost(row.booster));
    }

    if (bg != nullptr) {
        bg->color = {0.0f, 0.0f, 0.0f, 0.0f};
        // Here the delay is part of the duration: the dimming starts at once and lasts until just
        // after the pop-up begins to appear. A delay of 1.5 gives a fade of 1.6 seconds.
        AnimationExtensions::Animate(
            *this, [this](float a) { bg->color.a = a; }, 0.0f, 0.6f, delay + 0.1f, 0.0f, Easing::Circular::In);
    }
    AnimationExtensions::Delay(*this, delay, [this]() { game->Play(AudioEvents::SHOW_LEVEL_FAILED_POPUP); });
    if (popup != nullptr) Pop(popup->Object(), 0.3f, delay, Easing::Circular::Out, *this);
    float buttonDelay = delay;
    for (const BoosterRow& row : Rows()) {
        if (row.button != nullptr) Pop(row.button->Object(), 0.5f, buttonDelay, Easing::Bounce::Out, *this);
        // Buttons follow one another by 0.05 seconds. A missing button still takes up its turn, so
        // the others keep their times.
        buttonDelay += 0.05f;
    }
}

// A booster in stock comes first. With none of any kind left, an advert watched but not yet
// consumed gives a free use, and an advert is offered if none was watched and the coins do not
// reach the cheapest booster. Everything else shows the price: for example, no hammer but two zaps
// gives Count for the zap and Cost for the hammer.
LevelFailedView::Offer LevelFailedView::OfferFor(const GameData& data, const Level& level, Booster booster) {
    if (data.BoosterCount(booster) >= 1) return Offer::Count;
    if (data.NoBoostersLeft()) {
        if (level.adWatched && !level.adWatchedAndConsumed) return Offer::Use;
        if (!level.adWatched && !data.EnoughCoins(GameData::CheapestBoosterCost())) return Offer::Ad;
    }
    return Offer::Cost;
}

void LevelFailedView::BoosterButton(Booster booster, platform::Button& button, platform::UiText& count,
                                    platform::UiText& cost, platform::UiText& ad, platform::UiText& use) {
    // One value drives both the texts and the listener, so what the button says and what it does
    // agree.
    const Offer offer = OfferFor(game->data, game->currentLevel(), booster);
    count.Object().SetActive(offer == Offer::Count);
    cost.Object().SetActive(offer == Offer::Cost);
    ad.Object().SetActive(offer == Offer::Ad);
    use.Object().SetActive(offer == Offer::Use);
    count.text = std::to_string(game->data.BoosterCount(booster)) + " left";
    // Listeners add up, so the old offer's action must go before the new one is added.
    button.RemoveAllListeners();
    platform::Button* pressed = &button;
    switch (offer) {
    case Offer::Count:
        button.AddListener([this, booster]() { UseBooster(booster, true); });
        break;
    case Offer::Use:
        // Passes false for consume: this use is paid for by the advert, and there is no booster in
        // stock to take.
        button.AddListener([this, booster]() { UseBooster(booster, false); });
        break;
    case Offer::Ad:
        button.AddListener([this, booster, pressed]() { WatchAdvert(booster, *pressed); });
        break;
    case Offer::Cost:
        button.AddListener([this, booster]() { BuyBooster(booster); });
        break;
    }
}

void LevelFailedView::UseBooster(Booster booster, bool consume) {
    // The level comes back first, so that the booster view opens over the board it acts on.
    game->views->Change(View::Level, false);
    if (auto* use = game->views->Open<IBoosterUseView>(View::BoosterUse, true)) use->Open(booster, consume);
}

void LevelFailedView::BuyBooster(Booster booster) {
    const int cost = GameData::BoosterCost(booster);
    // Any outcome but Done leads to the shop, and this screen's booster is not used.
    if (game->progress.BuyBooster(booster, 1, cost, PlayerProgress::Counter::LevelFailed) !=
        PlayerProgress::Outcome::Done) {
        game->views->Open(View::Shop, true);
        if (game->dialog != nullptr) game->dialog->Show("You don't have enough coins to use a booster!", 2.0f);
        return;
    }
    if (game->views->IsCurrent(View::LevelFailed)) game->views->PopToPrevious(false);
    // The booster just bought is consumed at once: stock goes from 0 to 1, and its use takes it
    // again.
    UseBooster(booster, true);
    game->UpdateViews();
}

void LevelFailedView::WatchAdvert(Booster booster, platform::Button& button) {
    if (!game->rewardedAds) return;
    // Set only after the check above, so the button is not left dead when there are no adverts. It
    // stays off until the answer comes, which prevents a second request.
    button.interactable = false;
    game->progress.AdvertAskedForBooster(booster);
    game->ShowLoadingSpinner();
    // The advert may answer on a later frame, after this screen (or the whole scene) is gone.
    auto self = GetHandle<LevelFailedView>();
    // Handles, not pointers: Get gives null once the object is gone, and the callback checks both
    // before using them.
    auto pressable = button.GetHandle<platform::Button>();
    game->rewardedAds->Show(false, [self, pressable, booster](bool rewarded) {
        LevelFailedView* view = self.Get();
        if (view == nullptr) return;
        // Taken before UseBooster changes the view, so the later calls go to the game directly and
        // not through this screen.
        Game& controller = *view->game;
        controller.ClearLoadingSpinner();
        if (rewarded) {
            // The watched advert is recorded before the booster is used, so the use finds the
            // level already marked.
            controller.progress.LevelAdvertWatched("level_failed_" + BoosterName(booster));
            view->UseBooster(booster, false);
            controller.UpdateViews();
        } else if (controller.dialog != nullptr) {
            controller.dialog->Show("Advertisement is not ready. Please try again later.", 2.0f);
        }
        // Done for both answers, so the button works again after a failed advert as well.
        if (platform::Button* again = pressable.Get()) again->interactable = true;
    });
}

}  // namespace quillmere
