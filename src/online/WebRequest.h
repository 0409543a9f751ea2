#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace quillmere {

// The caller's hold on a call that runs across frames (a web request, or a
// chain of them such as a token refresh and then the request). Its
// completion runs exactly once, on the game's thread, unless the call is
// stopped first: a stopped call never calls back. Letting the handle go
// stops the call; Detach() lets it run to its end without a holder.
class WebRequest final {
public:
    struct State {
        bool stopped = false;
        bool finished = false;
        // Stops the part of the call now running (the transfer, the token wait).
        std::function<void()> stopStage;
    };

    WebRequest() = default;
    explicit WebRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
    // A call whose parts are attached as they start (see Chain below).
    static WebRequest New() { return WebRequest(std::make_shared<State>()); }
    WebRequest(WebRequest&& other) noexcept = default;
    WebRequest& operator=(WebRequest&& other) noexcept {
        if (this != &other) {
            Stop();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest() { Stop(); }

    void Stop() {
        if (!state_) return;
        const std::shared_ptr<State> state = std::move(state_);
        if (state->stopped || state->finished) return;
        state->stopped = true;
        if (auto stop = std::move(state->stopStage)) stop();
    }
    void Detach() { state_.reset(); }
    bool Running() const { return state_ && !state_->stopped && !state_->finished; }
    const std::shared_ptr<State>& state() const { return state_; }

    // For the part of a call that finishes it: true (and the call marked
    // finished) when its completion may run.
    static bool Finish(State& state) {
        if (state.stopped || state.finished) return false;
        state.finished = true;
        state.stopStage = nullptr;
        return true;
    }
    // Makes `stage` the running part of the call `state`: stopping the call
    // stops it. A stage of a call already stopped is stopped at once.
    static void Chain(State& state, WebRequest stage) {
        if (state.stopped || state.finished) return;  // `stage` goes with this scope
        auto held = std::make_shared<WebRequest>(std::move(stage));
        state.stopStage = [held]() { held->Stop(); };
    }

private:
    std::shared_ptr<State> state_;
};

}  // namespace quillmere
