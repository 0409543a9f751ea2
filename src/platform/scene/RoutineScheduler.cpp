/*
 * Runs coroutines across frames: each started routine takes a slot in keys_ and an Entry at the
 * same index, and its promise points to the state in that entry. A wait writes the due frame and
 * time there and suspends; the pass made once a frame compares both with the clock and resumes the
 * innermost awaited routine. Finished and stopped routines are discarded through End, but one that
 * is on the call stack is only marked, and the code that resumed it ends it afterwards.
 */
#include "platform/scene/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace quillmere::platform {

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
    if (!routine.Valid()) return {};
    if (host.IsDestroyed() || !host.Object().ActiveInHierarchy()) {
        Log::Error("A routine could not be started because its host \"" + host.Object().Name() +
                   "\" is inactive or destroyed.");
        return {};
    }
    const SlotTable::Key key = keys_.Add();
    if (entries_.size() <= key.index) entries_.resize(key.index + 1);
    Entry& entry = entries_[key.index];
    // Resets what an earlier routine in this slot left behind, such as stopRequested, which End
    // does not clear.
    entry = Entry{};
    entry.key = key;
    entry.host = &host;
    entry.alive = true;
    const Routine::CoroutineHandle coroutine = routine.Release();
    coroutine.promise().state = &entry.state;
    entry.state.scheduler = this;
    entry.state.root = coroutine;
    entry.state.leaf = coroutine;
    entry.state.resumeFrame = time_.frameCount + 1;
    ++host.routineCount_;
    ++running_;
    // Listed before the first resume, so StopAll finds the routine if its body stops its own host,
    // and routines started by the body come after it.
    order_.push_back(key);

    // While this is set, stop calls only mark the entry, so it still belongs to this routine when
    // resume() returns.
    entry.running = true;
    entry.state.leaf.resume();
    entry.running = false;
    if (entry.state.finished || entry.stopRequested) {
        End(key.index);
    }
    return RoutineHandle(&keys_, key);
}

void RoutineScheduler::End(std::uint32_t index) {
    Entry& entry = entries_[index];
    if (!entry.alive) return;
    entry.alive = false;
    keys_.Remove(entry.key);
    --running_;
    if (entry.host != nullptr) --entry.host->routineCount_;
    entry.host = nullptr;
    // Destroying the outermost frame also destroys every routine it awaits.
    const std::coroutine_handle<> root = entry.state.root;
    // Destructors of the coroutine's locals may call back into the scheduler and even start a
    // routine in this freed slot. The entry is therefore cleared first and not touched after the
    // destroy.
    entry.state = RoutineState{};
    if (root) root.destroy();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!handle.IsRunning()) return;
    const SlotTable::Key key = handle.Key();
    Entry& entry = entries_[key.index];
    // A coroutine must not be destroyed while it executes; Start or ResumeDue ends it once it
    // suspends.
    if (entry.running) {
        entry.stopRequested = true;
        return;
    }
    End(key.index);
}

void RoutineScheduler::StopAll(const Component& host) {
    if (host.routineCount_ == 0) return;
    // Ending a routine can run destructors that start others and grow order_, so the loop uses an
    // index and a count fixed beforehand.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const SlotTable::Key key = order_[i];
        if (!keys_.IsAlive(key)) continue;
        Entry& entry = entries_[key.index];
        if (entry.host != &host) continue;
        if (entry.running) {
            entry.stopRequested = true;
        } else {
            End(key.index);
        }
        if (host.routineCount_ == 0) break;
    }
}

void RoutineScheduler::StopEverything() {
    // Ending a routine may run destructors that start or stop others; loop
    // until nothing is left rather than trusting one pass.
    while (running_ > 0) {
        // A copy, because End may lead to additions to order_ during the loop.
        const std::vector<SlotTable::Key> keys = order_;
        bool any = false;
        for (const SlotTable::Key key : keys) {
            if (!keys_.IsAlive(key)) continue;
            Entry& entry = entries_[key.index];
            if (entry.running) {
                entry.stopRequested = true;
                continue;
            }
            End(key.index);
            any = true;
        }
        // Only routines on the call stack are left; another pass could not end them and would loop
        // forever.
        if (!any) break;
    }
    order_.erase(
        std::remove_if(order_.begin(), order_.end(), [this](SlotTable::Key key) { return !keys_.IsAlive(key); }),
        order_.end());
}

void RoutineScheduler::ResumeDue() {
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const SlotTable::Key key = order_[i];
        if (!keys_.IsAlive(key)) continue;
        Entry& entry = entries_[key.index];
        if (entry.running || entry.stopRequested) continue;
        // Both limits must be met. WaitSeconds(0.5f) begun on frame 10 at running time 2.0 needs
        // frame 11 or later and a running time of at least 2.5.
        if (time_.frameCount < entry.state.resumeFrame || time_.runningTime < entry.state.resumeTime) continue;
        entry.running = true;
        entry.state.leaf.resume();
        entry.running = false;
        if (entry.state.finished || entry.stopRequested) End(key.index);
    }
    order_.erase(
        std::remove_if(order_.begin(), order_.end(), [this](SlotTable::Key key) { return !keys_.IsAlive(key); }),
        order_.end());
}

void RoutineScheduler::WaitFrames(RoutineState& state, int frames) const {
    // On frame 10, a count of 3 gives frame 13. Clearing resumeTime drops the limit of an earlier
    // WaitSeconds.
    state.resumeFrame = time_.frameCount + std::max(frames, 1);
    state.resumeTime = 0.0;
}

void RoutineScheduler::WaitSeconds(RoutineState& state, float seconds) const {
    state.resumeFrame = time_.frameCount + 1;
    state.resumeTime = time_.runningTime + static_cast<double>(seconds);
}

void WaitSeconds::await_suspend(Routine::CoroutineHandle handle) const noexcept {
    RoutineState* state = handle.promise().state;
    state->scheduler->WaitSeconds(*state, seconds);
}

void WaitFrames::await_suspend(Routine::CoroutineHandle handle) const noexcept {
    RoutineState* state = handle.promise().state;
    state->scheduler->WaitFrames(*state, frames);
}

void NextFrame::await_suspend(Routine::CoroutineHandle handle) const noexcept {
    RoutineState* state = handle.promise().state;
    state->scheduler->WaitFrames(*state, 1);
}

bool CurrentTime::await_suspend(Routine::CoroutineHandle handle) noexcept {
    // Returning false resumes the routine without suspending it, so its due frame and time stay as
    // they were.
    time = &handle.promise().state->scheduler->GetTime();
    return false;  // go on at once
}

}  // namespace quillmere::platform
