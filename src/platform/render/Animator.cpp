#include "platform/render/Animator.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace quillmere::platform {

void Animator::AddState(const std::string& state) {
    if (std::find(states_.begin(), states_.end(), state) != states_.end()) return;
    states_.push_back(state);
    if (current_.empty()) current_ = state;  // the first state is the default
}

void Animator::AddTransition(const std::string& from, const std::string& to, const std::string& parameter, bool value) {
    transitions_.push_back({from, to, parameter, value});
}

bool Animator::GetBool(const std::string& parameter) const {
    const auto it = parameters_.find(parameter);
    return it != parameters_.end() && it->second;
}

void Animator::Play(const std::string& state) {
    if (std::find(states_.begin(), states_.end(), state) == states_.end()) {
        Log::Warning("Animator has no state " + state);
        return;
    }
    current_ = state;
    timeInState_ = 0.0f;
    if (onStateEntered) onStateEntered(state);
}

void Animator::Update() {
    timeInState_ += GetTime().frameTime;
    for (const Transition& transition : transitions_) {
        if (transition.to == current_) continue;
        if (transition.from != ANY_STATE && transition.from != current_) continue;
        if (GetBool(transition.parameter) != transition.value) continue;
        Play(transition.to);
        break;
    }
}

}  // namespace quillmere::platform
