/*
 * Maps tile kinds to resource names and builds one object pool for each name when the scene's
 * pools are constructed. The constructor walks the tile values, asks TileResource() for a name and
 * makes a pool where there is one; the two lookups then hand out plain pointers into the maps. The
 * maps own the pools, so such a pointer is good for as long as this object and its map entry live.
 */
#include "game/AssetPools.h"

namespace quillmere {

const char* AssetPools::TileResource(quillmere::Tile tile) {
    switch (tile) {
    case Tile::Crystal:
        return "_Gems/1_crystal";
    case Tile::Tri:
        return "_Gems/2_tri";
    case Tile::Quad:
        return "_Gems/3_quad";
    case Tile::Penta:
        return "_Gems/4_penta";
    case Tile::Gem:
        return "_Gems/5_gem";
    case Tile::Hex:
        return "_Gems/6_hex";
    case Tile::Sapphire:
        return "_Gems/7_sapphire";
    case Tile::Drop:
        return "_Gems/8_drop";
    case Tile::Circle:
        return "_Gems/9_circle";
    case Tile::Diamond:
        return "_Gems/10_diamond";
    case Tile::Heart:
        return "_Gems/11_heart";
    case Tile::Spiral:
        return "_Gems/12_spiral";
    case Tile::Star:
        return "_Gems/13_star";
    case Tile::Octa:
        return "_Gems/14_octa";
    case Tile::Eggem:
        return "_Gems/15_eggem";
    case Tile::Coin:
        return "_Gems/0_coin";
    case Tile::Stone:
        return "_Stone/Stone";
    case Tile::Ice:
        return "_Ice/Ice";
    case Tile::PortalBlue:
        return "_Portal/PortalBlue";
    case Tile::PortalOrange:
        return "_Portal/PortalOrange";
    case Tile::Bomb:
        return "_Bomb/Bomb";
    case Tile::DynamiteHorizontal:
        return "_Dynamite/DynamiteHorizontal";
    case Tile::DynamiteVertical:
        return "_Dynamite/DynamiteVertical";
    case Tile::Lock:
        return "_Lock/Lock";
    case Tile::Turtle:
        return "_Turtle/Turtle";
    case Tile::BlackStone:
        return "_Stone/BlackStone";
    case Tile::HardIce:
        return "_Ice/HardIce";
    default:
        // The empty name is the mark for "no pool": the constructor skips the kind and Tile()
        // answers null for it. A tile kind added without a case above ends up here too, so it
        // would have no object to draw.
        return "";
    }
}

AssetPools::AssetPools(platform::Scene& scene, const platform::Resources& resources)
    : squareTiles("_Tile/Tile", resources, scene),
      clouds("_Clouds/Cloud", resources, scene),
      hearts("_Effects/Heart", resources, scene),
      sleepZs("_Effects/SleepZ", resources, scene) {
    // Relies on the tile kinds being numbered from 0 without gaps up to TILE_KIND_COUNT - 1.
    for (int value = 0; value < TILE_KIND_COUNT; ++value) {
        const auto tile = static_cast<quillmere::Tile>(value);
        const char* name = TileResource(tile);
        if (*name != '\0') tiles.emplace(tile, std::make_unique<platform::ObjectPool>(name, resources, scene));
    }
    boosters.emplace(Booster::Hammer, std::make_unique<platform::ObjectPool>("_Boosters/hammer", resources, scene));
    boosters.emplace(Booster::Zap, std::make_unique<platform::ObjectPool>("_Boosters/zap", resources, scene));
    boosters.emplace(Booster::Shuffle, std::make_unique<platform::ObjectPool>("_Boosters/shuffle", resources, scene));
}

platform::ObjectPool* AssetPools::Tile(quillmere::Tile tile) {
    // find() rather than operator[], which would insert a null pool for a kind that has none.
    const auto it = tiles.find(tile);
    return it == tiles.end() ? nullptr : it->second.get();
}

platform::ObjectPool* AssetPools::Booster(quillmere::Booster booster) {
    const auto it = boosters.find(booster);
    return it == boosters.end() ? nullptr : it->second.get();
}

}  // namespace quillmere
