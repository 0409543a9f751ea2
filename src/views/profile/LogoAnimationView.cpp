/*
 * Runs the logo's two independent layers of animation. Moves of the whole word act on the logo
 * object, started by ViewChanged through AnimateIn and AnimateOut, while a tap sets the letters
 * dancing on their own transforms, so both can run at once. Create has to come first, as it
 * gathers the letters and the resting position the moves rely on.
 */
#include "views/profile/LogoAnimationView.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "animation/ShapeCurve.h"
#include "animation/TransformReset.h"
#include "audio/AudioEvents.h"
#include "game/Game.h"
#include "platform/core/Random.h"
#include "platform/render/BoxCollider.h"
#include "platform/scene/Scene.h"

namespace quillmere {

namespace {

// Up and back down over a letter's dance: 0 at its ends, 1 halfway.
const ShapeCurve& Jump() {
    static const ShapeCurve curve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    return curve;
}

}  // namespace

void LogoAnimationView::Create() {
    platform::SceneObject& logo = Object();
    logo.localPosition = POSITION;
    if (platform::SceneObject* word = game->InstantiateResource("_Logo/Logo")) {
        // The letters become the logo's own children; the copy's holder goes.
        const std::vector<platform::SceneObject*> children = word->Children();
        // The loop walks a copy of the child list, since reparenting changes the list it came
        // from.
        for (platform::SceneObject* letter : children) letter->SetParent(&logo, false);
        // Destroyed only once the letters have moved out, or they would go with it.
        GetScene().Destroy(*word);
    }
    // The order of the children becomes the order in which the letters dance.
    for (platform::SceneObject* letter : logo.Children()) letters.push_back(&letter->AddComponent<TransformReset>());
    // The whole word takes taps: about 5.7 units long and 0.72 tall.
    auto& collider = logo.AddComponent<platform::BoxCollider>();
    collider.size = {6.0f, 1.0f, 1.0f};
    initialPosition = logo.localPosition;
    Show(false);
}

void LogoAnimationView::Show(bool shown) { Object().SetActive(shown); }

void LogoAnimationView::StopMoves() {
    StopRoutine(move_);
    StopRoutine(scale_);
}

void LogoAnimationView::ViewChanged(View view, bool animate) {
    const bool menu = view == View::Menu;
    const bool covered = view == View::Level || view == View::Profile;
    if (!menu && !covered) return;  // a pop-up over the menu leaves the logo as it is
    if (animate) {
        if (menu) {
            AnimateIn(0.2f, false);
        } else {
            AnimateOut();
        }
        return;
    }
    // A move still running would go on writing over the position and scale set here.
    StopMoves();
    Object().localPosition = initialPosition;
    Object().localScale = glm::vec3(SHOWN_SCALE);
    Show(menu);
}

void LogoAnimationView::AnimateIn(float delay, bool animateAlways) {
    if (IsShown() && !animateAlways) return;
    Show(true);
    StopMoves();
    platform::SceneObject* logo = &Object();
    // Zeroed at once because the growth waits for its delay; the word would otherwise stand at its
    // old size until then.
    logo->localScale = glm::vec3(0.0f);
    move_ = AnimationExtensions::Animate(
        *this, [logo](glm::vec3 p) { logo->localPosition = p; }, initialPosition + glm::vec3(0.0f, 1.0f, 0.0f),
        initialPosition, 1.0f, delay, Easing::Circular::Out);
    // With a delay of 0.2 the word grows from 0.25 s to 1.0 s, while its fall lasts from 0.2 s to
    // 1.2 s.
    scale_ = AnimationExtensions::Animate(
        *this, [logo](float s) { logo->localScale = glm::vec3(s); }, 0.0f, SHOWN_SCALE, 0.75f, delay + 0.05f,
        Easing::Bounce::Out);
    game->Play(AudioEvents::LOGO_ANIMATE_IN);
}

void LogoAnimationView::AnimateOut() {
    if (!IsShown()) return;
    game->Play(AudioEvents::LOGO_ANIMATE_OUT);
    StopMoves();
    platform::SceneObject* logo = &Object();
    // From the size it shows at (a drop-in may still be growing), so it never jumps.
    const float from = logo->localScale.x;
    // Hiding waits for the end of the shrink, 0.1 + 0.3 = 0.4 s after the call.
    scale_ = AnimationExtensions::Animate(
        *this, [logo](float s) { logo->localScale = glm::vec3(s); }, from, 0.0f, 0.3f, 0.1f, Easing::Circular::Out,
        [this]() { Show(false); });
}

void LogoAnimationView::OnTap() {
    if (game->views == nullptr || !game->views->IsCurrent({View::Menu, View::Level})) return;
    game->Play(AudioEvents::LOGO_TAPPED);
    AnimateLetters(Random::Shared().Range(0, 3), 0.0f, LETTER_STAGGER);
}

void LogoAnimationView::AnimateLetters(int kind, float delay, float stagger) {
    // Earlier dances stop before the letters are reset, or they would write over the reset pose.
    for (const platform::RoutineHandle& running : letterMoves_) StopRoutine(running);
    letterMoves_.clear();
    for (std::size_t n = 0; n < letters.size(); ++n) {
        TransformReset* letter = letters[n];
        // Each dance changes only position, rotation or scale, so an interrupted dance of another
        // kind has to be undone here.
        letter->Reset();
        platform::SceneObject* object = &letter->Object();
        const glm::vec3 position = letter->initialPosition;
        const glm::quat rotation = letter->initialRotation;
        const glm::vec3 scale = letter->initialScale;
        AnimationExtensions::FloatSetter dance;
        // Each kind is back at the initial pose when t reaches 1: the jump curve returns to 0 and
        // the spin completes a full turn.
        switch (kind) {
        case 0:
            dance = [object, position](float t) {
                object->localPosition = position + glm::vec3(0.0f, 0.4f * Jump().Evaluate(t), 0.0f);
            };
            break;
        case 1:
            dance = [object, rotation](float t) {
                object->localRotation =
                    rotation * glm::angleAxis(glm::two_pi<float>() * t, glm::vec3(0.0f, 1.0f, 0.0f));
            };
            break;
        // Also takes a kind outside 0 to 2. Halfway the scale is 1 + 0.5 * 1 = 1.5 times the
        // initial one.
        default:
            dance = [object, scale](float t) { object->localScale = scale * (1.0f + 0.5f * Jump().Evaluate(t)); };
            break;
        }
        // After a tap the fifth letter (n = 4) starts at 4 * 0.04 = 0.16 s and ends at 0.56 s, so
        // neighbouring dances overlap.
        letterMoves_.push_back(AnimationExtensions::Animate(*this, dance, 0.0f, 1.0f, LETTER_SECONDS,
                                                            delay + static_cast<float>(n) * stagger,
                                                            Easing::Circular::InOut));
    }
}

}  // namespace quillmere
