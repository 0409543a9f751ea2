#pragma once

#include <functional>

#include "platform/loop/Backend.h"
#include "platform/scene/Scene.h"

namespace quillmere::platform {

// Drives a scene frame by frame through a back end: events, then the scene's
// frame (callbacks and routines), then drawing. A scene reload requested
// during a frame happens after it: every object is destroyed and the setup
// function builds the scene again before the next frame.
class FrameLoop final {
public:
    using Setup = std::function<void(Scene&)>;

    explicit FrameLoop(Backend& backend);

    Scene& GetScene() { return scene_; }
    Backend& GetBackend() { return backend_; }

    // Builds the scene now and again after each reload.
    void SetSetup(Setup setup);
    void ReloadScene() { reloadRequested_ = true; }
    void SetTargetFrameRate(int framesPerSecond) { scene_.GetTime().targetFrameRate = framesPerSecond; }
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // One frame; false once the game should end.
    bool RunFrame();
    // Frames until the game ends, or at most `frames` of them when above 0.
    void Run(long frames = 0);

private:
    Backend& backend_;
    Scene scene_;
    Setup setup_;
    bool reloadRequested_ = false;
    bool quitRequested_ = false;
};

}  // namespace quillmere::platform
