#include "views/widgets/PopupPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/PressSink.h"
#include "resources/UiSprites.h"

namespace quillmere {
namespace {

using platform::RectTransform;
using platform::SceneObject;
using platform::UiImage;

const glm::vec4 BODY_INK{0.2f, 0.26f, 0.4f, 1.0f};
const glm::vec4 SHADOW{0.03f, 0.05f, 0.16f, 0.35f};

RectTransform& Element(platform::Scene& scene, SceneObject& parent, const std::string& name) {
    return scene.CreateObject(name, &parent).AddComponent<RectTransform>();
}

UiImage& Picture(RectTransform& rect, std::shared_ptr<const platform::Image> sprite, glm::vec4 color,
                 UiImage::Type type = UiImage::Type::Sliced) {
    UiImage& image = rect.Object().AddComponent<UiImage>();
    image.sprite = std::move(sprite);
    image.type = type;
    image.color = color;
    // The dimmed root is the one image here that takes the pointer; the close button is pressed
    // through its own rect, not through its art.
    image.raycastTarget = false;
    return image;
}

// A darker shade of a colour, for the close button's face.
glm::vec4 Darker(glm::vec4 color, float by) { return {color.r * by, color.g * by, color.b * by, color.a}; }

}  // namespace

PopupPanel::Parts PopupPanel::Create(platform::Scene& scene, platform::SceneObject& parent, const std::string& name,
                                     const Options& options) {
    return Build(scene, Element(scene, parent, name), options);
}

PopupPanel::Parts PopupPanel::Build(platform::Scene& scene, platform::RectTransform& root, const Options& options) {
    Parts parts;
    root.Stretch();
    UiImage& dim = root.Object().AddComponent<UiImage>();
    dim.color = DIM_COLOR;
    dim.raycastTarget = true;  // a tap beside the panel reaches nothing below
    parts.root = &root.Object();

    RectTransform& popup = Element(scene, root.Object(), options.panelName);
    popup.sizeDelta = options.size;
    parts.popup = &popup;
    // Every button label on the panel, in its foot row or placed by a layout, takes one size.
    popup.Object().AddComponent<platform::UiTextGroup>();

    // Below the panel and a little lower, as if lit from above.
    RectTransform& shadow = Element(scene, popup.Object(), "Shadow");
    shadow.Stretch();
    shadow.sizeDelta = {48.0f, 48.0f};
    shadow.anchoredPosition = {0.0f, -18.0f};
    Picture(shadow, UiSprites::SoftShadow(), SHADOW);

    RectTransform& panel = Element(scene, popup.Object(), "Panel");
    panel.Stretch();
    Picture(panel, UiSprites::RoundedRect(), glm::vec4(1.0f));

    RectTransform& header = Element(scene, popup.Object(), "PopUpHeader");
    header.anchorMin = {0.0f, 1.0f};
    header.anchorMax = {1.0f, 1.0f};
    header.pivot = {0.5f, 1.0f};
    header.sizeDelta = {0.0f, HEADER_HEIGHT};
    Picture(header, UiSprites::RoundedTop(), options.headerColor);

    // The close button's right edge is this far in from the ribbon's.
    const float closeInset = (HEADER_HEIGHT - CLOSE_SIZE) * 0.5f + 8.0f;
    RectTransform& title = Element(scene, header.Object(), "PopUpHeaderText");
    title.Stretch();
    // Clear of the close button, with a gap, on both sides (so it stays centred).
    title.sizeDelta = {-2.0f * (closeInset + CLOSE_SIZE + MARGIN * 0.5f), 0.0f};
    auto& headerText = title.Object().AddComponent<platform::UiText>();
    headerText.text = options.header;
    headerText.weight = platform::FontWeight::Bold;
    headerText.fontSize = 84.0f;
    headerText.wrap = false;
    headerText.shrinkToFit = true;
    headerText.minFontSize = 40.0f;
    headerText.color = glm::vec4(1.0f);
    parts.header = &headerText;

    // The close button: a white ring around a darker disc of the ribbon's colour, with a white cross.
    RectTransform& close = Element(scene, header.Object(), "ClosePopUp");
    close.anchorMin = close.anchorMax = {1.0f, 0.5f};
    close.pivot = {1.0f, 0.5f};
    close.anchoredPosition = {-closeInset, 0.0f};
    close.sizeDelta = glm::vec2(CLOSE_SIZE);
    parts.close = &close.Object().AddComponent<platform::Button>();
    RectTransform& face = Element(scene, close.Object(), "Face");
    face.Stretch();
    Picture(face, UiSprites::Disc(), glm::vec4(1.0f), UiImage::Type::Simple);
    RectTransform& fill = Element(scene, face.Object(), "Fill");
    fill.Stretch();
    fill.sizeDelta = glm::vec2(-14.0f);
    Picture(fill, UiSprites::Disc(), Darker(options.headerColor, 0.78f), UiImage::Type::Simple);
    RectTransform& cross = Element(scene, face.Object(), "Cross");
    cross.Stretch();
    cross.sizeDelta = glm::vec2(-CLOSE_SIZE * 0.42f);
    Picture(cross, UiSprites::Cross(), glm::vec4(1.0f), UiImage::Type::Simple);
    close.Object().AddComponent<platform::PressSink>().SetFace(face, CLOSE_SINK);

    RectTransform& body = Element(scene, popup.Object(), options.bodyName);
    body.anchorMin = {0.0f, 0.0f};
    body.anchorMax = {1.0f, 1.0f};
    body.pivot = {0.5f, 1.0f};
    // From under the ribbon to over the button row, inset by the margin.
    const float top = HEADER_HEIGHT + MARGIN;
    const float bottom = MARGIN + BUTTON_ROW_HEIGHT + MARGIN;
    body.sizeDelta = {-2.0f * MARGIN, -(top + bottom)};
    body.anchoredPosition = {0.0f, -top};
    auto& bodyText = body.Object().AddComponent<platform::UiText>();
    bodyText.text = options.body;
    bodyText.fontSize = 54.0f;
    bodyText.lineSpacing = 1.1f;
    bodyText.shrinkToFit = true;
    bodyText.minFontSize = 28.0f;
    bodyText.color = BODY_INK;
    parts.body = &bodyText;

    RectTransform& row = Element(scene, popup.Object(), "Buttons");
    row.anchorMin = {0.0f, 0.0f};
    row.anchorMax = {1.0f, 0.0f};
    row.pivot = {0.5f, 0.0f};
    row.sizeDelta = {-2.0f * MARGIN, BUTTON_ROW_HEIGHT};
    row.anchoredPosition = {0.0f, MARGIN};
    parts.buttons = &row;
    return parts;
}

platform::Button& PopupPanel::AddButton(platform::Scene& scene, const Parts& parts, const std::string& name,
                                        const std::string& label, PrimaryButton::Kind kind) {
    platform::Button& added =
        PrimaryButton::Create(scene, parts.buttons->Object(), name, label, kind, {480.0f, BUTTON_ROW_HEIGHT});
    // Lay the whole row out again: n buttons share its width with gaps between.
    constexpr float GAP = 32.0f;
    // The new button is already among the children, so the count is at least 1 and the division
    // below is sound.
    const auto& children = parts.buttons->Object().Children();
    // The row's sizeDelta.x is negative, twice the margin, so the sum is its real width: 900 - 96
    // = 804.
    const float rowWidth = parts.popup->sizeDelta.x + parts.buttons->sizeDelta.x;
    const auto count = static_cast<float>(children.size());
    // In a row of 804, one button gets the full 480, two get (804 - 32) / 2 = 386 each, with
    // centres at -209 and 209.
    const float width = std::min(480.0f, (rowWidth - GAP * (count - 1.0f)) / count);
    const float span = width * count + GAP * (count - 1.0f);
    float x = -span * 0.5f + width * 0.5f;
    for (SceneObject* child : children) {
        if (auto* rect = child->GetComponent<RectTransform>()) {
            rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
            rect->anchoredPosition = {std::round(x), 0.0f};
            // Only the width changes. PrimaryButton fixed its pills' heights when it was built,
            // but they span the root's width and follow it.
            rect->sizeDelta.x = std::floor(width);
        }
        // Steps by the unrounded width, so rounding does not add up along the row. A child without
        // a rect still uses up its place, as it was counted too.
        x += width + GAP;
    }
    return added;
}

}  // namespace quillmere
