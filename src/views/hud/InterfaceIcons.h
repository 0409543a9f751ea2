#pragma once

#include <memory>
#include <string_view>

#include "platform/render/Image.h"

namespace quillmere {

namespace platform {
class SceneObject;
}

// The white pictograms of the top bar's and the menu's round buttons, drawn
// once in code and tinted where they are shown: 128 pixels square, smooth
// edged, with room around the shape for the button's rim.
class InterfaceIcons final {
public:
    static std::shared_ptr<const platform::Image> Cog();
    static std::shared_ptr<const platform::Image> Bag();
    static std::shared_ptr<const platform::Image> Trophy();
    static std::shared_ptr<const platform::Image> Medal();
    static std::shared_ptr<const platform::Image> Return();

    // The icon of that name ("Cog", "Bag", ...); null for other names.
    static std::shared_ptr<const platform::Image> Named(std::string_view name);
    // Gives every image below `root` whose object's name is "<Icon>Icon" and
    // that has no picture yet the pictogram of that name.
    static void Apply(platform::SceneObject& root);
};

}  // namespace quillmere
