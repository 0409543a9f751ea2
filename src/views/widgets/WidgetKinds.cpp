/*
 * Turns layout nodes into buttons, badges and pop-ups by registering one builder for each kind.
 * The builders read their keys through small helpers that fall back to a default when a value is
 * missing or of the wrong type, then hand the result to the widget's own Build. A pop-up also
 * passes its content nodes back to the layout loader, which builds them inside the panel.
 */
#include "views/widgets/WidgetKinds.h"

#include "platform/resources/Resources.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "views/widgets/Badge.h"
#include "views/widgets/PopupPanel.h"
#include "views/widgets/PrimaryButton.h"

namespace quillmere {
namespace {

std::string Text(const Json& node, const char* key, const std::string& fallback = {}) {
    const auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

glm::vec4 Color(const Json& node, const char* key, glm::vec4 fallback) {
    const auto it = node.find(key);
    if (it == node.end() || !it->is_array() || it->size() != 4) return fallback;
    // Filled in a local so that one bad entry gives back the whole fallback and not a mix: [1, 0,
    // "x", 1] returns the fallback although two entries were already read.
    glm::vec4 color = fallback;
    for (int i = 0; i < 4; ++i) {
        const Json& c = (*it)[static_cast<std::size_t>(i)];
        if (!c.is_number()) return fallback;
        color[i] = c.get<float>();
    }
    return color;
}

// A missing or unknown style gives Go; the match is case-sensitive, so "buy" is Go too.
PrimaryButton::Kind Style(const Json& node) {
    const std::string style = Text(node, "style", "Go");
    if (style == "Buy") return PrimaryButton::Kind::Buy;
    if (style == "Close") return PrimaryButton::Kind::Close;
    return PrimaryButton::Kind::Go;
}

}  // namespace

platform::LayoutKinds WidgetKinds() {
    using platform::Layouts;
    using platform::Scene;
    using platform::SceneObject;
    platform::LayoutKinds kinds;
    kinds.Add("PrimaryButton", [](const Json& node, SceneObject& object, Scene& scene, const Layouts&) {
        const auto inset = node.find("labelInset");
        PrimaryButton::Build(scene, object, Text(node, "label"), Style(node), Text(node, "labelName", "Label"),
                             inset != node.end() && inset->is_number() ? inset->get<float>() : 0.0f);
    });
    kinds.Add("Badge", [](const Json& node, SceneObject& object, Scene& scene, const Layouts&) {
        // The object must have its RectTransform before this runs; the badge takes its size from
        // the rect's height.
        auto& rect = *object.GetComponent<platform::RectTransform>();
        Badge::Build(scene, rect, Text(node, "text"), Color(node, "color", Badge::COLOR), rect.sizeDelta.y);
    });
    kinds.Add("Popup", [](const Json& node, SceneObject& object, Scene& scene, const Layouts& layouts) {
        const platform::Resources* sprites = layouts.Sprites();
        PopupPanel::Options options;
        options.header = Text(node, "header");
        options.body = Text(node, "body");
        // An absent key falls back to the value options already holds, so the defaults of
        // PopupPanel::Options stand.
        options.bodyName = Text(node, "bodyName", options.bodyName);
        options.panelName = Text(node, "panelName", options.panelName);
        options.headerColor = Color(node, "headerColor", options.headerColor);
        // Both numbers or neither: a size with one bad entry leaves the default.
        if (const auto it = node.find("size");
            it != node.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
            options.size = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        }
        const PopupPanel::Parts parts =
            PopupPanel::Build(scene, *object.GetComponent<platform::RectTransform>(), options);
        // Without sprites, or without a sheet of this name, the body's sprite sheet is left
        // untouched.
        if (sprites != nullptr) {
            if (const auto* sheet = sprites->SpriteSheet("Default")) parts.body->spriteSheet = *sheet;
        }
        if (const auto it = node.find("buttons"); it != node.end() && it->is_array()) {
            for (const Json& button : *it) {
                if (!button.is_object()) continue;
                PopupPanel::AddButton(scene, parts, Text(button, "name", "Button"), Text(button, "label"),
                                      Style(button));
            }
        }
        // Comes after Build because the children hang from the popup object it returned.
        if (const auto it = node.find("content"); it != node.end() && it->is_array()) {
            for (const Json& child : *it) layouts.Build(child, scene, &parts.popup->Object());
        }
    });
    return kinds;
}

}  // namespace quillmere
