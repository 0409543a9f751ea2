/*
 * Builds a grid of flower cards from one layout node and keeps it in step with the player's
 * progress. Create finds the layout's parts and builds the cards; Open records which garden spot
 * is being edited and brings the view up. A press goes through CardPressed, which puts an owned
 * kind in that spot, tells how much score is missing, or unlocks a kind and hands over to
 * FlowerPickedView, whose callback finishes the job. UpdateData redraws the progress and the
 * chosen highlight, while Update wobbles the locked cards between those refreshes. The layout's
 * parts are optional, so most uses are guarded against null.
 */
#include "views/garden/FlowerPickerView.h"

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "audio/AudioEvents.h"
#include "game/Dialog.h"
#include "game/Game.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "progress/Flowers.h"
#include "views/garden/FlowerPickedView.h"
#include "views/garden/FlowerView.h"
#include "views/garden/FlowersView.h"

namespace quillmere {

namespace {

constexpr const char* LAYOUT = "_Views/FlowerPicker";
constexpr glm::vec4 FOCUSED_HIGHLIGHT{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 UNLOCKABLE_HIGHLIGHT{0.788f, 0.804f, 0.961f, 0.75f};

glm::quat AboutScreenAxis(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)); }

}  // namespace

void FlowerPickerView::Create() {
    close = FindRecursive<platform::Button>("Close");
    if (close != nullptr) {
        close->AddListener([this]() {
            game->Play(AudioEvents::FLOWER_PICKER_HIDE);
            game->views->PopToPrevious(true);
        });
    }
    flowerCardsContainer = FindRecursive("FlowerCards");
    content = FindRecursive<platform::RectTransform>("Content");
    flowerProgressBar = FindRecursive<platform::RectTransform>("FlowerProgressBar");
    flowerProgressText = FindRecursive<platform::UiText>("FlowerProgressText");
    flowerInfoText = FindRecursive<platform::UiText>("FlowerInfo");
    // The scroll list sits on the content's parent, which acts as the viewport; one already there
    // is reused so that two never drive the same content.
    if (content != nullptr && content->Object().Parent() != nullptr) {
        platform::SceneObject* viewport = content->Object().Parent();
        scroll = viewport->GetComponent<platform::ScrollList>();
        if (scroll == nullptr) scroll = &viewport->AddComponent<platform::ScrollList>();
        scroll->content = content;
    }
    if (flowerCardsContainer != nullptr && !flowerCardsContainer->Children().empty()) {
        flowerCardTemplate = flowerCardsContainer->Children().front();
        // Cards are built from the template's own node of the layout, one per catalogue kind.
        cardNode_ = game->services.layouts->Node(LAYOUT, flowerCardTemplate->Name());
        // Marks the stored node active so that cards built from it show, while the template object
        // itself is hidden on the next line.
        if (cardNode_) (*cardNode_)["active"] = true;
        flowerCardTemplate->SetActive(false);
    }
    if (!cardNode_) Log::Error(std::string("The flower card template is missing from ") + LAYOUT);
    CreateCards();
    UpdateData();
}

