#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "board/Tile.h"
#include "game/BaseView.h"

namespace quillmere {

namespace platform {
class TextRenderer;
}

// The dressing of a match of one player against another: the player's dragon
// and an opponent's facing each other above the board, with a score bar.
// Nothing in the game starts a match yet, so it stays unloaded and hidden
// unless Load is called.
class TwoPlayerView final : public BaseView {
public:
    static constexpr glm::vec3 leftPlayerPosition{-1.5f, 2.75f, 10.0f};  // world units
    static constexpr glm::vec3 rightPlayerPosition{1.5f, 2.75f, 10.0f};
    static constexpr glm::vec3 matchBarPosition{0.0f, 2.4f, 5.0f};
    static constexpr glm::vec3 cameraPosition{0.0f, 4.0f, -20.0f};
    static constexpr float CAMERA_PITCH = 0.08726646f;  // radians (5 degrees) about the x axis
    static glm::quat cameraRotation() { return glm::angleAxis(CAMERA_PITCH, glm::vec3(1.0f, 0.0f, 0.0f)); }

    platform::Handle<platform::SceneObject> parent;  // "TwoPlayerMatch", gone with a scene reload
    platform::TextRenderer* player1Score = nullptr;
    platform::TextRenderer* player2Score = nullptr;
    bool loaded = false;

    void Create() override {}
    void Visible(bool visible, bool animate) override;
    void Step(const Steps& steps) override;

    void Load();
    void LoadPlayer(Tile tile, platform::SceneObject& under, glm::vec3 position, float rotate);
    void AnimateIn();
};

}  // namespace quillmere
