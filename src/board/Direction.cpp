/*
 * Builds a z-axis rotation from half the angle: 270 degrees gives z 0.707 and w -0.707.
 */
#include "board/Direction.h"

#include <cmath>
#include <numbers>

namespace quillmere {

Quaternion DirectionExtensions::ToQuaternion(Direction d) {
    const float half = ToAngle(d) * std::numbers::pi_v<float> / 360.0f;
    return {0.0f, 0.0f, std::sin(half), std::cos(half)};
}

}  // namespace quillmere
