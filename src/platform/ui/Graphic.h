#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/Image.h"
#include "platform/scene/Component.h"

namespace quillmere::platform {

// A picture filling its element's rectangle (a plain colour without one).
class UiImage final : public Component {
public:
    std::shared_ptr<const Image> sprite;
    glm::vec4 color{1.0f};
    bool raycastTarget = true;  // takes the pointer (and so hides what is under it)
};

// Text in its element's rectangle, centred. Inline sprite tags "<sprite=5>"
// draw picture 5 of `spriteSheet` at the letter height.
class UiText final : public Component {
public:
    std::string text;
    float fontSize = 48.0f;  // canvas units
    glm::vec4 color{1.0f};
    bool raycastTarget = false;
    std::vector<std::shared_ptr<const Image>> spriteSheet;

    struct Run {
        std::string text;     // a piece of text, or
        int sprite = -1;      // the index of an inline sprite
    };
    // The text split at its sprite tags; a malformed tag stays text.
    static std::vector<Run> Runs(const std::string& text);
};

}  // namespace quillmere::platform
