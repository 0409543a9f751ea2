#pragma once

#include <array>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace quillmere {

// Poses a baby dragon's parts every frame for its Animator's state: idle
// breathing and blinking, sleeping (eyes shut, head down, slow breaths),
// waking up (a stretch), smiling (a happy hop, eyes as arcs) and flying
// (wings flapping, body bobbing). Cross-fades between states blend the two
// poses. It moves only the parts under the root, never the root itself,
// which stays the game's to place.
class DragonRig final : public platform::Component {
public:
    // The parts it moves, each about its own pivot. Left and right as the
    // dragon has them: its left is on the screen's right.
    struct Parts {
        platform::SceneObject* body = nullptr;  // everything, pivot at the feet
        platform::SceneObject* torso = nullptr;  // the trunk, breathing
        platform::SceneObject* head = nullptr;  // pivot at the neck
        std::array<platform::SceneObject*, 2> eyes{};  // open eyes (right, left)
        std::array<platform::SceneObject*, 2> lids{};  // arcs shown instead: ∩ happy, ∪ asleep
        std::array<platform::SceneObject*, 2> wings{};  // pivot at the shoulder (right, left)
        platform::SceneObject* tail = nullptr;  // pivot at its root
    };

    // What a state makes of the parts at a moment; angles in radians.
    struct Pose {
        float lift = 0.0f;  // the whole body up, world units at scale 1
        float squash = 1.0f;  // its height (the width follows to keep its volume)
        float lean = 0.0f;  // forward, about x
        float breathe = 0.0f;  // the trunk's growth
        float headPitch = 0.0f;  // nodding down
        float headRoll = 0.0f;  // tilting to the side
        float headLift = 0.0f;
        float eyesOpen = 1.0f;  // 0 shut … 1 open
        float happy = 0.0f;  // eyes as arcs ∩
        float asleep = 0.0f;  // eyes as arcs ∪
        float wingFlap = 0.0f;  // wings up
        float wingFold = 0.0f;  // wings swept back
        float tailWag = 0.0f;  // about y
        float tailCurl = 0.0f;  // about z
    };

    // Clip lengths of the states that end by themselves (state time).
    static constexpr float WAKE_UP_LENGTH = 1.6f;
    static constexpr float SMILE_LENGTH = 1.0f;

    // Remembers the parts and their rest placement; `phase` (radians) keeps
    // dragons side by side from breathing and blinking in step.
    void Bind(platform::Animator& animator, const Parts& parts, float phase);

    static Pose PoseOf(const std::string& state, float time, float phase);
    static Pose Mix(const Pose& from, const Pose& to, float t);

protected:
    void LateUpdate() override;

private:
    struct Rest {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    void Apply(const Pose& pose);

    platform::Animator* animator_ = nullptr;
    Parts parts_;
    Rest body_, torso_, head_, tail_;
    std::array<Rest, 2> eyes_, lids_, wings_;
    float phase_ = 0.0f;
};

}  // namespace quillmere
