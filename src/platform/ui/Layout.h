#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Json.h"

namespace quillmere::platform {

class Resources;
class Scene;
class SceneObject;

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
// clicks), and kinds registered by the game (widgets such as a pill button).
// Texts also read "weight" ("Regular", "Bold"), "align" ("Left", "Center",
// "Right"), "valign" ("Top", "Middle", "Bottom"), "wrap", "shrinkToFit",
// "minFontSize", "lineSpacing" and "spriteSheet" (a sheet name; "Default"
// otherwise). Images and texts read "raycastTarget", buttons "interactable".
// Any element may be "textGroup": true, the UiTextGroup of the texts under it
// that share a size (a screen's button labels).
// Missing fields keep their defaults; unknown ones are ignored.
class Layout final {
public:
    // Builds the rest of an element of a registered kind: the element's
    // object already has its RectTransform; `node` is its JSON.
    using KindBuilder =
        std::function<void(const Json& node, SceneObject& object, Scene& scene, const Resources* sprites)>;
    static void RegisterKind(std::string kind, KindBuilder builder);

    // Builds the layout under `parent`; null (and one log line) when the
    // resource is missing or not a layout.
    static SceneObject* Instantiate(std::string_view resourceName, Scene& scene, SceneObject* parent,
                                    const Resources* sprites = nullptr);
    // The same from JSON already in hand.
    static SceneObject* Build(const Json& node, Scene& scene, SceneObject* parent, const Resources* sprites = nullptr);
    // The layout file of a resource name; none for names that could leave the layouts folder.
    static std::optional<std::string> PathOf(std::string_view resourceName);
    // The JSON of the first node named `nodeName` in a layout, depth first (a
    // template to build copies from); none when the layout or the node is missing.
    static std::optional<Json> Node(std::string_view resourceName, std::string_view nodeName);
};

}  // namespace quillmere::platform
