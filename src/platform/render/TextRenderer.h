#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/render/FontWeight.h"
#include "platform/scene/Component.h"

namespace quillmere::platform {

// A line of text in the world, centred on its object, facing the camera's way.
class TextRenderer final : public Component {
public:
    std::string text;
    float fontSize = 0.3f;  // letter height in world units
    float maxWidth = 0.0f;  // world units; a longer line shrinks to fit (0: no limit)
    FontWeight weight = FontWeight::Regular;
    glm::vec4 color{1.0f};
    int sortingOrder = 10;  // text is drawn with the sprites, usually on top
    // A band round the letters, `outlineWidth` world units wide (0: none), in
    // `outlineColor`; drawn with the text as one picture, fading ahead of it.
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;
};

}  // namespace quillmere::platform
