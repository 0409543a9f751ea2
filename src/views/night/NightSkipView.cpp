/*
 * Create looks up the pop-up's parts and keeps the designed body text as a template, which Update
 * fills with the remaining time on a fresh copy. Visible picks between the price and the free-skip
 * marker. A press goes to SkipNight, which reports a failed first try and leads to the shop on the
 * next. Closing after a successful skip is left to Update, which pops the view once the night is
 * over.
 */
#include "views/night/NightSkipView.h"

#include "audio/AudioEvents.h"
#include "game/Dialog.h"
#include "game/Game.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "views/garden/TimeLeftText.h"

namespace quillmere {

namespace {

constexpr const char* NO_COINS = "You don't have enough coins to skip the night!";

}  // namespace

void NightSkipView::Create() {
    FindPopup();
    if (platform::SceneObject* ribbon = FindRecursive("PopUpHeader")) {
        if (platform::SceneObject* title = FindRecursive(*ribbon, "PopUpHeaderText")) {
            header = title->GetComponent<platform::UiText>();
        }
    }
    body = FindRecursive<platform::UiText>("NightSkipText");
    // Saved before Update first writes to the label, because the placeholder is gone from
    // body->text after that.
    if (body != nullptr) text = body->text;
    skipNightButton = Wire("SkipNightButton");
    cost = FindRecursive<platform::UiText>("SkipNightButtonCost");
    free = FindRecursive("SkipNightButtonFree");
    if (free != nullptr) {
        if (platform::SceneObject* left = FindRecursive(*free, "SkipNightButtonFreeLeft")) {
            freeLeft = left->GetComponent<platform::UiText>();
        }
    }
    if (close != nullptr) {
        close->AddListener([this]() {
            game->views->PopToPrevious(true);
            game->Play(AudioEvents::SKIP_NIGHT_HIDE);
        });
    }
    if (skipNightButton != nullptr) {
        skipNightButton->AddListener([this]() { SkipNight(); });
        // The layout draws the price and the free marker for the button's
        // face: they go there, so they sink with it when it is pressed.
        if (platform::SceneObject* face = skipNightButton->Object().Find("Face")) {
            if (cost != nullptr) cost->Object().SetParent(face, false);
            if (free != nullptr) free->SetParent(face, false);
        }
    }
    if (cost != nullptr) cost->text = std::to_string(GameData::SKIP_NIGHT_COST);
}

void NightSkipView::Visible(bool visible, bool animate) {
    MetaPopupView::Visible(visible, animate);
    // Each change of visibility forgets an earlier failed press. With 3 free skips the price hides
    // and the label reads "3 left"; with 0 only the price shows.
    openShop = false;
    const int skips = game->data.freeSkipNights;
    if (cost != nullptr) cost->Object().SetActive(skips <= 0);
    if (free != nullptr) free->SetActive(skips > 0);
    if (freeLeft != nullptr) freeLeft->text = std::to_string(skips) + " left";
}

void NightSkipView::Shown() { game->Play(AudioEvents::SKIP_NIGHT_SHOW); }

void NightSkipView::Update() {
    if (body != nullptr) {
        std::string shown = text;
        // Only the first placeholder is replaced, and a text without one is shown as designed.
        if (const std::size_t at = shown.find(TIME_LEFT); at != std::string::npos) {
            shown.replace(at, std::string_view(TIME_LEFT).size(),
                          TimeLeftText(game->data.NextFlowerRegenerationTimeLeft()));
        }
        body->text = shown;
    }
    // The IsCurrent check matters: PopToPrevious would otherwise act while another view is the
    // current one.
    if (!game->data.isNightTime() && game->views->IsCurrent(View::NightSkip)) game->views->PopToPrevious(true);
}

void NightSkipView::SkipNight() {
    if (game->progress.SkipNight() != PlayerProgress::Outcome::Done) {
        // From the second failed press of one showing, the shop replaces this pop-up; the sound
        // and message follow in both cases.
        if (openShop) {
            game->views->PopToPrevious(true);
            game->views->Open(View::Shop, true);
        }
        game->Play(AudioEvents::SKIP_NIGHT_NO_COINS);
        if (game->dialog != nullptr) game->dialog->Show(NO_COINS, 2.0f);
        openShop = true;
        return;
    }
    game->UpdateViews();
    game->Play(AudioEvents::SKIP_NIGHT_BUTTON);
}

}  // namespace quillmere
