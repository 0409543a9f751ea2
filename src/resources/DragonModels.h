#pragma once

#include <vector>

#include "resources/ResourceKit.h"

namespace quillmere {

// The ten baby dragons "_Dragons/1_dragon" … "_Dragons/10_dragon", one per
// goal gem Crystal … Diamond and in its colour: a round body, a big head
// with eyes, small wings and a curling tail, low-poly and glossy. A dragon
// stands on its origin, facing the camera, about 1 unit tall at scale 1.
//
// Its root carries an Animator and a DragonRig. States "Idle", "Sleep",
// "WakeUp", "Smile", "Fly"; boolean parameters "Fly" and "Sleep". Fly = true
// goes to "Fly" from any state, Fly = false back to "Idle"; Sleep = true
// puts it to "Sleep" unless it flies, Sleep = false wakes it ("WakeUp").
// "WakeUp" and "Smile" return to "Idle" when their clip is over.
class DragonModels final {
public:
    static std::vector<kit::Entry> Entries();

    static constexpr int DRAGON_COUNT = 10;
};

}  // namespace quillmere
