/*
 * Replays queued events into Input through the same calls a back end makes, then empties the
 * queue.
 */
#include "platform/headless/InputQueue.h"

namespace quillmere::platform {

// Order matters: a press and release queued together set both per-frame pointer flags, while the
// reverse order would leave the pointer held.
void InputQueue::ApplyTo(Input& input) {
    for (const Event& event : events_) {
        switch (event.kind) {
        case Kind::PointerDown:
            input.PointerDown(event.position);
            break;
        case Kind::PointerMove:
            input.PointerMove(event.position);
            break;
        case Kind::PointerUp:
            input.PointerUp(event.position);
            break;
        case Kind::KeyDown:
            input.KeyDown(event.key);
            break;
        case Kind::KeyUp:
            input.KeyUp(event.key);
            break;
        case Kind::FocusGained:
            input.SetFocus(true);
            break;
        case Kind::FocusLost:
            input.SetFocus(false);
            break;
        case Kind::Text:
            input.AddText(event.text);
            break;
        }
    }
    // Without this the next call would replay the same events.
    events_.clear();
}

}  // namespace quillmere::platform
