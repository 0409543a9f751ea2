#pragma once

#include <glm/vec2.hpp>

namespace quillmere {

// Screens taller than 1.8 times their width get a wider camera and a smaller
// logo on the promotional scenes.
inline bool IsTallScreen(glm::vec2 screen) { return screen.y > 1.8f * screen.x; }

}  // namespace quillmere
