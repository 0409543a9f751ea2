/*
 * Runs a scene through a back end: each frame clears the input flags, polls events, advances the
 * scene, rebuilds it if asked, then draws.
 */
#include "platform/loop/FrameLoop.h"

#include <utility>

namespace quillmere::platform {

FrameLoop::FrameLoop(Backend& backend) : backend_(backend) {
    Time& time = scene_.GetTime();
    time.frameTime = backend_.FirstFrameTime(time.targetFrameRate);
}

void FrameLoop::SetSetup(Setup setup) {
    setup_ = std::move(setup);
    if (setup_) setup_(scene_);
}

bool FrameLoop::RunFrame() {
    if (quitRequested_) return false;
    Input& input = scene_.GetInput();
    input.BeginFrame();
    // The closing frame is still run and drawn; the return value ends the loop.
    if (!backend_.PollEvents(input)) quitRequested_ = true;
    scene_.Frame(backend_.NextFrameTime(scene_.GetTime().targetFrameRate));
    if (reloadRequested_) {
        // Cleared before the setup runs, so a reload requested inside it is kept for the next
        // frame.
        reloadRequested_ = false;
        scene_.Clear();
        if (setup_) setup_(scene_);
    }
    backend_.Render(scene_);
    return !quitRequested_;
}

void FrameLoop::Run(long frames) {
    for (long frame = 0; frames <= 0 || frame < frames; ++frame) {
        if (!RunFrame()) break;
    }
}

}  // namespace quillmere::platform
