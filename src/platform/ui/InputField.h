#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"

namespace quillmere::platform {

class UiImage;
class UiText;

// A one-line text entry: a press on its rectangle gives it the keyboard;
// typed text is appended (up to `characterLimit` characters), Backspace
// removes the last character, Enter or a press elsewhere ends the edit.
// The first text below it shows the text; while it has the keyboard a
// caret blinks at the text's end (an image "Caret" it makes beside that text).
class InputField final : public Component {
public:
    std::string text;
    int characterLimit = 0;  // 0: no limit
    std::function<void(const std::string&)> onEndEdit;

    bool IsFocused() const { return focused_; }
    void Focus() { focused_ = true; }

protected:
    void Update() override;

private:
    static constexpr float BLINK = 0.53f;  // seconds the caret is shown, then hidden

    void EndEdit();
    void Show();
    void PlaceCaret();

    bool focused_ = false;
    float blink_ = 0.0f;  // seconds since the caret last came on
    UiImage* caret_ = nullptr;
};

}  // namespace quillmere::platform
