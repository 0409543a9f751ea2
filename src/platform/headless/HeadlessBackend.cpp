#include "platform/headless/HeadlessBackend.h"

namespace quillmere::platform {

bool HeadlessBackend::PollEvents(Input& input) {
    input.SetScreenSize(screenSize_);
    for (const Event& event : events_) {
        switch (event.kind) {
            case EventKind::PointerDown: input.PointerDown(event.position); break;
            case EventKind::PointerMove: input.PointerMove(event.position); break;
            case EventKind::PointerUp: input.PointerUp(event.position); break;
            case EventKind::KeyDown: input.KeyDown(event.key); break;
            case EventKind::KeyUp: input.KeyUp(event.key); break;
            case EventKind::FocusGained: input.SetFocus(true); break;
            case EventKind::FocusLost: input.SetFocus(false); break;
            case EventKind::Text: input.AddText(event.text); break;
        }
    }
    events_.clear();
    return !closed_;
}

float HeadlessBackend::NextFrameTime(int /*targetFrameRate*/) { return frameTime_; }

void HeadlessBackend::Render(const Scene& /*scene*/) { ++framesRendered_; }

}  // namespace quillmere::platform
