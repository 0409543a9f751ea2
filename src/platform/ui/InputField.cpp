/*
 * Turns presses and typed characters into edits of one string and mirrors it into the first text
 * found below. Each frame a press first settles whether the field has the keyboard; only a focused
 * field goes on to append characters, apply Backspace, refresh the text and the caret, and last of
 * all handle Enter. The caret is an image built the first time it is needed and then reused.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace quillmere::platform {
namespace {

// Bytes of the form 10xxxxxx continue a UTF-8 character, so counting the others counts characters:
// "é" (C3 A9) is two bytes but counts as 1.
std::size_t Characters(const std::string& utf8) {
    std::size_t count = 0;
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

void InputField::PlaceCaret() {
    UiText* shown = Object().GetComponentInChildren<UiText>(true);
    auto* area = shown != nullptr ? shown->Object().GetComponent<RectTransform>() : nullptr;
    if (area == nullptr) return;
    if (caret_ == nullptr) {
        SceneObject& object = GetScene().CreateObject("Caret", &shown->Object());
        auto& rect = object.AddComponent<RectTransform>();
        // Both anchors at the text rectangle's bottom-left corner let the position below be given
        // from that corner; the pivot puts it at the caret's left edge, halfway up.
        rect.anchorMin = rect.anchorMax = glm::vec2(0.0f);
        rect.pivot = glm::vec2(0.0f, 0.5f);
        caret_ = &object.AddComponent<UiImage>();
        caret_->raycastTarget = false;
    }
    const bool on = focused_ && blink_ < BLINK;
    caret_->Object().SetActive(on);
    if (!on) return;
    // At the end of the last line as laid out when last drawn; where a new line would start without one.
    const glm::vec2 size = area->LocalRect().size;
    const TextLayout* layout = shown->LastLayout();
    float x = shown->horizontalAlignment == HorizontalAlignment::Left ? 0.0f : size.x * 0.5f;
    float y = size.y * 0.5f;
    float height = shown->fontSize;
    if (layout != nullptr && !layout->lines.empty()) {
        x = layout->lines.back().x + layout->lines.back().width;
        y = layout->lines.back().centerY;
        height = layout->fontSize;
    }
    auto* rect = caret_->Object().GetComponent<RectTransform>();
    rect->anchoredPosition = {x + height * 0.06f, y};
    rect->sizeDelta = {std::max(3.0f, height * 0.08f), height * 0.95f};
    caret_->color = shown->color;
}

// Focus is dropped before the caret is placed, which hides it, and the callback comes last, so a
// handler that calls Focus() is not undone.
void InputField::EndEdit() {
    focused_ = false;
    PlaceCaret();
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
    if (!focused_) {
        if (caret_ != nullptr && caret_->Object().ActiveSelf()) PlaceCaret();
        return;
    }
    // Wraps at two BLINK periods, 1.06 s: the caret shows in the first and is hidden in the
    // second.
    blink_ = std::fmod(blink_ + GetTime().frameTime, 2.0f * BLINK);
    const std::string& typed = input.TextThisFrame();
    if (!typed.empty() || input.KeyPressedThisFrame(Key::Backspace)) blink_ = 0.0f;  // shown while typing
    std::size_t at = 0;
    while (at < typed.size()) {
        // One UTF-8 character at a time, so the limit counts characters.
        std::size_t next = at + 1;
        while (next < typed.size() && (static_cast<unsigned char>(typed[next]) & 0xC0u) == 0x80u) ++next;
        // At the limit the rest of this frame's characters are dropped, even if Backspace below
        // then makes room.
        if (characterLimit > 0 && Characters(text) >= static_cast<std::size_t>(characterLimit)) break;
        text.append(typed, at, next - at);
        at = next;
    }
    if (input.KeyPressedThisFrame(Key::Backspace)) PopCharacter(text);
    Show();
    PlaceCaret();
    if (input.KeyPressedThisFrame(Key::Enter)) EndEdit();
}

}  // namespace quillmere::platform
