#include "resources/TextOutline.h"

#include <cmath>

namespace quillmere {

TextOutline& TextOutline::Add(platform::Scene& scene, platform::TextRenderer& text, glm::vec4 color, float width) {
    TextOutline& outline = text.Object().AddComponent<TextOutline>();
    outline.source_ = &text;
    outline.color_ = color;
    for (int k = 0; k < 8; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / 8.0f;
        platform::SceneObject& copy = scene.CreateObject("Outline", &text.Object());
        // A hair behind, so the text wins wherever they overlap.
        copy.localPosition = {width * std::cos(a), width * std::sin(a), 0.002f};
        platform::TextRenderer& renderer = copy.AddComponent<platform::TextRenderer>();
        renderer.sortingOrder = text.sortingOrder - 1;
        outline.copies_.push_back(&renderer);
    }
    outline.LateUpdate();
    return outline;
}

void TextOutline::LateUpdate() {
    // The copies overlap one another under the text's strokes: at the text's
    // own opacity they would add up to a dark letter showing through a
    // fading one. Fading faster, they leave a fading text light.
    const float a = source_->color.a;
    const float opacity = color_.a * a * a * a * a;
    for (platform::TextRenderer* copy : copies_) {
        if (copy->text != source_->text) copy->text = source_->text;
        copy->fontSize = source_->fontSize;
        copy->maxWidth = source_->maxWidth;
        copy->weight = source_->weight;
        copy->color = {color_.r, color_.g, color_.b, opacity};
    }
}

}  // namespace quillmere
