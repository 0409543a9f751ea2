/*
 * Builds a two-layer button: a darker pill at the bottom, a face pill of the same height resting a
 * little above it, and a label on the face. The sizes derive from the root's height, so Create
 * sets that before handing over to Build. A press moves the face down over the edge, while the
 * root with its Button stays put.
 */
#include "views/widgets/PrimaryButton.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Graphic.h"
#include "platform/ui/PressSink.h"
#include "platform/ui/RectTransform.h"
#include "resources/UiSprites.h"

namespace quillmere {
namespace {

using platform::RectTransform;
using platform::SceneObject;

RectTransform& Element(platform::Scene& scene, SceneObject& parent, const char* name) {
    return scene.CreateObject(name, &parent).AddComponent<RectTransform>();
}

// A pill filling `rect` (height `height`): the disc sliced so its halves are the round ends.
void Pill(RectTransform& rect, float height, glm::vec4 color) {
    auto& image = rect.Object().AddComponent<platform::UiImage>();
    image.sprite = PrimaryButton::Disc();
    // Slicing keeps the round ends in shape while only the middle stretches to the button's width.
    image.type = platform::UiImage::Type::Sliced;
    // The disc's 64-pixel corners become half the height.
    image.pixelsPerUnit = height > 0.0f ? image.sprite->border.top * 2.0f / height : 1.0f;
    image.color = color;
    image.raycastTarget = false;  // the button's own rect takes the pointer
}

}  // namespace

glm::vec4 PrimaryButton::FaceColor(Kind kind) {
    switch (kind) {
    case Kind::Go:
        return {0.36f, 0.78f, 0.33f, 1.0f};
    case Kind::Buy:
        return {1.0f, 0.62f, 0.16f, 1.0f};
    case Kind::Close:
        return {0.66f, 0.69f, 0.74f, 1.0f};
    }
    // Reached only by a value outside the enum; white also leaves the edge a plain grey.
    return glm::vec4(1.0f);
}

glm::vec4 PrimaryButton::EdgeColor(Kind kind) {
    // The same hue, a soft step darker: a shade, not a shadow.
    const glm::vec4 face = FaceColor(kind);
    return {face.r * 0.72f, face.g * 0.72f, face.b * 0.72f, 1.0f};
}

// A negative height counts as zero. A button 150 high gets an edge of 12, which leaves 138 for the
// face.
float PrimaryButton::EdgeHeight(glm::vec2 size) { return std::round(std::max(size.y, 0.0f) * 0.08f); }

// Taken from the rounded edge, so the sink never exceeds it and the face stays within the button:
// an edge of 12 gives 7.
float PrimaryButton::SinkDepth(glm::vec2 size) { return std::round(EdgeHeight(size) * 0.6f); }

platform::Button& PrimaryButton::Create(platform::Scene& scene, platform::SceneObject& parent, const std::string& name,
                                        const std::string& label, Kind kind, glm::vec2 size) {
    SceneObject& root = scene.CreateObject(name, &parent);
    root.AddComponent<RectTransform>().sizeDelta = size;
    return Build(scene, root, label, kind);
}

platform::Button& PrimaryButton::Build(platform::Scene& scene, platform::SceneObject& root, const std::string& label,
                                       Kind kind, const std::string& labelName, float labelInset) {
    RectTransform* rect = root.GetComponent<RectTransform>();
    if (rect == nullptr) rect = &root.AddComponent<RectTransform>();
    // Read once, here: the pills follow later changes of width through their anchors, but their
    // height, the label's size and the sink depth stay as built. The root therefore needs its
    // final height in sizeDelta before this call.
    const glm::vec2 size = rect->sizeDelta;
    const float edge = EdgeHeight(size);
    const float faceHeight = size.y - edge;
    platform::Button& button = root.AddComponent<platform::Button>();

    // Both pills are face-high and bottom-anchored; the face rests `edge` higher.
    auto layer = [&](const char* layerName, float y, glm::vec4 color) -> RectTransform& {
        RectTransform& pill = Element(scene, root, layerName);
        pill.anchorMin = {0.0f, 0.0f};
        pill.anchorMax = {1.0f, 0.0f};
        pill.pivot = {0.5f, 0.0f};
        pill.sizeDelta = {0.0f, faceHeight};
        pill.anchoredPosition = {0.0f, y};
        Pill(pill, faceHeight, color);
        return pill;
    };
    // The edge is created before the face so that the face lies over it and only the lower strip
    // shows.
    layer("Edge", 0.0f, EdgeColor(kind));
    RectTransform& face = layer("Face", edge, FaceColor(kind));

    // A child of the face, not of the root, so the label sinks together with it.
    RectTransform& text = Element(scene, face.Object(), labelName.c_str());
    text.Stretch();
    // Half the amount comes off each side: a face 138 high loses 41.4 units per side, plus
    // `labelInset`.
    text.sizeDelta = {-faceHeight * 0.6f - 2.0f * labelInset, 0.0f};  // clear of the round ends
    auto& ui = text.Object().AddComponent<platform::UiText>();
    ui.text = label;
    ui.weight = platform::FontWeight::Bold;
    ui.fontSize = std::round(faceHeight * 0.42f);
    ui.wrap = false;
    ui.shrinkToFit = true;
    ui.minFontSize = std::round(faceHeight * 0.2f);
    ui.color = glm::vec4(1.0f);
    // In a pop-up made by PopupPanel, the group is the UiTextGroup on its panel.
    ui.sharesGroupSize = true;  // with the other buttons of its pop-up or row

    root.AddComponent<platform::PressSink>().SetFace(face, SinkDepth(size));
    return button;
}

std::shared_ptr<const platform::Image> PrimaryButton::Disc() { return UiSprites::Disc(); }

}  // namespace quillmere
