/*
 * Turns the animator's state and time into a pose and writes it onto the dragon's parts.
 * LateUpdate asks PoseOf for the current state's pose, mixes it with the previous state's during a
 * cross-fade and hands the result to Apply, which sets each part relative to the rest placement
 * that Bind saved. Poses depend only on state, time and phase, and nothing adds up from frame to
 * frame. Until Bind has been called, LateUpdate does nothing.
 */
#include "resources/DragonRig.h"

#include <algorithm>
#include <cmath>

namespace quillmere {
namespace {

constexpr float TAU = 6.2831853f;
const glm::vec3 X_AXIS(1.0f, 0.0f, 0.0f);
const glm::vec3 Y_AXIS(0.0f, 1.0f, 0.0f);
const glm::vec3 Z_AXIS(0.0f, 0.0f, 1.0f);

// Eases from 0 to 1 with a level start and end, and stays there outside the range. `from` and `to`
// must differ, as their difference is the divisor.
float Smooth(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Half a sine from `from` to `to`, nothing outside.
float Arch(float from, float to, float x) {
    // The peak of 1 is halfway: Arch(0.05, 0.5, t) reaches it at t = 0.275.
    if (x <= from || x >= to) return 0.0f;
    return std::sin(3.14159265f * (x - from) / (to - from));
}

// Eyes open but for a quick blink every 3.4 s (when in that cycle depends on the phase).
float Blink(float time, float phase) {
    constexpr float PERIOD = 3.4f;
    constexpr float LENGTH = 0.16f;
    // The phase is turned from radians into seconds of the cycle: 1.9 rad is 1.9 / TAU * 3.4 =
    // 1.03 s, so that dragon first blinks about 2.37 s into the state.
    const float at = std::fmod(time + phase / TAU * PERIOD, PERIOD);
    return 1.0f - Arch(0.0f, LENGTH, at);
}

DragonRig::Pose Idle(float t, float phase) {
    DragonRig::Pose pose;
    const float breath = std::sin(TAU * t / 2.6f + phase);
    pose.breathe = 0.025f * breath;
    // Trails the breath by 0.6 rad, about 0.25 s, so the head seems carried by the chest.
    pose.headLift = 0.008f * std::sin(TAU * t / 2.6f + phase - 0.6f);
    pose.headRoll = 0.05f * std::sin(TAU * t / 5.0f + phase);
    pose.eyesOpen = Blink(t, phase);
    pose.wingFlap = 0.06f * breath;
    pose.tailWag = 0.22f * std::sin(TAU * t / 2.2f + phase);
    return pose;
}

DragonRig::Pose Sleep(float t, float phase) {
    DragonRig::Pose pose;
    const float breath = std::sin(TAU * t / 4.2f + phase);
    pose.breathe = 0.05f * breath;
    pose.squash = 0.97f + 0.01f * breath;
    pose.lean = 0.06f;
    pose.headPitch = 0.3f + 0.03f * breath;
    pose.headLift = -0.03f;
    pose.headRoll = 0.12f;
    pose.eyesOpen = 0.0f;
    pose.asleep = 1.0f;
    pose.wingFlap = -0.15f;
    pose.wingFold = 0.45f;
    pose.tailWag = 0.05f * std::sin(TAU * t / 4.2f);
    pose.tailCurl = 0.25f;
    return pose;
}

// Starts as the pure Sleep pose and is plain Idle again from 1.45 s on, within WAKE_UP_LENGTH, so
// the change to "Idle" shows no jump. The stretch is added on top of the mix. The lids give way to
// open eyes at about 0.425 s, where `asleep` has fallen to a half.
DragonRig::Pose WakeUp(float t, float phase) {
    // Sleepiness fades while a stretch rises and settles: tall, wings up, head back.
    const float sleepy = 1.0f - Smooth(0.25f, 0.6f, t);
    const float stretch = Smooth(0.3f, 0.7f, t) * (1.0f - Smooth(0.95f, 1.45f, t));
    DragonRig::Pose pose = DragonRig::Mix(Idle(t, phase), Sleep(t, phase), sleepy);
    pose.squash += 0.13f * stretch;
    pose.breathe += 0.04f * stretch;
    pose.wingFlap += 0.8f * stretch;
    pose.wingFold -= 0.2f * stretch;
    pose.headPitch -= 0.35f * stretch;
    pose.tailCurl += 0.3f * stretch;
    pose.eyesOpen = std::min(pose.eyesOpen, 1.0f - Arch(1.15f, 1.3f, t));  // a blink once awake
    return pose;
}

DragonRig::Pose Smile(float t, float phase) {
    DragonRig::Pose pose = Idle(t, phase);
    pose.happy = 1.0f;
    // A hop and a smaller one: a crouch before, a squash on each landing.
    pose.lift = 0.2f * Arch(0.05f, 0.5f, t) + 0.07f * Arch(0.55f, 0.85f, t);
    // The first window opens before 0, so the crouch is there from the first frame: at t = 0 its
    // arch is already 0.93. The two dips at 0.45 and 0.82 begin just before the hops end at 0.5
    // and 0.85, and all are over before the clip is.
    pose.squash = 1.0f - 0.08f * Arch(-0.05f, 0.08f, t) + 0.07f * Arch(0.05f, 0.3f, t) - 0.12f * Arch(0.45f, 0.62f, t) -
                  0.06f * Arch(0.82f, 0.96f, t);
    // Reaches 0 at SMILE_LENGTH, so the wings are still when the clip ends; the max keeps it from
    // turning negative if the time runs on.
    const float fade = std::max(1.0f - t, 0.0f);
    pose.wingFlap = 0.45f * std::sin(TAU * 4.0f * t) * fade;
    pose.headRoll = 0.12f * std::sin(TAU * 1.5f * t);
    pose.headPitch = -0.1f;
    pose.tailWag = 0.4f * std::sin(TAU * 3.0f * t);
    return pose;
}

DragonRig::Pose Fly(float t, float phase) {
    DragonRig::Pose pose;
    const float beat = TAU * 2.4f * t;
    pose.wingFlap = 0.15f + 0.6f * std::sin(beat);
    // The negative fold brings the wings forward of their rest, where Sleep folds them back.
    pose.wingFold = -0.15f;
    // The body rises a little after each downstroke.
    pose.lift = 0.2f + 0.06f * std::sin(beat - 1.2f);
    pose.squash = 1.0f + 0.03f * std::sin(beat + 1.5f);
    pose.lean = 0.1f;
    pose.headPitch = -0.06f;
    pose.tailWag = 0.3f * std::sin(TAU * 1.2f * t + phase);
    pose.tailCurl = -0.15f + 0.1f * std::sin(beat);
    pose.eyesOpen = Blink(t, phase);
    return pose;
}

}  // namespace

// A name that matches none of these, "Idle" among them, gives the Idle pose.
DragonRig::Pose DragonRig::PoseOf(const std::string& state, float time, float phase) {
    if (state == "Sleep") return Sleep(time, phase);
    if (state == "WakeUp") return WakeUp(time, phase);
    if (state == "Smile") return Smile(time, phase);
    if (state == "Fly") return Fly(time, phase);
    return Idle(time, phase);
}

// Gives `from` at t = 0 and `to` at t = 1, without clamping t. A field added to Pose needs a line
// here, or it falls back to its default during each cross-fade.
DragonRig::Pose DragonRig::Mix(const Pose& from, const Pose& to, float t) {
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    Pose pose;
    pose.lift = mix(from.lift, to.lift);
    pose.squash = mix(from.squash, to.squash);
    pose.lean = mix(from.lean, to.lean);
    pose.breathe = mix(from.breathe, to.breathe);
    pose.headPitch = mix(from.headPitch, to.headPitch);
    pose.headRoll = mix(from.headRoll, to.headRoll);
    pose.headLift = mix(from.headLift, to.headLift);
    pose.eyesOpen = mix(from.eyesOpen, to.eyesOpen);
    pose.happy = mix(from.happy, to.happy);
    pose.asleep = mix(from.asleep, to.asleep);
    pose.wingFlap = mix(from.wingFlap, to.wingFlap);
    pose.wingFold = mix(from.wingFold, to.wingFold);
    pose.tailWag = mix(from.tailWag, to.tailWag);
    pose.tailCurl = mix(from.tailCurl, to.tailCurl);
    return pose;
}

// Keeps plain pointers, so the animator and parts must outlive their use here. Parts may be null.
// A second call would take the posed placement as the rest. The closing LateUpdate poses the
// dragon at once.
void DragonRig::Bind(platform::Animator& animator, const Parts& parts, float phase) {
    animator_ = &animator;
    parts_ = parts;
    phase_ = phase;
    auto rest = [](const platform::SceneObject* part) {
        return part != nullptr ? Rest{part->localPosition, part->localRotation, part->localScale} : Rest{};
    };
    body_ = rest(parts.body);
    torso_ = rest(parts.torso);
    head_ = rest(parts.head);
    tail_ = rest(parts.tail);
    for (std::size_t i = 0; i < 2; ++i) {
        eyes_[i] = rest(parts.eyes[i]);
        lids_[i] = rest(parts.lids[i]);
        wings_[i] = rest(parts.wings[i]);
    }
    LateUpdate();
}

void DragonRig::LateUpdate() {
    if (animator_ == nullptr) return;
    const Pose pose = PoseOf(animator_->CurrentState(), animator_->TimeInState(), phase_);
    const float blend = animator_->Blend();
    if (blend < 1.0f && !animator_->PreviousState().empty()) {
        // `blend` is the weight of the current state: at 0.25 three quarters still come from the
        // previous one, which is read at its own time.
        Apply(Mix(PoseOf(animator_->PreviousState(), animator_->PreviousTimeInState(), phase_), pose, blend));
    } else {
        Apply(pose);
    }
}

void DragonRig::Apply(const Pose& pose) {
    if (parts_.body != nullptr) {
        // Width squared times height stays 1: a height of 0.88 gives a width of 1.066. The floor
        // of 0.1 keeps the root and the division valid.
        const float height = std::max(pose.squash, 0.1f);
        const float width = 1.0f / std::sqrt(height);
        parts_.body->localPosition = body_.position + glm::vec3(0.0f, pose.lift, 0.0f);
        parts_.body->localScale = body_.scale * glm::vec3(width, height, width);
        // About x a positive turn takes the top away from the camera: leaning forward is negative.
        parts_.body->localRotation = body_.rotation * glm::angleAxis(-pose.lean, X_AXIS);
    }
    if (parts_.torso != nullptr) {
        parts_.torso->localScale =
            torso_.scale * glm::vec3(1.0f + 0.6f * pose.breathe, 1.0f + pose.breathe, 1.0f + 0.6f * pose.breathe);
    }
    if (parts_.head != nullptr) {
        parts_.head->localPosition = head_.position + glm::vec3(0.0f, pose.headLift, 0.0f);
        parts_.head->localRotation =
            head_.rotation * glm::angleAxis(-pose.headPitch, X_AXIS) * glm::angleAxis(pose.headRoll, Z_AXIS);
    }
    // Arcs instead of open eyes when happy or asleep; asleep they hang down.
    const bool arcs = pose.happy > 0.5f || pose.asleep > 0.5f;
    // Between the two the larger wins, so in a fade from Smile to Sleep the arcs turn over once
    // `asleep` is ahead.
    const bool down = pose.asleep > pose.happy;
    for (std::size_t i = 0; i < 2; ++i) {
        if (platform::SceneObject* eye = parts_.eyes[i]) {
            if (eye->ActiveSelf() == arcs) eye->SetActive(!arcs);
            // Even a shut eye keeps a tenth of its height, a thin slit and not a scale of zero.
            eye->localScale = eyes_[i].scale * glm::vec3(1.0f, std::max(pose.eyesOpen, 0.1f), 1.0f);
        }
        if (platform::SceneObject* lid = parts_.lids[i]) {
            if (lid->ActiveSelf() != arcs) lid->SetActive(arcs);
            lid->localRotation = lids_[i].rotation * glm::angleAxis(down ? 3.14159265f : 0.0f, Z_AXIS);
        }
        if (platform::SceneObject* wing = parts_.wings[i]) {
            // Up and back mirror from one side to the other.
            const float side = wings_[i].position.x < 0.0f ? -1.0f : 1.0f;
            // The resting rotation acts first, then fold and flap about the body's axes, not the
            // wing's tilted ones.
            wing->localRotation = glm::angleAxis(side * pose.wingFlap, Z_AXIS) *
                                  glm::angleAxis(-side * pose.wingFold, Y_AXIS) * wings_[i].rotation;
        }
    }
    if (parts_.tail != nullptr) {
        parts_.tail->localRotation =
            glm::angleAxis(pose.tailWag, Y_AXIS) * glm::angleAxis(pose.tailCurl, Z_AXIS) * tail_.rotation;
    }
}

}  // namespace quillmere
