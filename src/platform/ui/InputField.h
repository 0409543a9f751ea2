#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"

namespace quillmere::platform {

class UiText;

// A one-line text entry: a press on its rectangle gives it the keyboard;
// typed text is appended (up to `characterLimit` characters), Backspace
// removes the last character, Enter or a press elsewhere ends the edit.
// The first text below it shows the text.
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
    void EndEdit();
    void Show();

    bool focused_ = false;
};

}  // namespace quillmere::platform
