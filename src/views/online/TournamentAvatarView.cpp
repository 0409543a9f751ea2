/*
 * Puts the dragon of an avatar and its shadow into the scene while the view is visible, and
 * destroys both when it is hidden. Visible drives LoadAssets and ClearAssets, and assetsLoaded
 * keeps the two paired, so repeating either does nothing. LoadAssets also wires taps on the model
 * to OnDragonTapped.
 */
#include "views/online/TournamentAvatarView.h"

#include "animation/AnimateFlyUp.h"
#include "audio/AudioEvents.h"
#include "game/AssetPools.h"
#include "game/Game.h"
#include "game/ITappable.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Animator.h"
#include "platform/render/BoxCollider.h"
#include "platform/scene/Scene.h"
#include "progress/Avatars.h"
#include "progress/Dragons.h"

namespace quillmere {

void TournamentAvatarView::Visible(bool visible, bool /*animate*/) {
    Object().SetActive(visible);
    if (visible) {
        LoadAssets(-1);
    } else {
        ClearAssets();
    }
}

void TournamentAvatarView::ViewChanged(View view, bool animate) {
    if (view == View::Menu || (view == View::Level && !game->currentLevel().isTournament())) Visible(false, animate);
}

void TournamentAvatarView::LoadAssets(int loadAvatar) {
    // A call with another avatar changes nothing while a dragon stands; ClearAssets has to come
    // first.
    if (assetsLoaded) return;
    const int chosen = loadAvatar < 0 ? game->data.avatar : loadAvatar;
    const std::optional<std::string> model = Dragons::LoadDragon(Avatars::AvatarToGem(chosen));
    if (!model) {
        Log::Error("No dragon for the avatar " + std::to_string(chosen));
        return;
    }
    avatar = game->InstantiateResource(*model);
    // assetsLoaded is still false here, so a later call tries again.
    if (avatar == nullptr) return;
    avatar->SetParent(&Object());
    avatar->SetPosition(POSITION);
    avatar->localScale = glm::vec3(SCALE);
    avatar->SetActive(true);
    animator = avatar->GetComponentInChildren<platform::Animator>();
    avatar->AddComponent<platform::BoxCollider>().center = {0.0f, 0.5f, 0.0f};
    avatar->AddComponent<ITappableDelegate>().ListenToTaps([this]() { OnDragonTapped(); });
    shadow = game->InstantiateResource("_Effects/Shadow");
    // The shadow is optional: without it the dragon still counts as loaded.
    if (shadow != nullptr) {
        shadow->SetParent(&Object());
        shadow->SetPosition(POSITION);
        shadow->localScale = glm::vec3(SCALE);
    }
    assetsLoaded = true;
}

void TournamentAvatarView::ClearAssets() {
    if (!assetsLoaded) return;
    if (avatar != nullptr) GetScene().Destroy(*avatar);
    if (shadow != nullptr) GetScene().Destroy(*shadow);
    // Cleared along with the objects, so that OnDragonTapped finds avatar null and returns.
    avatar = nullptr;
    animator = nullptr;
    shadow = nullptr;
    assetsLoaded = false;
}

void TournamentAvatarView::OnDragonTapped() {
    if (avatar == nullptr) return;
    game->Play(AudioEvents::DRAGON_TAPPED);
    if (animator != nullptr) animator->CrossFade("Smile", 0.05f);
    if (game->pools == nullptr) return;
    const float sideways = Random::Shared().Range(-0.25f, 0.25f);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 left(-1.0f, 0.0f, 0.0f);
    // The starting height follows the dragon's scale: at SCALE 2.25 it is 1.3 * 2.25 = 2.925 units
    // up, with up to 0.25 to either side.
    AnimateFlyUp::Animate(game->pools->hearts,
                          avatar->Position() + up * (1.3f * avatar->localScale.x) + left * sideways, 0.7f);
}

}  // namespace quillmere
