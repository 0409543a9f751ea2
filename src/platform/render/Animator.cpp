/*
 * Keeps a current state with its running time and leaves it when a parameter matches a transition
 * or a clip's length runs out. Apart from the first state added, which becomes current without a
 * callback, every change goes through CrossFade.
 */
#include "platform/render/Animator.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace quillmere::platform {

void Animator::AddState(const std::string& state, Clip clip) {
    for (auto& [name, existing] : states_) {
        if (name == state) {
            existing = std::move(clip);
            return;
        }
    }
    states_.emplace_back(state, std::move(clip));
    if (current_.empty()) current_ = state;  // the first state is the default
}

void Animator::AddTransition(const std::string& from, const std::string& to, const std::string& parameter, bool value,
                             float fade) {
    transitions_.push_back({from, to, parameter, value, fade});
}

bool Animator::GetBool(const std::string& parameter) const {
    const auto it = parameters_.find(parameter);
    // A parameter never set reads as false, so a transition waiting for false can fire before any
    // SetBool.
    return it != parameters_.end() && it->second;
}

const Animator::Clip* Animator::ClipOf(const std::string& state) const {
    for (const auto& [name, clip] : states_) {
        if (name == state) return &clip;
    }
    return nullptr;
}

void Animator::CrossFade(const std::string& state, float seconds) {
    if (ClipOf(state) == nullptr) {
        Log::Warning("Animator has no state " + state);
        return;
    }
    previous_ = current_;
    previousTime_ = timeInState_;
    current_ = state;
    timeInState_ = 0.0f;
    fade_ = std::max(seconds, 0.0f);
    // Called last, so the callback already sees the new state at time 0.
    if (onStateEntered) onStateEntered(state);
}

// With a fade of 0.5, a state time of 0.2 gives 0.4.
float Animator::Blend() const { return fade_ > 0.0f ? std::min(timeInState_ / fade_, 1.0f) : 1.0f; }

void Animator::Update() {
    timeInState_ += GetTime().frameTime * std::max(speed, 0.0f);
    for (const Transition& transition : transitions_) {
        // Otherwise an "Any" transition whose parameter keeps its value would restart its state
        // every frame.
        if (transition.to == current_) continue;
        if (transition.from != ANY_STATE && transition.from != current_) continue;
        if (GetBool(transition.parameter) != transition.value) continue;
        CrossFade(transition.to, transition.fade);
        // One change per frame; the clip's end below cannot override a transition.
        return;
    }
    const Clip* clip = ClipOf(current_);
    if (clip != nullptr && clip->length > 0.0f && timeInState_ >= clip->length && !clip->next.empty()) {
        CrossFade(clip->next, clip->fade);
    }
}

}  // namespace quillmere::platform
