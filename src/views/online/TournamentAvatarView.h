#pragma once

#include "game/BaseView.h"

namespace quillmere {

namespace platform {
class Animator;
}

// The player's dragon standing above a tournament board, on its shadow; a
// tap makes it smile and sends a heart up. Shown by the controller with the
// board, hidden again when the menu or a board of the campaign comes up.
class TournamentAvatarView final : public BaseView {
public:
    platform::SceneObject* avatar = nullptr;  // the dragon model
    platform::Animator* animator = nullptr;
    platform::SceneObject* shadow = nullptr;
    bool assetsLoaded = false;

    static constexpr glm::vec3 POSITION{0.0f, 2.95f, 10.0f};  // world units
    static constexpr float SCALE = 2.25f;

    void Visible(bool visible, bool animate) override;
    void ViewChanged(View view, bool animate) override;

    // The dragon of avatar `loadAvatar`, or of the player's own avatar when it is negative.
    void LoadAssets(int loadAvatar);
    void ClearAssets();
    void OnDragonTapped();
};

}  // namespace quillmere
