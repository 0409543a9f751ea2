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
// state. What a state looks like is up to its owner (onStateEntered).
class Animator final : public Component {
public:
    static constexpr const char* ANY_STATE = "Any";

    std::function<void(const std::string& state)> onStateEntered;

    void AddState(const std::string& state);
    void AddTransition(const std::string& from, const std::string& to, const std::string& parameter, bool value);
    void SetBool(const std::string& parameter, bool value) { parameters_[parameter] = value; }
    bool GetBool(const std::string& parameter) const;
    // Enters a state at once (unknown names are ignored with a log line).
    void Play(const std::string& state);
    const std::string& CurrentState() const { return current_; }
    bool IsInState(const std::string& state) const { return current_ == state; }
    float TimeInState() const { return timeInState_; }

protected:
    void Update() override;

private:
    struct Transition {
        std::string from, to, parameter;
        bool value;
    };
    std::vector<std::string> states_;
    std::vector<Transition> transitions_;
    std::map<std::string, bool> parameters_;
    std::string current_;
    float timeInState_ = 0.0f;
};

}  // namespace quillmere::platform
