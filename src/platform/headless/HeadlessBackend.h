#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/headless/InputQueue.h"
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
    void PressPointer(glm::vec2 position) { events_.PressPointer(position); }
    void MovePointer(glm::vec2 position) { events_.MovePointer(position); }
    void ReleasePointer(glm::vec2 position) { events_.ReleasePointer(position); }
    void PressKey(Key key) { events_.PressKey(key); }
    void ReleaseKey(Key key) { events_.ReleaseKey(key); }
    void TypeText(std::string text) { events_.TypeText(std::move(text)); }
    void Close() { closed_ = true; }
    void SetFocus(bool focus) { events_.SetFocus(focus); }
    InputQueue& Events() { return events_; }

    long FramesRendered() const { return framesRendered_; }

    bool PollEvents(Input& input) override;
    float NextFrameTime(int targetFrameRate) override;
    float FirstFrameTime(int /*targetFrameRate*/) override { return frameTime_; }
    void Render(const Scene& scene) override;

private:
    float frameTime_;
    glm::vec2 screenSize_;
    InputQueue events_;
    bool closed_ = false;
    long framesRendered_ = 0;
};

}  // namespace quillmere::platform
