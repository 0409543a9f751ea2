/*
 * Turns layout JSON into a tree of scene objects. Instantiate goes from a resource name to a path,
 * to text, to JSON, and hands the root to Build, which makes one object per node and calls itself
 * for the children. Field readers fall back to a default when a value is missing or of the wrong
 * type, so a bad field does not stop a layout. Kinds that are not built in go to a builder from
 * the table, which gets the loader itself and can build nested nodes through it.
 */
#include "platform/ui/Layout.h"

#include <algorithm>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/TextAssets.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace quillmere::platform {
namespace {

// Takes exactly two numbers or nothing: [10] or [10, "a"] gives the whole fallback, not a mix of
// read and default values.
glm::vec2 Vec2(const Json& node, const char* key, glm::vec2 fallback) {
    const auto it = node.find(key);
    if (it == node.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        return fallback;
    }
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// With three numbers alpha is 1, whatever the fallback's alpha: [1, 0, 0] gives (1, 0, 0, 1). One
// entry that is not a number rejects the whole colour. Values are not clamped.
glm::vec4 Color(const Json& node, glm::vec4 fallback) {
    const auto it = node.find("color");
    if (it == node.end() || !it->is_array() || (it->size() != 3 && it->size() != 4)) return fallback;
    glm::vec4 color(1.0f);
    for (std::size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_number()) return fallback;
        color[static_cast<int>(i)] = (*it)[i].get<float>();
    }
    return color;
}

std::string Text(const Json& node, const char* key, const std::string& fallback = {}) {
    const auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool Flag(const Json& node, const char* key, bool fallback) {
    const auto it = node.find(key);
    return it != node.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

float Number(const Json& node, const char* key, float fallback) {
    const auto it = node.find(key);
    return it != node.end() && it->is_number() ? it->get<float>() : fallback;
}

// The current value of each field serves as its fallback, so the defaults stay in UiText alone.
// The string itself is the exception: a node without "text" gets an empty one. Unknown weight or
// alignment words leave the default in place.
void ReadText(const Json& node, UiText& text, const Resources* sprites) {
    text.text = Text(node, "text");
    text.color = Color(node, text.color);
    text.fontSize = Number(node, "fontSize", text.fontSize);
    const std::string weight = Text(node, "weight");
    if (weight == "Bold") text.weight = FontWeight::Bold;
    const std::string align = Text(node, "align");
    if (align == "Left") text.horizontalAlignment = HorizontalAlignment::Left;
    if (align == "Right") text.horizontalAlignment = HorizontalAlignment::Right;
    const std::string valign = Text(node, "valign");
    if (valign == "Top") text.verticalAlignment = VerticalAlignment::Top;
    if (valign == "Bottom") text.verticalAlignment = VerticalAlignment::Bottom;
    text.wrap = Flag(node, "wrap", text.wrap);
    text.shrinkToFit = Flag(node, "shrinkToFit", text.shrinkToFit);
    text.minFontSize = Number(node, "minFontSize", text.minFontSize);
    text.lineSpacing = Number(node, "lineSpacing", text.lineSpacing);
    text.raycastTarget = Flag(node, "raycastTarget", text.raycastTarget);
    if (sprites != nullptr) {
        if (const auto* sheet = sprites->SpriteSheet(Text(node, "spriteSheet", "Default"))) text.spriteSheet = *sheet;
    }
}

}  // namespace

// A second builder for the same kind replaces the first.
void LayoutKinds::Add(std::string kind, Builder builder) { builders_[std::move(kind)] = std::move(builder); }

const LayoutKinds::Builder* LayoutKinds::Find(std::string_view kind) const {
    // The map's transparent comparison lets a string_view be looked up without making a
    // std::string.
    const auto it = builders_.find(kind);
    return it != builders_.end() ? &it->second : nullptr;
}

// The table is held by value, so kinds added to the caller's copy later are not seen here. The
// pictures are only pointed to and must outlive the loader.
Layouts::Layouts(const TextAssets& assets, LayoutKinds kinds, const Resources* sprites)
    : folder_(assets.Root() / "layouts"), kinds_(std::move(kinds)), sprites_(sprites) {}

// Joins the name to the layouts folder after checking its characters. A leading slash has to be
// refused because joining an absolute path would replace the folder instead of extending it. The
// character list has no dot, backslash or colon, so a name is given without its extension:
// "Shop.json" yields none, "_Views/Shop" yields a path.
std::optional<std::string> Layouts::PathOf(std::string_view resourceName) const {
    if (resourceName.empty() || resourceName.front() == '/' || resourceName.find("..") != std::string_view::npos) {
        return std::nullopt;
    }
    for (const char c : resourceName) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '/' || c == '-' || c == ' ';
        if (!plain) return std::nullopt;
    }
    return (folder_ / (std::string(resourceName) + ".json")).string();
}

SceneObject* Layouts::Instantiate(std::string_view resourceName, Scene& scene, SceneObject* parent) const {
    const std::optional<std::string> path = PathOf(resourceName);
    if (!path) {
        Log::Error("Not a layout name: " + std::string(resourceName));
        return nullptr;
    }
    std::string error;
    const std::optional<std::string> text = ReadTextFile(*path, &error);
    if (!text) {
        Log::Error("Layout not found: " + std::string(resourceName));
        return nullptr;
    }
    const std::optional<Json> root = json::Parse(*text, &error);
    if (!root || !root->is_object()) {
        Log::Error("The layout " + std::string(resourceName) + " is not readable: " + error);
        return nullptr;
    }
    return Build(*root, scene, parent);
}

// Works in a fixed order: object, rectangle, the kind's components, text group, children, active
// state. The rectangle comes before the kind because custom builders expect it on the object. A
// node that is not a JSON object creates nothing and returns null, so a stray entry among the
// children is skipped while its siblings are still built.
SceneObject* Layouts::Build(const Json& node, Scene& scene, SceneObject* parent) const {
    if (!node.is_object()) return nullptr;
    const Resources* sprites = sprites_;
    SceneObject& object = scene.CreateObject(Text(node, "name", "Element"), parent);
    RectTransform& rect = object.AddComponent<RectTransform>();
    if (const auto it = node.find("rect"); it != node.end() && it->is_object()) {
        rect.anchorMin = Vec2(*it, "anchorMin", rect.anchorMin);
        rect.anchorMax = Vec2(*it, "anchorMax", rect.anchorMax);
        rect.pivot = Vec2(*it, "pivot", rect.pivot);
        rect.anchoredPosition = Vec2(*it, "position", rect.anchoredPosition);
        rect.sizeDelta = Vec2(*it, "size", rect.sizeDelta);
    }
    const std::string kind = Text(node, "kind", "Panel");
    if (kind == "Image" || kind == "Button") {
        UiImage& image = object.AddComponent<UiImage>();
        image.color = Color(node, image.color);
        const std::string sprite = Text(node, "sprite");
        if (!sprite.empty() && sprites != nullptr) {
            image.sprite = sprites->Sprite(sprite);
            if (!image.sprite) Log::Warning("Layout sprite not found: " + sprite);
        }
        // Nine slices: "sliced": true, with the sprite's corners or "border": [left, bottom, right, top]
        // (sprite pixels), drawn at "pixelsPerUnit" sprite pixels per canvas unit.
        if (const auto it = node.find("sliced"); it != node.end() && it->is_boolean() && it->get<bool>()) {
            image.type = UiImage::Type::Sliced;
        }
        if (const auto it = node.find("border"); it != node.end()) {
            // All four sizes must hold or none is used; the array order matches the field order of
            // SliceBorder: left, bottom, right, top.
            const bool four = it->is_array() && it->size() == 4 &&
                              std::all_of(it->begin(), it->end(),
                                          [](const Json& n) { return n.is_number() && n.get<float>() >= 0.0f; });
            if (four) {
                image.border = SliceBorder{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                                           (*it)[3].get<float>()};
            } else {
                Log::Warning("Layout border of " + object.Name() +
                             " is not four sizes of 0 or more; the sprite's is used.");
            }
        }
        // Zero and negative values are ignored, which keeps the default of 1.
        if (const auto it = node.find("pixelsPerUnit");
            it != node.end() && it->is_number() && it->get<float>() > 0.0f) {
            image.pixelsPerUnit = it->get<float>();
        }
        image.raycastTarget = Flag(node, "raycastTarget", image.raycastTarget);
        if (kind == "Button") object.AddComponent<Button>().interactable = Flag(node, "interactable", true);
    } else if (kind == "Text") {
        ReadText(node, object.AddComponent<UiText>(), sprites);
    } else if (const LayoutKinds::Builder* custom = kinds_.Find(kind)) {
        (*custom)(node, object, scene, *this);
    } else if (kind != "Panel") {
        Log::Warning("Unknown layout kind \"" + kind + "\" for " + object.Name() + "; made a panel.");
    }
    if (Flag(node, "textGroup", false)) object.AddComponent<UiTextGroup>();
    if (const auto it = node.find("children"); it != node.end() && it->is_array()) {
        // Children are created in array order, each with its whole subtree before the next.
        for (const Json& child : *it) Build(child, scene, &object);
    }
    // Comes last, so the custom builder and the children have run before this node switches the
    // object off.
    if (const auto it = node.find("active"); it != node.end() && it->is_boolean()) object.SetActive(it->get<bool>());
    return &object;
}

namespace {

// Tests the node itself before its descendants, and "children" before "content", so the first
// match in that order wins when a name occurs twice. Build does not read "content" itself; looking
// there too finds nodes kept in such a list. The result points into the given tree and is valid
// only as long as that tree is.
const Json* FindNode(const Json& node, std::string_view name) {
    if (!node.is_object()) return nullptr;
    if (const auto it = node.find("name"); it != node.end() && it->is_string() && it->get<std::string>() == name) {
        return &node;
    }
    for (const char* key : {"children", "content"}) {
        const auto list = node.find(key);
        if (list == node.end() || !list->is_array()) continue;
        for (const Json& child : *list) {
            if (const Json* found = FindNode(child, name)) return found;
        }
    }
    return nullptr;
}

}  // namespace

// Each step runs only if the one before gave a result, so a refused name, an unreadable file and a
// missing node all end as none. The file is read and parsed again on every call.
std::optional<Json> Layouts::Node(std::string_view resourceName, std::string_view nodeName) const {
    const std::optional<std::string> path = PathOf(resourceName);
    const std::optional<std::string> text = path ? ReadTextFile(*path) : std::nullopt;
    const std::optional<Json> layout = text ? json::Parse(*text) : std::nullopt;
    const Json* node = layout ? FindNode(*layout, nodeName) : nullptr;
    if (node == nullptr) return std::nullopt;
    // Returned as a copy, because the parsed layout it points into ends with this function.
    return *node;
}

}  // namespace quillmere::platform