// Can be called again: the old card objects are destroyed before the vector is cleared, since
// afterwards nothing here would point to them. If a build fails the loop ends early, so cards may
// be shorter than the catalogue, and code indexing it has to check the range.
void FlowerPickerView::CreateCards() {
    for (FlowerCard& card : cards) GetScene().Destroy(*card.object);
    cards.clear();
    if (!cardNode_ || flowerCardsContainer == nullptr) return;
    const int count = static_cast<int>(Flowers::flowers().size());
    cards.reserve(static_cast<std::size_t>(count));
    for (int position = 0; position < count; ++position) {
        platform::SceneObject* object = game->services.layouts->Build(*cardNode_, GetScene(), flowerCardsContainer);
        if (object == nullptr) break;
        // Named by position, so scripts and tests can press a particular card.
        object->SetName(flowerCardTemplate->Name() + std::to_string(position));
        // Five to a row, hanging from the content's top edge, each in the middle of its column.
        if (auto* rect = object->GetComponent<platform::RectTransform>()) {
            // Position 7 gives column 2 and row 1, so x = 2.5 / 5 = 0.5 of the content's width and
            // y = -1.5 * 196 = -294 from its top edge.
            const int column = position % COLUMNS;
            const int row = position / COLUMNS;
            const float x = (static_cast<float>(column) + 0.5f) / static_cast<float>(COLUMNS);
            rect->anchorMin = rect->anchorMax = {x, 1.0f};
            rect->pivot = {0.5f, 0.5f};
            rect->anchoredPosition = {0.0f, -(static_cast<float>(row) + 0.5f) * ROW_HEIGHT};
        }
        cards.emplace_back(game->data.GetFlowerInCollection(position), *object, game->services.resources);
        if (cards.back().button != nullptr)
            cards.back().button->AddListener([this, position]() { CardPressed(position); });
    }
    if (content != nullptr) {
        // Rounds up so that a part-filled last row still gets its height: 12 kinds make (12 + 4) /
        // 5 = 3 rows, or 588 units.
        const int rows = (count + COLUMNS - 1) / COLUMNS;
        content->sizeDelta.y = static_cast<float>(rows) * ROW_HEIGHT;
    }
}

// The spot is set before the view opens, so a refresh made by Visible already highlights the kind
// of the new spot and not of the previous one.
void FlowerPickerView::Open(int index) {
    currentlyFocusedFlower = index;
    game->views->Open(View::FlowerPicker, true);
    UpdateData();
}

// Only an animated showing scrolls back to the top and replays the cards' entrance; the data is
// refreshed on both kinds of showing and left alone on hiding.
void FlowerPickerView::Visible(bool visible, bool animate) {
    Object().SetActive(visible);
    if (!visible) return;
    if (animate) {
        game->Play(AudioEvents::FLOWER_PICKER_SHOW);
        if (content != nullptr) content->anchoredPosition.y = 0.0f;
        AnimateCardsIn();
    }
    UpdateData();
}

void FlowerPickerView::UpdateData() {
    const GameData& data = game->data;
    if (flowerProgressBar != nullptr) {
        // Score can run past what is needed; the cap keeps a progress of 1.3 from stretching the
        // bar beyond its frame.
        flowerProgressBar->Object().localScale.x = std::min(data.NextFlowerUnlockProgress(), 1.0f);
    }
    if (flowerProgressText != nullptr) {
        flowerProgressText->text =
            std::to_string(data.nextFlowerScoreCollected) + " / " + std::to_string(data.NextFlowerScoreToCollect());
    }
    if (flowerInfoText != nullptr) {
        flowerInfoText->text =
            data.CanUnlockNewFlower()
                ? "Completed! Choose and unlock a new flower!"
                : "Score " + std::to_string(data.NextFlowerCollectStillAmount()) + " more to unlock a new flower!";
    }
    const std::string focused = data.GetFlowerId(currentlyFocusedFlower);
    // Locked cards lose their highlight here, because without an id they can't match. While a kind
    // can be unlocked, Update turns it on again in the other colour.
    for (FlowerCard& card : cards) {
        if (card.highlight == nullptr) continue;
        const bool chosen = card.hasId() && *card.id == focused;
        card.highlight->Object().SetActive(chosen);
        if (chosen) card.highlight->color = FOCUSED_HIGHLIGHT;
    }
}

// Stops the previous entrance first, otherwise two animations would write the same card's scale.
// Cards start at zero size and follow one another by 0.05 s: card 10 begins at 0.5 s and is full
// size at 0.8 s.
void FlowerPickerView::AnimateCardsIn() {
    for (const platform::RoutineHandle& running : cardsIn_) StopRoutine(running);
    cardsIn_.clear();
    for (std::size_t n = 0; n < cards.size(); ++n) {
        platform::SceneObject* card = cards[n].object;
        card->localScale = glm::vec3(0.0f, 0.0f, 1.0f);
        cardsIn_.push_back(AnimationExtensions::Animate(
            *this, [card](float s) { card->localScale = glm::vec3(s, s, 1.0f); }, 0.0f, 1.0f, CARD_IN_SECONDS,
            static_cast<float>(n) * CARD_IN_STAGGER, Easing::Bounce::Out));
    }
}

