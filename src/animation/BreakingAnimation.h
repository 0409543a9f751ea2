#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "animation/AnimationExtensions.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace quillmere {

// Breaks an object into its pieces (every object below it) for 2 s: they fly
// apart, spinning, and fall; then they are put back whole, so the object can
// break again. A break cut short (its object deactivated, the component
// disabled, or Animate called again) also puts the pieces back, without the
// completion.
class BreakingAnimation final : public platform::Component {
public:
    using Action = AnimationExtensions::Action;

    // Breaks after `delay` s; `onComplete` (required) runs once it is whole again.
    void Animate(float delay, Action onComplete);

protected:
    void OnDisable() override;

private:
    struct Fragment {
        platform::Handle<platform::SceneObject> object;
        glm::vec3 home;  // local position when whole
        glm::vec3 velocity;  // units per second
        glm::vec3 spin;  // Euler degrees per second
    };

    platform::Routine AnimateBreaking(float delay, Action onComplete);
    void Mend();

    std::vector<Fragment> fragments_;  // empty while whole
    platform::RoutineHandle breaking_;
};

}  // namespace quillmere
