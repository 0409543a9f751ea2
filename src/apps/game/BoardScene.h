#pragma once

#include "platform/resources/Resources.h"

namespace quillmere {

namespace platform {
class Scene;
}

// A full board as the game shows one: the plate, 9 × 9 tiles with an item on
// most of them and a glow under the gems. Used by the default start screen
// and the rendering benchmark.
class BoardScene final {
public:
    static void Build(platform::Scene& scene, const platform::Resources& resources, int width = 9, int height = 9);
};

}  // namespace quillmere
