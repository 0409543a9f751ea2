/*
 * Each poll sets the screen size before applying the queued events and returns false once closed;
 * rendering only counts frames.
 */
#include "platform/headless/HeadlessBackend.h"

namespace quillmere::platform {

bool HeadlessBackend::PollEvents(Input& input) {
    input.SetScreenSize(screenSize_);
    events_.ApplyTo(input);
    return !closed_;
}

float HeadlessBackend::NextFrameTime(int /*targetFrameRate*/) { return frameTime_; }

void HeadlessBackend::Render(const Scene& /*scene*/) { ++framesRendered_; }

}  // namespace quillmere::platform
