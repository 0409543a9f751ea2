#pragma once

#include <vector>

#include "board/Level.h"

namespace quillmere::detail {

// The level's turtle cells in the order of GetTileIndexesRandomized(), taking
// the same width * height seeded draws, without building the permutation.
std::vector<int> TurtleOrder(Level& level);

}  // namespace quillmere::detail
