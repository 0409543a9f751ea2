#pragma once

#include <functional>

#include <glm/vec2.hpp>

#include "board/Direction.h"
#include "platform/scene/Routine.h"

namespace quillmere {

namespace platform {
class Input;
class Scene;
}  // namespace platform

// Turns one press-and-drag of the primary pointer into at most one swipe
// direction. On the desktop the arrow keys and W, A, S, D swipe as well,
// through the same check before the move.
class GameInput final {
public:
    using PreInputValidation = std::function<bool()>;
    using MoveToDirection = std::function<void(Direction)>;

    // Runs until stopped from outside: waits 0.2 s, then each frame takes a
    // press that is not over a control, passes `preInputValidation` (run
    // before the area test, for its side effects) and lies inside the swipe
    // area, and follows it to one direction (None when released short).
    static platform::Routine DetectInputCoroutine(platform::Scene& scene, PreInputValidation preInputValidation,
                                                  MoveToDirection moveToDirection);
    // The press counts: the pointer lies 1 % to 99 % across the screen and
    // 7.5 % to 92.5 % up it (left and bottom edges inside, right and top outside).
    static bool DiscardSwipesTooCloseToEdges(const platform::Input& input);
    // Follows the press that began this frame and reports its direction once.
    static platform::Routine DetectSwipe(platform::Scene& scene, MoveToDirection moveToDirection);
    // A drag must pass this many pixels (strictly) to count.
    static float Threshold(glm::vec2 screenSize);
};

}  // namespace quillmere
