#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/TextRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace quillmere {

// A dark outline round a world text, so a count reads over any model or
// effect: copies of the text drawn just before it, a little off to eight
// sides. They follow the text, its size and its opacity every frame, so
// whoever sets the text needs to know nothing of them.
class TextOutline final : public platform::Component {
public:
    // Puts the copies under the text's object, `width` world units out.
    static TextOutline& Add(platform::Scene& scene, platform::TextRenderer& text, glm::vec4 color, float width);

    const std::vector<platform::TextRenderer*>& Copies() const { return copies_; }
    void SetColor(glm::vec4 color) { color_ = color; }
    glm::vec4 Color() const { return color_; }

protected:
    void LateUpdate() override;

private:
    platform::TextRenderer* source_ = nullptr;
    std::vector<platform::TextRenderer*> copies_;
    glm::vec4 color_{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace quillmere
