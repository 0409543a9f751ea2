/*
 * Builds the ten picture names once, on first use, numbering them from 1 while the array counts
 * from 0: entry 0 is "_Avatars/1_dragon_avatar".
 */
#include "progress/Avatars.h"

namespace quillmere {

const std::array<std::string, Avatars::count>& Avatars::avatars() {
    static const std::array<std::string, count> list = [] {
        std::array<std::string, count> out;
        for (int k = 0; k < count; ++k)
            out[static_cast<std::size_t>(k)] = "_Avatars/" + std::to_string(k + 1) + "_dragon_avatar";
        return out;
    }();
    return list;
}

}  // namespace quillmere
