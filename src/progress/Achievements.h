#pragma once

#include <vector>

#include "progress/Achievement.h"

namespace quillmere {

// The achievement catalogue, built on first use (the last-level tier reads
// the level catalogue's size then).
class Achievements final {
public:
    static const std::vector<Achievement>& achievements();
};

}  // namespace quillmere
