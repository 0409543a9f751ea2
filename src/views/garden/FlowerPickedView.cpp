/*
 * Runs the reveal of a newly picked flower, from a hidden card to the claimed coins. Show resets
 * the parts and starts Sequence, which brings the card in, waits for a tap, spins the card and
 * swaps the mystery for the picture. Update sways the card while swaying_ is set, and Claim,
 * reachable once the button appears, fades everything out, reports completion and closes the view.
 * The animations are tracked so that StopAll can end them together before a new show, a claim or a
 * hide writes to the same parts.
 */
#include "views/garden/FlowerPickedView.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "audio/AudioEvents.h"
#include "game/Game.h"
#include "platform/input/Input.h"
#include "platform/render/ParticleSystem.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/Flowers.h"
#include "views/widgets/InterfacePoint.h"

namespace quillmere {

namespace {

constexpr float COINS_DISTANCE = 2.0f;  // flying coins start in front of the interface

// Returns null when the resource cannot be instantiated or holds no particle system, so callers
// test the result before using it.
platform::ParticleSystem* Effect(Game& game, const char* resource, platform::SceneObject& under) {
    platform::SceneObject* object = game.InstantiateResource(resource);
    if (object == nullptr) return nullptr;
    object->SetParent(&under, false);
    auto* particles = object->GetComponentInChildren<platform::ParticleSystem>(true);
    // At half their size round the card.
    if (particles != nullptr) particles->shapeRadius *= 0.5f;
    return particles;
}

glm::quat AboutScreenAxis(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)); }

void Fade(platform::UiImage* image, float alpha) {
    if (image != nullptr) image->color.a = alpha;
}

}  // namespace

void FlowerPickedView::Create() {
    background = Object().GetComponent<platform::UiImage>();
    glow = FindRecursive<platform::UiImage>("Glow");
    text = FindRecursive<platform::UiText>("Text");
    coins = FindRecursive<platform::UiText>("Coins");
    card = FindRecursive<platform::RectTransform>("Card");
    mystery = FindRecursive("Mystery");
    middle = FindRecursive<platform::UiImage>("Middle");
    highlight = FindRecursive<platform::UiImage>("Highlight");
    claimButton = FindRecursive<platform::Button>("ClaimButton");
    burst = Effect(*game, "_Effects/Burst", Object());
    sparkle = Effect(*game, "_Effects/Sparkle", Object());
    // Kept still until the reveal plays it.
    if (sparkle != nullptr) sparkle->Stop();
}

void FlowerPickedView::Visible(bool visible, bool /*animate*/) {
    Object().SetActive(visible);
    // A reveal hidden before its claim neither goes on nor calls completed_, which is called only
    // at the end of Claim.
    if (!visible) {
        StopAll();
        swaying_ = false;
    }
}

void FlowerPickedView::StopAll() {
    for (const platform::RoutineHandle& running : running_) StopRoutine(running);
    running_.clear();
}

// Recovers the card's present tilt in degrees, within -180 to 180, by turning the x axis with its
// rotation: at a tilt of 10 degrees the axis becomes about (0.98, 0.17), and atan2 gives 10 back.
// Sequence starts the spin from this angle so that the card does not jump.
float FlowerPickedView::CardAngle() const {
    if (card == nullptr) return 0.0f;
    const glm::vec3 x = card->Object().localRotation * glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::degrees(std::atan2(x.y, x.x));
}

