#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "board/Tile.h"

namespace quillmere {

// A gem goal of a level: collect `goal` gems of kind `tile`.
class Goal final {
public:
    Tile tile = Tile::Empty;
    int collected = 0;  // never above goal
    int goal = 0;

    Goal() = default;
    Goal(Tile t, int g) : tile(t), goal(g) {}

    bool completed() const { return collected >= goal; }
    float percentage() const {
        if (goal <= 0) return 1.0f;
        return std::clamp(static_cast<float>(collected) / static_cast<float>(goal), 0.0f, 1.0f);
    }
    int toCollect() const { return std::max(goal - collected, 0); }
    std::string text() const { return std::to_string(collected) + " / " + std::to_string(goal); }

    void Collected(int count) { collected = std::min(collected + count, goal); }

    // Whether the gem counts meet every goal; false without counts.
    static bool GoalsCompleted(const std::vector<Goal>& goals, const std::optional<std::vector<int>>& gemsCollected);

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("tile", self.tile);
        v("collected", self.collected);
        v("goal", self.goal);
    }
};

}  // namespace quillmere
