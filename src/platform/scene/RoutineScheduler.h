#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/scene/Routine.h"
#include "platform/scene/RoutineHandle.h"
#include "platform/scene/SlotTable.h"
#include "platform/scene/Time.h"

namespace quillmere::platform {

class Component;

// Runs the routines of one scene. Each routine belongs to a host component;
// it ends when its body returns, when it is stopped through its handle, or
// when the host goes inactive or is destroyed, and then what follows its
// current wait never runs. A routine that stops itself (or its host) while it
// runs finishes its current step and is discarded when it next waits.
class RoutineScheduler final {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the body at once up to its first wait. Returns a handle that is
    // not running when the body ended in that first step.
    RoutineHandle Start(Component& host, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& host);
    void StopEverything();

    // Resumes every routine whose wait is over on this frame, in start order.
    // Routines started while this runs wait for a later frame.
    void ResumeDue();

    const Time& GetTime() const { return time_; }
    std::size_t Count() const { return running_; }

    // Called by the awaitables.
    void WaitFrames(RoutineState& state, int frames) const;
    void WaitSeconds(RoutineState& state, float seconds) const;

private:
    struct Entry {
        RoutineState state;
        Component* host = nullptr;
        SlotTable::Key key{};
        bool alive = false;
        bool running = false;  // its body is on the call stack now
        bool stopRequested = false;
    };

    void End(std::uint32_t index);

    const Time& time_;
    SlotTable keys_;
    std::deque<Entry> entries_;  // by slot index; stable addresses, promises point into it
    std::vector<SlotTable::Key> order_;  // live routines in start order (may hold stale keys)
    std::size_t running_ = 0;
};

}  // namespace quillmere::platform
