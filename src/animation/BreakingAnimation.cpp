/*
 * Throws every object below this one outwards under gravity, then puts the pieces back. The
 * routine fills fragments_ with each piece's home, velocity and spin, waits out the delay, and
 * moves the pieces frame by frame for two seconds. Animate, OnDisable and the routine's own end
 * share Mend, which restores from fragments_ and empties it, so mending twice does nothing.
 */
#include "animation/BreakingAnimation.h"

#include <utility>

#include "animation/Rotations.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneObject.h"

namespace quillmere {

using platform::SceneObject;

namespace {

// Counted from the end of the delay; the last step may run slightly over.
constexpr float BREAK_SECONDS = 2.0f;
constexpr glm::vec3 GRAVITY{0.0f, -30.0f, 0.0f};

// Depth first, each parent before its own children.
void Descendants(const SceneObject& object, std::vector<SceneObject*>& out) {
    for (SceneObject* child : object.Children()) {
        out.push_back(child);
        Descendants(*child, out);
    }
}

}  // namespace

void BreakingAnimation::Animate(float delay, Action onComplete) {
    // Stop, then mend, then start: the new run records homes, and from pieces still in flight it
    // would record the wrong ones.
    StopRoutine(breaking_);
    Mend();
    breaking_ = StartRoutine(AnimateBreaking(delay, std::move(onComplete)));
}

void BreakingAnimation::OnDisable() {
    StopRoutine(breaking_);
    Mend();
}

void BreakingAnimation::Mend() {
    // Only the position was saved. Rotation and scale go back to identity and 1, so pieces are
    // expected to rest that way.
    for (const Fragment& fragment : fragments_) {
        SceneObject* piece = fragment.object.Get();
        if (piece == nullptr) continue;
        piece->localPosition = fragment.home;
        piece->localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        piece->localScale = glm::vec3(1.0f);
    }
    fragments_.clear();
}

platform::Routine BreakingAnimation::AnimateBreaking(float delay, Action onComplete) {
    std::vector<SceneObject*> pieces;
    Descendants(Object(), pieces);
    Random& random = Random::Shared();
    for (SceneObject* piece : pieces) {
        // Homes are taken before the delay is waited out.
        Fragment fragment{piece->GetHandle(), piece->localPosition, {}, {}};
        const float vx = random.Range(-7.0f, 7.0f);
        const float vy = random.Range(5.0f, 12.0f);
        // Whole-number ranges leave out their upper end: −10 to −5 here, and a spin factor of 1 to
        // 3, so at most 1080 degrees per second about an axis.
        const int vz = random.Range(-10, -4);
        fragment.velocity = {vx, vy, static_cast<float>(vz)};
        const int ax = random.Range(-360, 360);
        const int ay = random.Range(-360, 360);
        const int az = random.Range(-360, 360);
        const int factor = random.Range(1, 4);
        fragment.spin = glm::vec3(static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(az)) *
                        static_cast<float>(factor);
        fragments_.push_back(fragment);
    }
    const platform::Time& clock = co_await platform::CurrentTime();
    co_await platform::WaitSeconds(delay);
    for (float elapsed = 0.0f; elapsed < BREAK_SECONDS;) {
        const float dt = clock.frameTime;
        elapsed += dt;
        for (Fragment& fragment : fragments_) {
            SceneObject* piece = fragment.object.Get();
            if (piece == nullptr) continue;
            // Velocity first, then position: a piece leaving at 10 upwards falls at about 50 after
            // two seconds.
            fragment.velocity += GRAVITY * dt;
            piece->SetPosition(piece->Position() + fragment.velocity * dt);
            piece->SetRotation(Rotations::Euler(fragment.spin * dt) * piece->Rotation());
        }
        co_await platform::NextFrame();
    }
    Mend();
    if (onComplete) onComplete();
}

}  // namespace quillmere
