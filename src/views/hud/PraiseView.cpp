/*
 * Floats a random word of praise over the board after a squash that is big enough. Each move's
 * steps arrive in Step, which stops at the first one HighEnoughMatch accepts; AnimateRandom then
 * picks the word and Animate runs it together with the sparkle. The object is active only while a
 * word plays: Create leaves it inactive and the end of the animation hides it again. LateUpdate
 * keeps the sparkle at the marker's point on the screen, frame by frame.
 */
#include "views/hud/PraiseView.h"

#include <algorithm>
#include <cmath>

#include "animation/AnimationExtensions.h"
#include "animation/Easing.h"
#include "audio/AudioEvents.h"
#include "board/Tile.h"
#include "game/Game.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "views/widgets/InterfacePoint.h"

namespace quillmere {

using platform::SceneObject;

void PraiseView::Create() {
    praise = Object().GetComponent<platform::UiText>();
    rectTransform = Object().GetComponent<platform::RectTransform>();
    // Read before the sparkle is parented below: with no marker in the layout, the effect itself
    // would otherwise be the first child.
    if (!Object().Children().empty())
        sparkleMarker_ = Object().Children().front()->GetComponent<platform::RectTransform>();
    // The sparkle is a world effect: it follows the word on the screen from in front of the camera.
    if (SceneObject* effect = game->InstantiateResource("_Effects/Sparkle")) {
        sparkle = effect->GetComponentInChildren<platform::ParticleSystem>(true);
        // Around the word rather than over the whole board.
        if (sparkle != nullptr) sparkle->shapeRadius = 1.5f;
        sparkleObject_ = effect->GetHandle();
        effect->SetParent(&Object(), true);
        effect->SetActive(false);
    }
    Object().SetActive(false);
}

void PraiseView::Step(const Steps& steps) {
    for (const quillmere::Step& step : steps) {
        if (step.squashed && HighEnoughMatch(step)) {
            AnimateRandom();
            return;
        }
    }
}

bool PraiseView::HighEnoughMatch(const quillmere::Step& step) {
    if (Random::Shared().Range(0, 2) == 0) return false;
    const int g = step.tile ? Tiles::GemIndex(step.tile->tile) : -1;
    // The higher the tile's rank, the smaller the squash that counts: a squashCount of 3 is enough
    // from Penta up, while Tri needs 4.
    return (step.squashCount > 4 && g >= Tiles::GemIndex(Tile::Crystal)) ||
           (step.squashCount > 3 && g >= Tiles::GemIndex(Tile::Tri)) ||
           (step.squashCount > 2 && g >= Tiles::GemIndex(Tile::Penta)) ||
           (step.squashCount > 1 && g >= Tiles::GemIndex(Tile::Sapphire));
}

void PraiseView::AnimateRandom() {
    Animate(praises[static_cast<std::size_t>(Random::Shared().Range(0, static_cast<int>(praises.size())))]);
}

void PraiseView::Animate(const std::string& text) {
    game->Play(AudioEvents::PRAISE);
    if (praise != nullptr) praise->text = text;
    Object().SetActive(true);
    // Off here and on again at the end, so a praise that cuts in on another takes the effect
    // through a fresh activation.
    if (SceneObject* effect = sparkleObject_.Get()) effect->SetActive(false);
    // Two running routines would both write the word's position and alpha.
    StopRoutine(animation);
    animation = AnimationExtensions::Animate(
        *this,
        [this](float t) {
            // Rises from y = -450 to y = 150.
            if (rectTransform != nullptr)
                rectTransform->anchoredPosition = {0.0f, 600.0f * std::clamp(t, 0.0f, 1.0f) - 450.0f};
            // A tent that peaks at t = 0.5, then squared to soften both ends: t = 0.25 gives 0.5,
            // so an alpha of 0.25.
            const float fade = 1.0f - std::abs(2.0f * t - 1.0f);
            if (praise != nullptr) praise->color.a = fade * fade;
        },
        0.0f, 1.0f, 4.5f, 0.0f, Easing::Quintic::Out, [this]() { Object().SetActive(false); });
    if (SceneObject* effect = sparkleObject_.Get()) {
        effect->SetActive(true);
        // sparkle is a plain pointer into the effect, so it is used only while the effect's handle
        // still resolves.
        if (sparkle != nullptr) sparkle->Play();
    }
}

void PraiseView::LateUpdate() {
    SceneObject* effect = sparkleObject_.Get();
    if (effect == nullptr || sparkleMarker_ == nullptr) return;
    effect->SetPosition(InterfacePoint::World(*sparkleMarker_, SPARKLE_DEPTH));
}

}  // namespace quillmere
