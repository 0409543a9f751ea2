#pragma once

#include <map>
#include <memory>

#include "board/Booster.h"
#include "board/Tile.h"
#include "platform/resources/ObjectPool.h"

namespace quillmere {

namespace platform {
class Resources;
class Scene;
}  // namespace platform

// The scene's pools of frequently made objects, one per resource, all empty
// at first: board items by tile kind, flying boosters, cell squares, clouds,
// hearts and sleep "Z"s. Copies go back to their pool instead of being
// destroyed, so nothing on the board is made per move.
class AssetPools final {
public:
    AssetPools(platform::Scene& scene, const platform::Resources& resources);

    // The pool of a tile kind's item; null for kinds without one (Empty, Disabled).
    platform::ObjectPool* Tile(quillmere::Tile tile);
    platform::ObjectPool* Booster(quillmere::Booster booster);

    std::map<quillmere::Tile, std::unique_ptr<platform::ObjectPool>> tiles;
    std::map<quillmere::Booster, std::unique_ptr<platform::ObjectPool>> boosters;
    platform::ObjectPool squareTiles;
    platform::ObjectPool clouds;
    platform::ObjectPool hearts;
    platform::ObjectPool sleepZs;

    // The resource each tile kind's item is made from ("_Gems/1_crystal"); empty when none.
    static const char* TileResource(quillmere::Tile tile);
};

}  // namespace quillmere
