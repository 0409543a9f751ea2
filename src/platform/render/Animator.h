#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace quillmere::platform {

// A small animation controller for models: named states, boolean parameters
// and transitions that fire when a parameter takes a value. Transitions are
// checked once per frame, the first matching one wins; "Any" matches every
// state. A state may end by itself (a clip of some length that hands over to
// another state). What a state looks like is up to its owner, which reads the
// current state, its time and the cross-fade from the state before.
class Animator final : public Component {
public:
    static constexpr const char* ANY_STATE = "Any";

    // A state with a length ends after that much state time and cross-fades
    // to `next` over `fade` seconds; without one it plays until it is left.
    struct Clip {
        float length = 0.0f;  // seconds of state time
        std::string next;
        float fade = 0.0f;  // seconds of state time
    };

    // State time advances by frame time × speed (0 holds it; never negative).
    float speed = 1.0f;
    std::function<void(const std::string& state)> onStateEntered;

    void AddState(const std::string& state) { AddState(state, Clip{}); }
    void AddState(const std::string& state, Clip clip);
    void AddTransition(const std::string& from, const std::string& to, const std::string& parameter, bool value,
                       float fade = 0.0f);
    void SetBool(const std::string& parameter, bool value) { parameters_[parameter] = value; }
    bool GetBool(const std::string& parameter) const;
    // Enters a state at once (unknown names are ignored with a log line); a
    // state entered again starts over.
    void Play(const std::string& state) { CrossFade(state, 0.0f); }
    // Enters a state at once, the owner blending from the state it left over
    // the first `seconds` of state time (see Blend).
    void CrossFade(const std::string& state, float seconds);

    const std::string& CurrentState() const { return current_; }
    bool IsInState(const std::string& state) const { return current_ == state; }
    float TimeInState() const { return timeInState_; }
    // The state left by the last change (empty before any) and how long it
    // would have been playing by now.
    const std::string& PreviousState() const { return previous_; }
    float PreviousTimeInState() const { return previousTime_ + timeInState_; }
    // How far the cross-fade into the current state has come: 0 just after
    // the change, 1 once it is over (at once without a fade).
    float Blend() const;

protected:
    void Update() override;

private:
    struct Transition {
        std::string from, to, parameter;
        bool value;
        float fade;
    };
    const Clip* ClipOf(const std::string& state) const;

    std::vector<std::pair<std::string, Clip>> states_;
    std::vector<Transition> transitions_;
    std::map<std::string, bool> parameters_;
    std::string current_;
    float timeInState_ = 0.0f;
    std::string previous_;
    float previousTime_ = 0.0f;  // the left state's time when it was left
    float fade_ = 0.0f;
};

}  // namespace quillmere::platform
