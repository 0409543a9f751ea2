#pragma once

#include <map>
#include <optional>
#include <string>

#include "board/Tile.h"

namespace quillmere {

// The dragon and egg model of each of the ten gems Crystal ... Diamond.
// Loading a model is the views' business; this catalogue names the resource.
class Dragons final {
public:
    static const std::map<Tile, std::string>& dragons();  // "_Dragons/1_dragon" ...
    static const std::map<Tile, std::string>& eggs();  // "_Eggs/1_egg" ...

    // The resource to instantiate for `tile`; none for a kind without a model.
    static std::optional<std::string> LoadDragon(Tile tile);
    static std::optional<std::string> LoadEgg(Tile tile);
};

}  // namespace quillmere
