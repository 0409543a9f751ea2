#pragma once

#include "game/Game.h"

namespace quillmere {

namespace platform {
class Scene;
}

// The game's scene: the main camera over the sky, the interface's "Canvas"
// (its "SafeArea", the top bar and the menu's controls, from the layout
// "_Scenes/Game"), the title's "Logo", and the controller on "Game", which
// creates every view and runs the purchase effect unless its services name
// another. The same scene runs in the window and headless.
class GameScene final {
public:
    // World objects nearer the camera than this draw over the interface
    // (coins flying to the counter, the dragons of a completed level).
    static constexpr float CANVAS_PLANE_DISTANCE = 5.0f;

    static Game& Build(platform::Scene& scene, GameServices services);
};

}  // namespace quillmere
