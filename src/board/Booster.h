#pragma once

#include <cstdint>

namespace quillmere {

// A board booster; the number is what a booster entry of the move recording
// holds and the index of the player's booster counts.
enum class Booster : std::int32_t { Hammer = 0, Zap = 1, Shuffle = 2 };

inline constexpr int BOOSTER_COUNT = 3;

}  // namespace quillmere
