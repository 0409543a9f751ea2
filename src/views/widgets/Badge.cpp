#include "views/widgets/Badge.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Graphic.h"
#include "resources/UiSprites.h"

namespace quillmere {
namespace {

using platform::RectTransform;
using platform::UiImage;

// Each character past the second widens the badge by this much of the height
// (about a bold digit's advance at the letter size).
constexpr float PER_CHARACTER = 0.36f;

void Pill(RectTransform& rect, glm::vec4 color, float height) {
    UiImage& image = rect.Object().AddComponent<UiImage>();
    image.sprite = UiSprites::Disc();
    image.type = UiImage::Type::Sliced;
    // The disc's corners become half the height: round ends at any width.
    image.pixelsPerUnit = height > 0.0f ? image.sprite->border.top * 2.0f / height : 1.0f;
    image.color = color;
    image.raycastTarget = false;  // a badge never hides the control it sits on
}

std::size_t Characters(std::string_view text) {
    // UTF-8: count every byte that does not continue a character.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

float Badge::Width(std::string_view text, float height) {
    const std::size_t count = Characters(text);
    const float extra = count > 2 ? static_cast<float>(count - 2) * PER_CHARACTER * height : 0.0f;
    return std::round(height + extra);
}

RectTransform& Badge::Create(platform::Scene& scene, platform::SceneObject& parent, const std::string& name,
                             const std::string& text, glm::vec4 color, float height) {
    return Build(scene, scene.CreateObject(name, &parent).AddComponent<RectTransform>(), text, color, height);
}

RectTransform& Badge::Build(platform::Scene& scene, RectTransform& root, const std::string& text, glm::vec4 color,
                            float height) {
    height = std::max(height, 1.0f);
    root.sizeDelta = {height, height};
    Pill(root, glm::vec4(1.0f), height);

    const float rim = std::round(height * RIM);
    RectTransform& fill = scene.CreateObject("Fill", &root.Object()).AddComponent<RectTransform>();
    fill.Stretch();
    fill.sizeDelta = glm::vec2(-2.0f * rim);
    Pill(fill, color, height - 2.0f * rim);

    RectTransform& count = scene.CreateObject("Count", &root.Object()).AddComponent<RectTransform>();
    count.Stretch();
    auto& label = count.Object().AddComponent<platform::UiText>();
    label.weight = platform::FontWeight::Bold;
    label.fontSize = std::round(height * LETTER);
    label.wrap = false;
    label.shrinkToFit = true;  // a wider face than this estimate still fits
    label.minFontSize = std::round(height * 0.3f);
    label.color = glm::vec4(1.0f);
    SetText(root, text);
    return root;
}

void Badge::SetText(RectTransform& badge, const std::string& text) {
    platform::SceneObject* count = badge.Object().Find("Count");
    auto* label = count != nullptr ? count->GetComponent<platform::UiText>() : nullptr;
    if (label == nullptr) return;
    label->text = text;
    badge.sizeDelta.x = Width(text, badge.sizeDelta.y);
}

}  // namespace quillmere
