#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/Input.h"

namespace quillmere::platform {

// Input events given by a script, kept in order until the next frame takes
// them: positions in screen pixels, origin bottom-left.
class InputQueue final {
public:
    void PressPointer(glm::vec2 position) { events_.push_back(Event{Kind::PointerDown, position, Key::Back}); }
    void MovePointer(glm::vec2 position) { events_.push_back(Event{Kind::PointerMove, position, Key::Back}); }
    void ReleasePointer(glm::vec2 position) { events_.push_back(Event{Kind::PointerUp, position, Key::Back}); }
    void PressKey(Key key) { events_.push_back(Event{Kind::KeyDown, {}, key}); }
    void ReleaseKey(Key key) { events_.push_back(Event{Kind::KeyUp, {}, key}); }
    void TypeText(std::string text) { events_.push_back(Event{Kind::Text, {}, Key::Back, std::move(text)}); }
    void SetFocus(bool focus) { events_.push_back(Event{focus ? Kind::FocusGained : Kind::FocusLost, {}, Key::Back}); }

    // Feeds every queued event into `input`, in order, and forgets them.
    void ApplyTo(Input& input);
    bool Empty() const { return events_.empty(); }

private:
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, FocusGained, FocusLost, Text };
    struct Event {
        Kind kind;
        glm::vec2 position;
        Key key;
        std::string text{};
    };
    std::vector<Event> events_;
};

}  // namespace quillmere::platform
