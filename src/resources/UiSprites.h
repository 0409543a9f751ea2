#pragma once

#include <memory>

#include "platform/render/Image.h"

namespace quillmere {

// The interface's white shapes, made once and tinted where they are used.
// Each carries its nine-slice border, so it stretches to any rect without
// distorting its round parts.
class UiSprites final {
public:
    // A disc 128 pixels across with a smooth rim; sliced it makes a pill
    // (its corners are half its size, so ends are fully round).
    static std::shared_ptr<const platform::Image> Disc();
    // A rounded square: 48-pixel corners in 128 pixels, for panels.
    static std::shared_ptr<const platform::Image> RoundedRect();
    // The same with only its top corners round, for a panel's header ribbon.
    static std::shared_ptr<const platform::Image> RoundedTop();
    // A soft shadow: a rounded square fading out over its 48-pixel border.
    static std::shared_ptr<const platform::Image> SoftShadow();
    // A bold diagonal cross, 64 pixels (not sliced), for close buttons.
    static std::shared_ptr<const platform::Image> Cross();
    // A bold arrow curving back over the top to the left, 128 pixels (not
    // sliced), for the undo button.
    static std::shared_ptr<const platform::Image> UndoArrow();
};

}  // namespace quillmere
