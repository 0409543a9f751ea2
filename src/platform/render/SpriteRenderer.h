#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Image.h"
#include "platform/scene/Component.h"

namespace quillmere::platform {

// A flat picture (or a plain coloured rectangle without one) facing the
// camera's way, centred on its object, `size` world units large.
class SpriteRenderer final : public Component {
public:
    std::shared_ptr<const Image> sprite;
    glm::vec4 color{1.0f};
    glm::vec2 size{1.0f};
    int sortingOrder = 0;  // higher draws later (on top)
    // Part of the world's backdrop (a sky, a board's plate and cells): drawn
    // first, by sorting order among the backdrop's sprites, under every model
    // (a translucent one shows it through) and every other sprite, and kept
    // as one picture while none of it changes.
    bool backdrop = false;
};

}  // namespace quillmere::platform
