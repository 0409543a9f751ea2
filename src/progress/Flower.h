#pragma once

#include <string>

namespace quillmere {

// A flower kind of the catalogue (not stored; the saved game holds its id).
struct Flower {
    std::string id;  // "daisy1"
    std::string resource;  // 3D model, "_Flowers/Daisy1"
    std::string render;  // picture for the picker cards, "_FlowerRenders/Daisy1"
};

}  // namespace quillmere
