#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "platform/render/Image.h"

namespace quillmere {

// The meta screens' flat pictures, drawn in code (each made once).
class MetaPictures final {
public:
    // The night: deep blue above to a violet glow low down, with still
    // stars; 4:7, for a sky 16 × 28.
    static std::shared_ptr<const platform::Image> NightSky();
    // A pale crescent moon in its soft glow.
    static std::shared_ptr<const platform::Image> Moon();
    // A four-pointed twinkle, white, for stars and bursts.
    static std::shared_ptr<const platform::Image> Twinkle();
    // A soft round dot, white.
    static std::shared_ptr<const platform::Image> Dot();
    // The bubbles: a white pill (2:1), a white disc, and the tail that points
    // at the flower; all with a soft blue rim.
    static std::shared_ptr<const platform::Image> BubblePill();
    static std::shared_ptr<const platform::Image> BubbleDisc();
    static std::shared_ptr<const platform::Image> BubbleTail();
    static std::shared_ptr<const platform::Image> Clock();
    // A white "+" on a green badge.
    static std::shared_ptr<const platform::Image> PlusBadge();
    // A baby dragon's face in `color`, in a round frame.
    static std::shared_ptr<const platform::Image> DragonAvatar(const glm::vec3& color, int size);
};

}  // namespace quillmere
