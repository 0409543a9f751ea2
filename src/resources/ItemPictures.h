#pragma once

#include <memory>

#include "platform/render/Image.h"

namespace quillmere {

// Flat pictures of the board's items for texts and the interface, drawn from
// the same outlines and colours as the models and shaded as the renderer
// lights them (light from the upper left), with a glossy highlight and the
// darker rim. Made once, 96 pixels square.
class ItemPictures final {
public:
    // Gem i (0 … 14, Crystal … Eggem).
    static std::shared_ptr<const platform::Image> Gem(int gem);
    static std::shared_ptr<const platform::Image> Hammer();
    static std::shared_ptr<const platform::Image> Zap();
    static std::shared_ptr<const platform::Image> Shuffle();
    static std::shared_ptr<const platform::Image> Star();

    static constexpr int SIZE = 96;  // pixels
};

}  // namespace quillmere
