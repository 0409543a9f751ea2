#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/Input.h"
#include "platform/loop/Backend.h"

namespace quillmere::platform {

// The back end without a window: every frame lasts exactly `frameTime`
// seconds and input comes from a script. Scripted events are queued and reach
// the scene at the start of the next frame, in the order they were given.
class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(float frameTime = 1.0f / 60.0f, glm::vec2 screenSize = {1080.0f, 1920.0f})
        : frameTime_(frameTime), screenSize_(screenSize) {}

    void SetFrameTime(float seconds) { frameTime_ = seconds; }
    float FrameTime() const { return frameTime_; }
    void SetScreenSize(glm::vec2 size) { screenSize_ = size; }

    // Pointer script (screen pixels, origin bottom-left).
    void PressPointer(glm::vec2 position) { events_.push_back(Event{EventKind::PointerDown, position, Key::Back}); }
    void MovePointer(glm::vec2 position) { events_.push_back(Event{EventKind::PointerMove, position, Key::Back}); }
    void ReleasePointer(glm::vec2 position) { events_.push_back(Event{EventKind::PointerUp, position, Key::Back}); }
    void PressKey(Key key) { events_.push_back(Event{EventKind::KeyDown, {}, key}); }
    void ReleaseKey(Key key) { events_.push_back(Event{EventKind::KeyUp, {}, key}); }
    void TypeText(std::string text) { events_.push_back(Event{EventKind::Text, {}, Key::Back, std::move(text)}); }
    void Close() { closed_ = true; }
    void SetFocus(bool focus) { events_.push_back(Event{focus ? EventKind::FocusGained : EventKind::FocusLost, {}, Key::Back}); }

    long FramesRendered() const { return framesRendered_; }

    bool PollEvents(Input& input) override;
    float NextFrameTime(int targetFrameRate) override;
    float FirstFrameTime(int /*targetFrameRate*/) override { return frameTime_; }
    void Render(const Scene& scene) override;

private:
    enum class EventKind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, FocusGained, FocusLost, Text };
    struct Event {
        EventKind kind;
        glm::vec2 position;
        Key key;
        std::string text{};
    };

    float frameTime_;
    glm::vec2 screenSize_;
    std::vector<Event> events_;
    bool closed_ = false;
    long framesRendered_ = 0;
};

}  // namespace quillmere::platform
