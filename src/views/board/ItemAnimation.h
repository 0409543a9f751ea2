#pragma once

#include <glm/gtc/quaternion.hpp>

#include "board/Step.h"

namespace quillmere {

// One pending animation of a board item: a resumable routine that the board
// advances once per frame, late in the frame, until it reports that it has
// ended. Plain data, so a move's animations cost no scheduler entries; the
// board (LevelView) holds the rules of each kind.
struct ItemAnimation {
    enum class Kind {
        Movement,  // along the step's route, hidden between portals
        Turtle,  // a walk, then a turn to the new direction
        Remove,  // a pulse down from 1.3 times the size
        Added,  // a pop up from nothing
        Bumb,  // hard ice nudged by a squash beside it
    };

    Kind kind = Kind::Movement;
    quillmere::Step step;  // Bumb has none
    float time = 0.0f;  // seconds of one phase
    // Progress of the phase: starts at −|delay| / time (the delay is spent
    // below 0) and grows by frame time / time.
    float t = 0.0f;
    int phase = 0;  // Turtle: 0 walking, 1 turning
    glm::quat turnFrom{1.0f, 0.0f, 0.0f, 0.0f};  // Turtle: the rotation the turn starts from
    int scannedUpTo = -1;  // Movement: route cells up to this place were checked for portals
    bool portalBurst = false;  // Movement: a portal burst already (its sound plays once)

    static ItemAnimation Make(Kind kind, const quillmere::Step& step, float time, float delay) {
        ItemAnimation animation;
        animation.kind = kind;
        animation.step = step;
        animation.time = time;
        animation.t = time > 0.0f ? -(delay < 0.0f ? -delay : delay) / time : 0.0f;
        return animation;
    }
};

}  // namespace quillmere
