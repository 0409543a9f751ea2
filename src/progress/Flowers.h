#pragma once

#include <string_view>
#include <vector>

#include "progress/Flower.h"

namespace quillmere {

// The 50 flower kinds: ten families of five, "daisy1" first.
class Flowers final {
public:
    static const std::vector<Flower>& flowers();
    // The kind with this id; an unknown id is logged and gives the first kind.
    static const Flower& GetFlower(std::string_view id);
};

}  // namespace quillmere
