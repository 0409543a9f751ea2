/*
 * Builds a pill-shaped push button out of scene objects: a root with the button component and two
 * overlapping pills, the upper one carrying the label. Create works out its measurements from the
 * requested size, and Pill makes each layer from two discs and a bar. Disc paints the picture for
 * the round ends, which all of these pills share. That picture is the only state kept here;
 * everything else belongs to the scene.
 */
#include "resources/PrimaryButton.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Graphic.h"
#include "platform/ui/PressSink.h"
#include "platform/ui/RectTransform.h"

namespace quillmere {
namespace {

using platform::RectTransform;
using platform::SceneObject;

RectTransform& Element(platform::Scene& scene, SceneObject& parent, const char* name) {
    return scene.CreateObject(name, &parent).AddComponent<RectTransform>();
}

// A pill filling `rect` (height `height`): a disc at each end and a bar between their centres.
void Pill(platform::Scene& scene, RectTransform& rect, float height, glm::vec4 color) {
    // For a disc `anchorX` is both anchor and pivot, which pins its outer side to that end of the
    // rect. The bar uses it only as its pivot.
    const struct {
        const char* name;
        float anchorX;
        bool disc;
    } parts[] = {{"Left", 0.0f, true}, {"Right", 1.0f, true}, {"Middle", 0.5f, false}};
    for (const auto& part : parts) {
        RectTransform& piece = Element(scene, rect.Object(), part.name);
        piece.anchorMin = {part.disc ? part.anchorX : 0.0f, 0.0f};
        piece.anchorMax = {part.disc ? part.anchorX : 1.0f, 1.0f};
        piece.pivot = {part.anchorX, 0.5f};
        // The bar is as wide as the rect less one height, half a disc at each end: in a pill 300
        // by 92 it is 208 wide, from 46 to 254. A disc has both anchors at one x, so `height` is
        // its whole width.
        piece.sizeDelta = {part.disc ? height : -height, 0.0f};
        auto& image = piece.Object().AddComponent<platform::UiImage>();
        image.color = color;
        image.raycastTarget = false;  // the button's own rect takes the pointer
        if (part.disc) image.sprite = PrimaryButton::Disc();
    }
}

}  // namespace

glm::vec4 PrimaryButton::FaceColor(Kind kind) {
    switch (kind) {
        case Kind::Go: return {0.36f, 0.78f, 0.33f, 1.0f};
        case Kind::Buy: return {1.0f, 0.62f, 0.16f, 1.0f};
        case Kind::Close: return {0.66f, 0.69f, 0.74f, 1.0f};
    }
    // Reached only by a value outside the three kinds.
    return glm::vec4(1.0f);
}

glm::vec4 PrimaryButton::EdgeColor(Kind kind) {
    // The same hue, a soft step darker: a shade, not a shadow.
    const glm::vec4 face = FaceColor(kind);
    return {face.r * 0.72f, face.g * 0.72f, face.b * 0.72f, 1.0f};
}

// In whole units, with a negative height taken as zero: 100 gives 8, and 6 or less gives no edge.
float PrimaryButton::EdgeHeight(glm::vec2 size) { return std::round(std::max(size.y, 0.0f) * 0.08f); }

// Never deeper than the edge, since 0.6 of a whole number rounds to at most that number: an edge
// of 8 gives 5.
float PrimaryButton::SinkDepth(glm::vec2 size) { return std::round(EdgeHeight(size) * 0.6f); }

platform::Button& PrimaryButton::Create(platform::Scene& scene, platform::SceneObject& parent, const std::string& name,
                                        const std::string& label, Kind kind, glm::vec2 size) {
    const float edge = EdgeHeight(size);
    const float faceHeight = size.y - edge;
    SceneObject& root = scene.CreateObject(name, &parent);
    RectTransform& rect = root.AddComponent<RectTransform>();
    rect.sizeDelta = size;
    platform::Button& button = root.AddComponent<platform::Button>();

    // Both pills are face-high and bottom-anchored; the face rests `edge` higher.
    auto layer = [&](const char* layerName, float y, glm::vec4 color) -> RectTransform& {
        RectTransform& pill = Element(scene, root, layerName);
        pill.anchorMin = {0.0f, 0.0f};
        pill.anchorMax = {1.0f, 0.0f};
        pill.pivot = {0.5f, 0.0f};
        pill.sizeDelta = {0.0f, faceHeight};
        pill.anchoredPosition = {0.0f, y};
        Pill(scene, pill, faceHeight, color);
        return pill;
    };
    // In a button 100 high the edge pill covers 0 to 92 and the face 8 to 100, so together they
    // fill the height and the edge shows under the face.
    layer("Edge", 0.0f, EdgeColor(kind));
    RectTransform& face = layer("Face", edge, FaceColor(kind));

    // A child of the face rather than the root, so the label goes wherever the face is moved.
    RectTransform& text = Element(scene, face.Object(), "Label");
    text.Stretch();
    text.sizeDelta = {-faceHeight * 0.6f, 0.0f};  // clear of the round ends
    auto& ui = text.Object().AddComponent<platform::UiText>();
    ui.text = label;
    ui.weight = platform::FontWeight::Bold;
    ui.fontSize = std::round(faceHeight * 0.42f);
    ui.wrap = false;
    ui.shrinkToFit = true;
    ui.minFontSize = std::round(faceHeight * 0.2f);
    ui.color = glm::vec4(1.0f);

    root.AddComponent<platform::PressSink>().SetFace(face, SinkDepth(size));
    return button;
}

// Painted on the first call and kept until the program ends.
std::shared_ptr<const platform::Image> PrimaryButton::Disc() {
    static const std::shared_ptr<const platform::Image> disc = [] {
        constexpr int SIDE = 128;
        auto image = std::make_shared<platform::Image>();
        image->name = "PillEnd";
        image->width = image->height = SIDE;
        image->rgba.resize(SIDE * SIDE * 4);
        const float radius = SIDE * 0.5f;
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x) {
                // Measured from the pixel's centre: pixel (0, 64) lies about 63.5 from the middle,
                // which gives a coverage of 0.83 and an alpha of 212.
                const float dx = static_cast<float>(x) + 0.5f - radius;
                const float dy = static_cast<float>(y) + 0.5f - radius;
                // Coverage over about a pixel and a half, so the rim stays smooth when scaled.
                const float coverage = std::clamp((radius - std::sqrt(dx * dx + dy * dy)) / 1.5f + 0.5f, 0.0f, 1.0f);
                std::uint8_t* p = &image->rgba[(static_cast<std::size_t>(y) * SIDE + static_cast<std::size_t>(x)) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
            }
        }
        return image;
    }();
    return disc;
}

}  // namespace quillmere
