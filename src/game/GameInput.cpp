/*
 * Polls the pointer and keys once per frame and hands the resulting directions to a callback. The
 * outer coroutine waits for the drag coroutine to finish, so no other press or key is read while a
 * drag is followed.
 */
#include "game/GameInput.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"

namespace quillmere {

// The shorter side sets the distance, so it is the same in both orientations: 1920 by 1080 gives
// 81 pixels.
float GameInput::Threshold(glm::vec2 screenSize) { return 0.075f * std::min(screenSize.x, screenSize.y); }

bool GameInput::DiscardSwipesTooCloseToEdges(const platform::Input& input) {
    const glm::vec2 screen = input.ScreenSize();
    const glm::vec2 p = input.PointerPosition();
    const float left = 0.01f * screen.x;
    const float bottom = 0.075f * screen.y;
    return p.x >= left && p.x < left + 0.98f * screen.x && p.y >= bottom && p.y < bottom + 0.85f * screen.y;
}

platform::Routine GameInput::DetectSwipe(platform::Scene& scene, MoveToDirection moveToDirection) {
    const platform::Input& input = scene.GetInput();
    const glm::vec2 start = input.PointerPosition();
    const float threshold = Threshold(input.ScreenSize());
    Direction direction = Direction::None;
    for (;;) {
        // Measured from the press, not from the last frame, so a slow drag adds up.
        const glm::vec2 d = input.PointerPosition() - start;
        // Horizontal is tested first: with a threshold of 81, a jump of (90, 200) counts as Right.
        if (d.x > threshold) {
            direction = Direction::Right;
        } else if (d.x < -threshold) {
            direction = Direction::Left;
        } else if (d.y > threshold) {
            direction = Direction::Up;
        } else if (d.y < -threshold) {
            direction = Direction::Down;
        } else if (!input.PointerReleasedThisFrame()) {
            // Release is tested after the distances, so a drag that crosses the threshold in its
            // last frame still counts.
            co_await platform::NextFrame{};
            continue;
        }
        break;
    }
    moveToDirection(direction);
}

platform::Routine GameInput::DetectInputCoroutine(platform::Scene& scene, PreInputValidation preInputValidation,
                                                  MoveToDirection moveToDirection) {
    const platform::Input& input = scene.GetInput();
    co_await platform::WaitSeconds(0.2f);
    for (;;) {
        if (input.PointerPressedThisFrame() && !platform::Canvas::IsPointerOverControl(scene) && preInputValidation() &&
            DiscardSwipesTooCloseToEdges(input)) {
            co_await DetectSwipe(scene, moveToDirection);
        } else if (const auto key = input.SwipeThisFrame(); key != platform::SwipeKey::None) {
            // The keys are numbered like the board's directions.
            if (preInputValidation()) moveToDirection(static_cast<Direction>(static_cast<int>(key)));
        }
        // Also runs after a finished drag, so its last frame is not read twice.
        co_await platform::NextFrame{};
    }
}

}  // namespace quillmere
