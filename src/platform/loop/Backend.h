#pragma once

namespace quillmere::platform {

class Input;
class Scene;

// What the frame loop needs from a window system (or from none): input
// events, the length of each frame, drawing and pacing.
class Backend {
public:
    virtual ~Backend() = default;

    // Feeds the events that arrived since the last frame into `input` (whose
    // per-frame flags are already cleared). False when the user closed the game.
    virtual bool PollEvents(Input& input) = 0;
    // The length of the coming frame, in seconds.
    virtual float NextFrameTime(int targetFrameRate) = 0;
    // The frame time seen before the first frame (by routines started while
    // the scene is built): the length a frame is meant to have.
    virtual float FirstFrameTime(int targetFrameRate) { return 1.0f / static_cast<float>(targetFrameRate); }
    // Draws the scene; must not change it.
    virtual void Render(const Scene& scene) = 0;
};

}  // namespace quillmere::platform
