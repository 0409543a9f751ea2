#pragma once

#include <array>
#include <cstdint>

namespace quillmere {

// A swipe direction; stored as its number. Up moves towards row 0, Right
// towards the last column.
enum class Direction : std::int32_t { None = 0, Up = 1, Right = 2, Down = 3, Left = 4 };

class Directions final {
public:
    // Every loop over all directions in the board rules walks this order.
    static constexpr std::array<Direction, 4> all{Direction::Up, Direction::Right, Direction::Down, Direction::Left};

    // Up, Right, Down or Left (a recording may hold any number).
    static constexpr bool IsSwipe(Direction d) { return d >= Direction::Up && d <= Direction::Left; }

    static constexpr Direction GetAsInt(int index) {
        return index >= 0 && index < 4 ? all[static_cast<std::size_t>(index)] : Direction::None;
    }
};

// A rotation as a unit quaternion (x, y, z, w).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
};

class DirectionExtensions final {
public:
    static constexpr Direction RotateClockwise(Direction d) {
        switch (d) {
        case Direction::Up:
            return Direction::Right;
        case Direction::Right:
            return Direction::Down;
        case Direction::Down:
            return Direction::Left;
        case Direction::Left:
            return Direction::Up;
        default:
            return Direction::None;
        }
    }
    static constexpr Direction RotateCounterClockwise(Direction d) {
        switch (d) {
        case Direction::Up:
            return Direction::Left;
        case Direction::Left:
            return Direction::Down;
        case Direction::Down:
            return Direction::Right;
        case Direction::Right:
            return Direction::Up;
        default:
            return Direction::None;
        }
    }
    static constexpr Direction Opposite(Direction d) {
        switch (d) {
        case Direction::Up:
            return Direction::Down;
        case Direction::Down:
            return Direction::Up;
        case Direction::Right:
            return Direction::Left;
        case Direction::Left:
            return Direction::Right;
        default:
            return Direction::None;
        }
    }
    // The angle in degrees about the view axis (the one pointing into the
    // screen) that turns a model to face `d`.
    static constexpr float ToAngle(Direction d) {
        constexpr std::array<float, 5> angles{0, 0, 270, 180, 90};
        int i = static_cast<int>(d);
        i = i < 0 ? 0 : (i > 4 ? 4 : i);
        return angles[static_cast<std::size_t>(i)];
    }
    static Quaternion ToQuaternion(Direction d);
};

}  // namespace quillmere
