#pragma once

#include <vector>

#include "progress/Achievement.h"

namespace quillmere {

// The achievement catalogue of a campaign of `catalogueLevels` levels (the
// last-level tier measures against it).
class Achievements final {
public:
    explicit Achievements(int catalogueLevels);

    const std::vector<Achievement>& achievements() const { return list_; }

private:
    std::vector<Achievement> list_;
};

}  // namespace quillmere
