#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "resources/ResourceKit.h"

namespace quillmere {

// The goals' resources above the board: the ten dragon eggs ("_Eggs/1_egg"
// … "_Eggs/10_egg", one per goal gem Crystal … Diamond), the shattered egg
// ("_Eggs/egg_shattered"), the soft shadow under an egg or a dragon
// ("_Effects/Shadow") and the goal's progress bar ("_Goal/ProgressBar").
//
// An egg stands on its origin, about 1 unit tall at scale 1, and is turned
// half round about y: its model faces +z and the turn shows it to the camera
// (an egg that shakes keeps that turn). Its colour is its material's (the
// gem's), its pattern a lighter and darker shade of it in the vertices.
class GoalResources final {
public:
    static std::vector<kit::Entry> Entries();

    // The egg's outline from its foot (t = 0) to its tip (t = 1): (radius, height).
    static glm::vec2 EggProfile(float t);
    // The colour an egg of goal gem i (0 … 9) is tinted with.
    static glm::vec4 EggColor(int gem);

    static constexpr int EGG_COUNT = 10;
    // The progress bar's frame at scale 1. Three goals stand 1.4 apart with
    // their bars scaled by 1.33 and the goal's gem on the bar's right end:
    // any wider and neighbours overlap.
    static constexpr float BAR_WIDTH = 0.95f;
    static constexpr float BAR_HEIGHT = 0.3f;
};

}  // namespace quillmere
