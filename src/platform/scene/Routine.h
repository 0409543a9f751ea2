#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/scene/Time.h"

namespace quillmere::platform {

class RoutineScheduler;

// What a started routine is waiting for; kept by the scheduler, written by the
// awaitables below through the promise.
struct RoutineState {
    RoutineScheduler* scheduler = nullptr;
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;  // the innermost routine being awaited; resumed next
    std::int64_t resumeFrame = 0;  // resume on this frame or later ...
    double resumeTime = 0.0;  // ... once the running time has reached this
    bool finished = false;
};

// A routine: a C++20 coroutine that runs across frames. Its body runs at once
// when it is started on a host (Component::StartRoutine) up to its first wait;
// the frame loop then resumes it after the per-frame callbacks of each frame
// whose wait is over. A routine never started is simply discarded.
//
//     Routine Blink(SceneObject& light) {
//         co_await WaitSeconds(0.2f);
//         light.SetActive(false);
//     }
//
// `co_await Other(...)` runs another routine inside this one (in the same
// frame) and continues when it ends.
class [[nodiscard]] Routine final {
public:
    struct promise_type;
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(CoroutineHandle handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any

        Routine get_return_object() { return Routine(CoroutineHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        // Game code throws nothing; an escaped exception is a programming error.
        void unhandled_exception() const noexcept { std::terminate(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    CoroutineHandle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a part of the awaiting one.
    struct ChildAwaiter {
        CoroutineHandle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(CoroutineHandle parent) noexcept {
            child.promise().state = parent.promise().state;
            child.promise().continuation = parent;
            parent.promise().state->leaf = child;
            return child;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & noexcept { return ChildAwaiter{handle_}; }
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{handle_}; }

private:
    explicit Routine(CoroutineHandle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    CoroutineHandle handle_;
};

inline std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(CoroutineHandle handle) noexcept {
    promise_type& promise = handle.promise();
    if (promise.continuation) {
        if (promise.state != nullptr) promise.state->leaf = promise.continuation;
        return promise.continuation;
    }
    if (promise.state != nullptr) promise.state->finished = true;
    return std::noop_coroutine();
}

// Waits until the running time has advanced by `seconds` (at least one frame).
struct WaitSeconds {
    explicit WaitSeconds(float wait) : seconds(wait) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle handle) const noexcept;
    void await_resume() const noexcept {}
};

// Waits `frames` frames; 1 resumes on the next frame, 0 or less goes on at once.
struct WaitFrames {
    explicit WaitFrames(int count) : frames(count) {}
    int frames;
    bool await_ready() const noexcept { return frames <= 0; }
    void await_suspend(Routine::CoroutineHandle handle) const noexcept;
    void await_resume() const noexcept {}
};

// Waits for the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle handle) const noexcept;
    void await_resume() const noexcept {}
};

// Gives the routine its scene's clock without waiting:
//     const Time& time = co_await CurrentTime();
// The reference stays valid for the routine's life.
struct CurrentTime {
    const Time* time = nullptr;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::CoroutineHandle handle) noexcept;
    const Time& await_resume() const noexcept { return *time; }
};

}  // namespace quillmere::platform
