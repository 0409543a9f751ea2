/*
 * Turns raw pointer and key events into held state, which lasts across frames, and per-frame
 * flags, which BeginFrame clears. Events must come after BeginFrame, or their flags are lost
 * before the scene reads them.
 */
#include "platform/input/Input.h"

namespace quillmere::platform {

void Input::BeginFrame() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    for (KeyState& key : keys_) key.pressed = false;
    swipe_ = SwipeKey::None;
    focusChanged_ = false;
    text_.clear();
}

void Input::PointerDown(glm::vec2 position) {
    position_ = position;
    if (held_) return;  // a second button or finger is not the primary pointer
    held_ = true;
    pressedThisFrame_ = true;
}

void Input::PointerMove(glm::vec2 position) { position_ = position; }

void Input::PointerUp(glm::vec2 position) {
    position_ = position;
    // A release without a press before it moves the position but reports nothing.
    if (!held_) return;
    held_ = false;
    releasedThisFrame_ = true;
}

void Input::KeyDown(Key key) {
    KeyState& state = keys_[Index(key)];
    if (state.held) return;  // key repeat
    state.held = true;
    state.pressed = true;
    // Up then Left in one frame leaves the swipe at Up, though both keys count as pressed.
    if (swipe_ != SwipeKey::None) return;
    switch (key) {
    case Key::Up:
    case Key::W:
        swipe_ = SwipeKey::Up;
        break;
    case Key::Right:
    case Key::D:
        swipe_ = SwipeKey::Right;
        break;
    case Key::Down:
    case Key::S:
        swipe_ = SwipeKey::Down;
        break;
    case Key::Left:
    case Key::A:
        swipe_ = SwipeKey::Left;
        break;
    case Key::Back:
    case Key::Backspace:
    case Key::Enter:
    case Key::Tab:
    case Key::Shift:
    case Key::Count:
        break;
    }
}

// The pressed flag stays until BeginFrame, so a tap within one frame is still seen.
void Input::KeyUp(Key key) { keys_[Index(key)].held = false; }

}  // namespace quillmere::platform
