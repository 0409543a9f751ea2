#pragma once

#include <array>
#include <string>

#include "board/Tile.h"

namespace quillmere {

// The profile pictures and the level from which each can be chosen.
class Avatars final {
public:
    static constexpr int count = 10;
    static const std::array<std::string, count>& avatars();  // "_Avatars/1_dragon_avatar" ...
    static constexpr std::array<int, count> tresholds{1, 8, 16, 32, 64, 128, 256, 512, 1024, 2048};

    // The gem whose dragon the avatar shows: avatar 0 Crystal ... 9 Diamond.
    static constexpr Tile AvatarToGem(int avatar) { return Tiles::Gem(avatar); }
};

}  // namespace quillmere
