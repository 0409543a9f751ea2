#pragma once

#include <string>
#include <vector>

#include "board/Level.h"

namespace quillmere {

// What is wrong with a level as read from a file. An unsafe problem (a size
// outside the board limits, a wrong cell count, an unknown kind) means the
// level must not be played at all; the others are design faults that the
// level tool reports.
struct LevelProblem {
    bool unsafe = false;
    std::string text;
};

class LevelCheck final {
public:
    static constexpr int MAX_BOARD_SIDE = 16;  // cells; the campaign uses up to 9

    // Every problem of the level, unsafe ones first.
    static std::vector<LevelProblem> Problems(const Level& level);
    // Whether the level can be played safely; the first reason when not.
    static bool IsPlayable(const Level& level, std::string* why = nullptr);
};

}  // namespace quillmere
