/*
 * Builds a match of two dragons and a score bar under one parent object, so that a single call
 * shows or hides it all. Load has to come first: until then Visible and Step do nothing. Step
 * writes the current level's score to the first player's text only.
 */
#include "views/online/TwoPlayerView.h"

#include <string>

#include "game/CameraAnimation.h"
#include "game/Game.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Animator.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Scene.h"
#include "progress/Avatars.h"
#include "progress/Dragons.h"

namespace quillmere {
namespace {

// Gives null both when no object has the name and when the object has no text renderer.
platform::TextRenderer* WorldText(platform::SceneObject& under, std::string_view name) {
    platform::SceneObject* found = BaseView::FindRecursive(under, name);
    return found != nullptr ? found->GetComponent<platform::TextRenderer>() : nullptr;
}

}  // namespace

void TwoPlayerView::Load() {
    platform::SceneObject& match = GetScene().CreateObject("TwoPlayerMatch");
    parent = match.GetHandle();
    // The two angles are opposite, so the dragons turn towards different sides.
    LoadPlayer(Avatars::AvatarToGem(game->data.avatar), match, leftPlayerPosition, -45.0f);
    LoadPlayer(Tile::Circle, match, rightPlayerPosition, 45.0f);
    if (platform::SceneObject* bar = game->InstantiateResource("_TwoPlayerScore/TwoPlayerScore")) {
        bar->SetParent(&match);
        bar->SetPosition(matchBarPosition);
        bar->localScale = glm::vec3(1.5f);
        if (auto* name = WorldText(*bar, "Player1Name")) name->text = game->data.name;
        player1Score = WorldText(*bar, "Player1Score");
        player2Score = WorldText(*bar, "Player2Score");
    }
    loaded = true;
}

// A dragon that cannot be loaded is logged and left out together with its shadow, and Load goes on
// with the rest.
void TwoPlayerView::LoadPlayer(Tile tile, platform::SceneObject& under, glm::vec3 position, float rotate) {
    const std::optional<std::string> model = Dragons::LoadDragon(tile);
    platform::SceneObject* dragon = model ? game->InstantiateResource(*model) : nullptr;
    if (dragon == nullptr) {
        Log::Error("No dragon model for the match");
        return;
    }
    dragon->SetParent(&under);
    dragon->SetPosition(position);
    dragon->localScale = glm::vec3(1.75f);
    // Multiplied from the left, the turn is about the parent's upright axis and comes on top of
    // the rotation the model already has.
    dragon->localRotation = glm::angleAxis(glm::radians(rotate), glm::vec3(0.0f, 1.0f, 0.0f)) * dragon->localRotation;
    if (auto* animator = dragon->GetComponentInChildren<platform::Animator>()) {
        // Each dragon gets its own speed, 80 to 100 percent of normal, so two of the same model
        // drift out of step.
        animator->speed = Random::Shared().Range(0.8f, 1.0f);
    }
    if (platform::SceneObject* shadow = game->InstantiateResource("_Effects/Shadow")) {
        shadow->SetParent(&under);
        shadow->SetPosition(position);
        shadow->localScale = glm::vec3(1.75f);
    }
}

void TwoPlayerView::Visible(bool visible, bool /*animate*/) {
    if (loaded && parent) parent->SetActive(visible);
}

void TwoPlayerView::Step(const Steps& /*steps*/) {
    // player1Score points into the match object and dangles once that is gone, so the handle is
    // tested before the text is written.
    if (loaded && player1Score != nullptr && parent) player1Score->text = std::to_string(game->currentLevel().score);
}

void TwoPlayerView::AnimateIn() {
    if (game->camera != nullptr) game->camera->AnimateTo(cameraPosition, cameraRotation(), 0.0f, 0.5f, 0.0f);
}

}  // namespace quillmere
