#pragma once

#include <array>
#include <cstddef>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace quillmere::platform {

// Keys the game reads. The arrow keys and W, A, S, D report swipes. A
// gamepad's d-pad and left stick come as the arrows, its A button as Enter
// and its B button as Back.
enum class Key { Back, Up, Right, Down, Left, W, A, S, D, Backspace, Enter, Tab, Shift, Count };

// A swipe direction read from the keyboard, numbered like the board's
// directions (0 none, then up, right, down, left).
enum class SwipeKey { None = 0, Up = 1, Right = 2, Down = 3, Left = 4 };

// The input state of the current frame. Only the primary pointer is read (the
// left mouse button or the first touch). Positions are screen pixels with the
// origin at the bottom-left corner. A back end feeds events in order between
// frames; BeginFrame clears the per-frame flags before that.
class Input final {
public:
    // Primary pointer.
    bool PointerPressedThisFrame() const { return pressedThisFrame_; }
    bool PointerReleasedThisFrame() const { return releasedThisFrame_; }
    bool PointerHeld() const { return held_; }
    glm::vec2 PointerPosition() const { return position_; }

    // Keys.
    bool KeyHeld(Key key) const { return keys_[Index(key)].held; }
    bool KeyPressedThisFrame(Key key) const { return keys_[Index(key)].pressed; }
    // The Android back key (Escape on the desktop).
    bool BackKeyHeld() const { return KeyHeld(Key::Back); }
    // The swipe the keyboard asked for this frame (first key pressed wins).
    SwipeKey SwipeThisFrame() const { return swipe_; }

    // The game reads only the primary pointer; with multi-touch off (the
    // default) further fingers are not even reported.
    bool MultiTouchEnabled() const { return multiTouch_; }
    void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }

    // Text typed this frame (UTF-8), for input fields.
    const std::string& TextThisFrame() const { return text_; }

    // Screen size in pixels.
    glm::vec2 ScreenSize() const { return screenSize_; }
    // The part of the screen not covered by notches or rounded corners, as
    // (x, y, width, height) in pixels; the whole screen unless a back end says otherwise.
    glm::vec4 SafeArea() const { return safeArea_.z > 0.0f ? safeArea_ : glm::vec4(0.0f, 0.0f, screenSize_); }
    void SetSafeArea(glm::vec4 area) { safeArea_ = area; }
    // The player asked for less motion (a stored setting or --reduced-motion):
    // camera moves, shakes and particle bursts are cut short or skipped,
    // nothing that decides the game's timing or results.
    bool ReducedMotion() const { return reducedMotion_; }
    void SetReducedMotion(bool reduced) { reducedMotion_ = reduced; }
    // The player's text size for small or far screens (1, 1.5 or 2 times
    // the layouts' sizes): interface texts grow by it as far as their
    // rectangles hold them (see UiText::Layout).
    float TextScale() const { return textScale_; }
    void SetTextScale(float scale) { textScale_ = scale >= 1.0f ? scale : 1.0f; }
    // Whether the game's window has the keyboard focus, and whether that changed this frame.
    bool HasFocus() const { return focus_; }
    bool FocusChangedThisFrame() const { return focusChanged_; }

    // Back end side.
    void BeginFrame();
    void SetScreenSize(glm::vec2 size) { screenSize_ = size; }
    void PointerDown(glm::vec2 position);
    void PointerMove(glm::vec2 position);
    void PointerUp(glm::vec2 position);
    void KeyDown(Key key);
    void KeyUp(Key key);
    void AddText(const std::string& text) { text_ += text; }
    void SetFocus(bool focus) {
        if (focus != focus_) focusChanged_ = true;
        focus_ = focus;
    }

private:
    struct KeyState {
        bool held = false;
        bool pressed = false;
    };
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    bool held_ = false;
    glm::vec2 position_{0.0f};
    glm::vec2 screenSize_{1080.0f, 1920.0f};
    std::array<KeyState, static_cast<std::size_t>(Key::Count)> keys_{};
    SwipeKey swipe_ = SwipeKey::None;
    std::string text_;
    bool multiTouch_ = false;
    bool focus_ = true;
    glm::vec4 safeArea_{0.0f};
    bool focusChanged_ = false;
    bool reducedMotion_ = false;
    float textScale_ = 1.0f;
};

}  // namespace quillmere::platform