void FlowerPickerView::ResetCardRotations() {
    for (FlowerCard& card : cards) card.object->localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void FlowerPickerView::Update() {
    // The desktop's Escape closes the picker as it closes pop-ups.
    if (close != nullptr && GetInput().KeyPressedThisFrame(platform::Key::Back) &&
        game->views->IsCurrent(View::FlowerPicker)) {
        // Goes through the button so that the key runs the same listener as a tap, sound included.
        // The check for the current view keeps the key from closing the picker underneath a
        // pop-up.
        close->Click();
        return;
    }
    if (!game->data.CanUnlockNewFlower()) return;
    // Locked cards call for a tap while a new kind waits to be unlocked.
    const float wobble = WOBBLE_DEGREES * static_cast<float>(std::sin(6.0 * GetTime().runningTime));
    for (FlowerCard& card : cards) {
        if (card.hasId()) continue;
        card.object->localRotation = AboutScreenAxis(wobble);
        if (card.highlight != nullptr) {
            card.highlight->Object().SetActive(true);
            card.highlight->color = UNLOCKABLE_HIGHLIGHT;
        }
    }
}

// Stores the choice in the progress first, then reloads the model if the garden has that spot; the
// choice is kept even when there is no view to show it.
void FlowerPickerView::SpotShows(const std::string& id) {
    game->progress.ChooseFlower(currentlyFocusedFlower, id);
    auto* garden = game->views->Get<FlowersView>(View::Flowers);
    if (FlowerView* spot = garden != nullptr ? garden->Get(currentlyFocusedFlower) : nullptr) spot->Load(id, true);
}

void FlowerPickerView::CardPressed(int position) {
    if (position < 0 || position >= static_cast<int>(cards.size())) return;
    const GameData& data = game->data;
    if (cards[static_cast<std::size_t>(position)].hasId()) {
        game->Play(AudioEvents::FLOWER_SELECTED);
        SpotShows(*cards[static_cast<std::size_t>(position)].id);
        UpdateData();
        return;
    }
    if (!data.CanUnlockNewFlower()) {
        std::string text = "Collect {SCORE_LEFT} more points to unlock new flower!";
        // 12 is the length of the placeholder and must change with it. The placeholder has to stay
        // in the text, since replace throws when find comes back with npos.
        text.replace(text.find("{SCORE_LEFT}"), 12, std::to_string(data.NextFlowerCollectStillAmount()));
        if (game->dialog != nullptr) game->dialog->Show(text, 2.0f);
        return;
    }
    const std::optional<PlayerProgress::UnlockedFlower> unlocked = game->progress.UnlockFlower(position);
    if (!unlocked) return;  // every kind is owned already
    const int coins = unlocked->coins;
    // Update stops touching the cards once nothing can be unlocked, which would leave them frozen
    // at their last lean.
    ResetCardRotations();
    const std::string id = unlocked->flower.id;
    // Runs later, after the claim, so it holds copies of the position and id and checks the range
    // again. The second reset straightens the new card: once it has an id, Update skips it and
    // would leave it tilted.
    auto completed = [this, position, id]() {
        game->Play(AudioEvents::FLOWER_SELECTED);
        if (position < static_cast<int>(cards.size())) cards[static_cast<std::size_t>(position)].SetId(id);
        SpotShows(id);
        UpdateData();
        ResetCardRotations();
    };
    if (auto* picked = game->views->Open<FlowerPickedView>(View::FlowerPicked, true)) {
        picked->Show(id, coins, completed);
    } else {
        // Without the reveal view the unlock is finished at once, so the kind still reaches its
        // card and the spot.
        completed();
    }
}

}  // namespace quillmere
