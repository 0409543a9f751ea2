#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Json.h"

namespace quillmere {
class TextAssets;
}  // namespace quillmere

namespace quillmere::platform {

class Resources;
class Scene;
class SceneObject;
class Layouts;

// The element kinds beyond the built-in ones, by name: a table that a widget
// library fills and hands to the layout loader.
class LayoutKinds final {
public:
    // Builds the rest of an element of this kind: the element's object
    // already has its RectTransform; `node` is its JSON; `layouts` builds
    // the elements nested in it.
    using Builder = std::function<void(const Json& node, SceneObject& object, Scene& scene, const Layouts& layouts)>;

    void Add(std::string kind, Builder builder);
    // Null for a kind not in the table.
    const Builder* Find(std::string_view kind) const;

private:
    std::map<std::string, Builder, std::less<>> builders_;
};

// View layouts: a UI tree described in JSON, stored as
// assets/layouts/<resource name>.json ("_Views/Shop" → layouts/_Views/Shop.json).
//
//     {"name": "Shop", "kind": "Image", "active": true,
//      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//               "position": [0, 0], "size": [0, 0]},
//      "color": [1, 1, 1, 1], "sprite": "CoinIcon", "text": "…", "fontSize": 48,
//      "sliced": true, "border": [48, 48, 48, 48], "pixelsPerUnit": 1,
//      "children": [ … ]}
//
// Kinds: "Panel" (a rect only), "Image", "Text", "Button" (an image that
// clicks), and the kinds of the loader's LayoutKinds (the game's widgets
// such as a pill button).
// Texts also read "weight" ("Regular", "Bold"), "align" ("Left", "Center",
// "Right"), "valign" ("Top", "Middle", "Bottom"), "wrap", "shrinkToFit",
// "minFontSize", "lineSpacing" and "spriteSheet" (a sheet name; "Default"
// otherwise). Images and texts read "raycastTarget", buttons "interactable".
// Any element may be "textGroup": true, the UiTextGroup of the texts under it
// that share a size (a screen's button labels).
// Missing fields keep their defaults; unknown ones are ignored.
//
// The layout loader: the layouts of one assets folder, built with one kind
// table and one set of pictures.
class Layouts final {
public:
    // Layouts from the "layouts" folder of `assets`; pictures by name from
    // `sprites` (none when null).
    explicit Layouts(const TextAssets& assets, LayoutKinds kinds = {}, const Resources* sprites = nullptr);

    // Builds the layout under `parent`; null (and one log line) when the
    // resource is missing or not a layout.
    SceneObject* Instantiate(std::string_view resourceName, Scene& scene, SceneObject* parent) const;
    // The same from JSON already in hand.
    SceneObject* Build(const Json& node, Scene& scene, SceneObject* parent) const;
    // The layout file of a resource name; none for names that could leave the layouts folder.
    std::optional<std::string> PathOf(std::string_view resourceName) const;
    // The JSON of the first node named `nodeName` in a layout, depth first (a
    // template to build copies from); none when the layout or the node is missing.
    std::optional<Json> Node(std::string_view resourceName, std::string_view nodeName) const;

    const std::filesystem::path& Folder() const { return folder_; }
    const Resources* Sprites() const { return sprites_; }

private:
    std::filesystem::path folder_;
    LayoutKinds kinds_;
    const Resources* sprites_ = nullptr;
};

}  // namespace quillmere::platform
