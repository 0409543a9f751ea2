/*
 * Edits a string from the frame's input while the field has the focus. Update settles the focus
 * from the pointer first, then appends typed text, applies Backspace, shows the result and ends on
 * Enter. The string holds UTF-8, so counting and deleting go by character, not by byte.
 */
#include "platform/ui/InputField.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace quillmere::platform {
namespace {

std::size_t Characters(const std::string& utf8) {
    std::size_t count = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, so "é", two bytes, counts as 1.
    for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
    return count;
}

void PopCharacter(std::string& utf8) {
    while (!utf8.empty()) {
        const auto c = static_cast<unsigned char>(utf8.back());
        utf8.pop_back();
        if ((c & 0xC0u) != 0x80u) break;  // the first byte of the character
    }
}

}  // namespace

void InputField::Show() {
    if (UiText* shown = Object().GetComponentInChildren<UiText>(true)) shown->text = text;
}

void InputField::EndEdit() {
    // Cleared before the callback, so a callback that calls Focus keeps the field focused.
    focused_ = false;
    if (onEndEdit) onEndEdit(text);
}

void InputField::Update() {
    const Input& input = GetInput();
    if (input.PointerPressedThisFrame()) {
        const RectTransform* rect = Object().GetComponent<RectTransform>();
        const bool inside = rect != nullptr && rect->ScreenRect().Contains(input.PointerPosition());
        if (inside) {
            focused_ = true;
        } else if (focused_) {
            EndEdit();
        }
    }
    if (!focused_) return;
    const std::string& typed = input.TextThisFrame();
    std::size_t at = 0;
    while (at < typed.size()) {
        // One UTF-8 character at a time, so the limit counts characters.
        std::size_t next = at + 1;
        while (next < typed.size() && (static_cast<unsigned char>(typed[next]) & 0xC0u) == 0x80u) ++next;
        // Text set from code may already exceed the limit; it is kept, and only further typing is
        // refused.
        if (characterLimit > 0 && Characters(text) >= static_cast<std::size_t>(characterLimit)) break;
        text.append(typed, at, next - at);
        at = next;
    }
    if (input.KeyPressedThisFrame(Key::Backspace)) PopCharacter(text);
    Show();
    if (input.KeyPressedThisFrame(Key::Enter)) EndEdit();
}

}  // namespace quillmere::platform
