#pragma once

#include "platform/headless/InputQueue.h"
#include "platform/loop/Backend.h"

namespace quillmere {

// A back end whose input also comes from a script: the scripted events enter
// after the inner back end's own, where a window system's would. Scripted
// runs draw only the frames a picture is taken of (drawing never changes the
// game, and the software renderer is the slow part of a run).
class ScriptedBackend final : public platform::Backend {
public:
    explicit ScriptedBackend(platform::Backend& inner) : inner_(inner) {}

    platform::InputQueue& Events() { return events_; }
    void RenderNextFrame() { renderNext_ = true; }
    void SetRenderEveryFrame(bool every) { renderEvery_ = every; }

    bool PollEvents(platform::Input& input) override {
        const bool open = inner_.PollEvents(input);
        events_.ApplyTo(input);
        return open;
    }
    float NextFrameTime(int targetFrameRate) override { return inner_.NextFrameTime(targetFrameRate); }
    float FirstFrameTime(int targetFrameRate) override { return inner_.FirstFrameTime(targetFrameRate); }
    void Render(const platform::Scene& scene) override {
        if (!renderEvery_ && !renderNext_) return;
        renderNext_ = false;
        inner_.Render(scene);
    }

private:
    platform::Backend& inner_;
    platform::InputQueue events_;
    bool renderEvery_ = false;
    bool renderNext_ = false;
};

}  // namespace quillmere