// The view is reused, so everything an earlier show or claim changed is put back here: the card
// shrunk to nothing, the texts hidden, the alphas moved. The object is activated and old routines
// are stopped before the new sequence starts, so two sequences never drive the card at once.
void FlowerPickedView::Show(const std::string& id, int newCoins, std::function<void()> completed) {
    Object().SetActive(true);
    StopAll();
    id_ = id;
    newCoins_ = newCoins;
    completed_ = std::move(completed);
    revealed_ = false;
    game->Play(AudioEvents::FLOWER_CHOOSE_CARD);
    if (highlight != nullptr) highlight->Object().SetActive(false);
    if (middle != nullptr) {
        middle->sprite = game->services.resources != nullptr
                             ? game->services.resources->Sprite(Flowers::GetFlower(id).render)
                             : nullptr;
        // The picture is set now but stays transparent until the reveal, so the flower is not
        // given away while the mystery shows.
        middle->color = {1.0f, 1.0f, 1.0f, 0.0f};
    }
    if (mystery != nullptr) mystery->SetActive(true);
    if (text != nullptr) {
        text->text = "TAP TO REVEAL!";
        text->color.a = 0.0f;
        text->Object().SetActive(true);
    }
    if (coins != nullptr) coins->Object().SetActive(false);
    if (claimButton != nullptr) {
        // Sequence adds a listener on each show; clearing here keeps one press from claiming
        // twice.
        claimButton->RemoveAllListeners();
        claimButton->Object().SetActive(false);
    }
    Fade(background, 0.0f);
    Fade(glow, 0.0f);
    if (card != nullptr) {
        card->Object().localScale = glm::vec3(0.0f, 0.0f, 1.0f);
        // glm's quaternion constructor takes w first, so this is no rotation at all.
        card->Object().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    Track(StartRoutine(Sequence()));
}

// The animations started here are not awaited: they run side by side while the routine itself
// moves on to the waits. Their callbacks capture the part's pointer directly, taken after its null
// test.
platform::Routine FlowerPickedView::Sequence() {
    platform::UiImage* back = background;
    platform::UiImage* shine = glow;
    if (back != nullptr) {
        Track(AnimationExtensions::Animate(
            *this, [back](float a) { back->color.a = a; }, 0.0f, BACKGROUND_ALPHA, 0.25f, 0.2f, Easing::Circular::Out));
    }
    if (shine != nullptr) {
        Track(AnimationExtensions::Animate(
            *this, [shine](float a) { shine->color.a = a; }, 0.0f, GLOW_ALPHA, 0.25f, 0.2f, Easing::Circular::Out));
    }
    if (platform::UiText* line = text) {
        Track(AnimationExtensions::Animate(
            *this, [line](float a) { line->color.a = a; }, 0.0f, 1.0f, 1.0f, 0.25f, Easing::Circular::In));
    }
    if (card != nullptr) {
        platform::SceneObject* shown = &card->Object();
        Track(AnimationExtensions::Animate(
            *this, [shown](float s) { shown->localScale = glm::vec3(s, s, 1.0f); }, 0.0f, 1.0f, 0.5f, 0.25f,
            Easing::Bounce::Out));
        // Both effects are placed at the card now, well before the reveal plays them.
        const glm::vec3 front = InterfacePoint::World(*card, EFFECTS_DISTANCE);
        for (platform::ParticleSystem* effect : {burst, sparkle}) {
            if (effect != nullptr) effect->Object().SetPosition(front);
        }
    }
    swaying_ = true;

    // Pointer presses during this wait are not seen, since the loop below only asks about the
    // current frame. Enter is tested as held, so a key kept down through the wait reveals at once.
    co_await platform::WaitSeconds(TAP_AFTER);
    for (;;) {
        const platform::Input& input = GetInput();
        if (input.PointerPressedThisFrame() || input.KeyHeld(platform::Key::Enter)) break;
        co_await platform::NextFrame{};
    }

    game->Play(AudioEvents::FLOWER_REVEAL);
    // Must be cleared before the spin, or Update would overwrite the card's rotation every frame.
    swaying_ = false;
    if (text != nullptr) text->Object().SetActive(false);
    if (card != nullptr) {
        platform::SceneObject* spun = &card->Object();
        Track(AnimationExtensions::Animate(
            *this, [spun](float degrees) { spun->localRotation = AboutScreenAxis(degrees); }, CardAngle(), SPIN_DEGREES,
            SPIN_SECONDS, 0.0f, Easing::Exponential::In));
    }
    if (shine != nullptr) {
        Track(AnimationExtensions::Animate(
            *this, [shine](float a) { shine->color.a = a; }, GLOW_ALPHA, 1.0f, SPIN_SECONDS, 0.0f,
            Easing::Exponential::In));
    }
    // Added while the button is still inactive; it is shown only after the spin, so the claim
    // cannot come before the reveal.
    if (claimButton != nullptr) claimButton->AddListener([this]() { Claim(); });

    // As long as the spin, which eases in and so is fastest at its end: the mystery gives way to
    // the picture at that moment.
    co_await platform::WaitSeconds(SPIN_SECONDS);
    if (burst != nullptr) burst->Play();
    if (sparkle != nullptr) sparkle->Play();
    if (middle != nullptr) middle->color = glm::vec4(1.0f);
    if (mystery != nullptr) mystery->SetActive(false);
    if (highlight != nullptr) highlight->Object().SetActive(true);
    if (claimButton != nullptr) claimButton->Object().SetActive(true);
    if (text != nullptr) {
        text->text = "NEW FLOWER\nUNLOCKED!";
        text->color.a = 1.0f;
        text->Object().SetActive(true);
    }
    revealed_ = true;
    if (platform::UiText* count = coins) {
        // Written at once so that a number left from an earlier show is not seen before the count
        // begins.
        count->text = "+1";
        count->Object().SetActive(true);
        // Rounded half to even, as the count passes each whole number.
        Track(AnimationExtensions::Animate(
            *this, [count](float n) { count->text = "+" + std::to_string(static_cast<int>(std::nearbyint(n))); }, 1.0f,
            static_cast<float>(newCoins_), 1.0f, 0.2f, Easing::Circular::In));
    }
}

void FlowerPickedView::Update() {
    if (swaying_ && card != nullptr) {
        // The sine swings the card between minus and plus SWAY_DEGREES, a full swing taking 2 pi /
        // 6, about 1.05, of the running time. The phase follows the running clock, not the moment
        // the sway began.
        card->Object().localRotation =
            AboutScreenAxis(SWAY_DEGREES * static_cast<float>(std::sin(6.0 * GetTime().runningTime)));
    }
}

void FlowerPickedView::Claim() {
    // Dropped first, so a second press during the fade-out cannot claim again.
    if (claimButton != nullptr) claimButton->RemoveAllListeners();
    // Ends the count-up and whatever else is still tracked before the fades below start on the
    // same parts.
    StopAll();
    game->Play(AudioEvents::FLOWER_CLAIM);
    if (text != nullptr) text->Object().SetActive(false);
    if (claimButton != nullptr) claimButton->Object().SetActive(false);
    // From where each shows now: the glow shines fully after the spin.
    if (platform::UiImage* shine = glow) {
        Track(AnimationExtensions::Animate(
            *this, [shine](float a) { shine->color.a = a; }, shine->color.a, 0.0f, 0.5f, 0.0f, Easing::Circular::Out));
    }
    if (platform::UiImage* back = background) {
        Track(AnimationExtensions::Animate(
            *this, [back](float a) { back->color.a = a; }, back->color.a, 0.0f, 0.5f, 0.0f, Easing::Circular::Out));
    }
    // The callback is moved out and completed_ cleared before the call, so it runs at most once
    // per show and stays alive while it runs. It is called before the view closes.
    auto finish = [this]() {
        std::function<void()> completed = std::move(completed_);
        completed_ = nullptr;
        if (completed) completed();
        game->views->Close(View::FlowerPicked, true);
    };
    // The end of the shrink triggers finish; without a card there is no shrink to wait for, so it
    // runs immediately.
    if (card != nullptr) {
        platform::SceneObject* shown = &card->Object();
        Track(AnimationExtensions::Animate(
            *this, [shown](float s) { shown->localScale = glm::vec3(s, s, 1.0f); }, 1.0f, 0.0f, 0.5f, 0.0f,
            Easing::Bounce::In, finish));
    } else {
        finish();
    }
    // The coins set off from their label as the card starts to shrink, not after it; a reward of
    // zero launches none.
    auto* from = coins != nullptr ? coins->Object().GetComponent<platform::RectTransform>() : nullptr;
    if (from != nullptr && newCoins_ > 0)
        game->AnimateCoinsCollected(newCoins_, InterfacePoint::World(*from, COINS_DISTANCE));
}

}  // namespace quillmere
