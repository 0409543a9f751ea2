/*
 * Supplies the fixed facts about tile kinds: their names, the list of gems and their colours.
 * Names are looked up by the kind's number, while colours go through a switch with a fallback.
 */
#include "board/Tile.h"

#include <array>
#include <string>

namespace quillmere {

namespace {
// Indexed by the numeric value of Tile, so the order must follow the enum. A missing name would
// still compile and leave an empty entry at the end.
constexpr std::array<std::string_view, TILE_KIND_COUNT> kNames = {
    "Empty",
    "Disabled",
    "Crystal",
    "Tri",
    "Quad",
    "Penta",
    "Gem",
    "Hex",
    "Sapphire",
    "Drop",
    "Circle",
    "Diamond",
    "Heart",
    "Spiral",
    "Star",
    "Octa",
    "Eggem",
    "Coin",
    "Stone",
    "Ice",
    "PortalBlue",
    "PortalOrange",
    "Bomb",
    "DynamiteHorizontal",
    "DynamiteVertical",
    "Lock",
    "Turtle",
    "BlackStone",
    "HardIce",
};
}  // namespace

std::string TileName(Tile tile) {
    if (IsKnownTile(tile)) return std::string(kNames[static_cast<std::size_t>(tile)]);
    // A number outside the enum stays readable, for example "Tile(99)".
    return "Tile(" + std::to_string(static_cast<std::int32_t>(tile)) + ")";
}

// Filled during static initialization, so initializers in other source files cannot rely on it
// yet.
const std::vector<Tile> Tiles::gems = [] {
    std::vector<Tile> list;
    for (int i = 0; i < GEM_COUNT; ++i) list.push_back(Gem(i));
    return list;
}();

Color Tiles::GetTileColor(Tile tile) {
    switch (tile) {
    case Tile::Crystal:
        return {0.45f, 0.9f, 0.45f, 0.4f};
    case Tile::Tri:
        return {0.95f, 0.95f, 0.2f, 0.4f};
    case Tile::Quad:
        return {0.4f, 0.6f, 1.0f, 0.85f};
    case Tile::Penta:
        return {0.25f, 0.35f, 0.95f, 1.0f};
    case Tile::Gem:
        return {0.4f, 0.75f, 0.6f, 0.8f};
    case Tile::Hex:
        return {1.0f, 0.4f, 0.12f, 1.0f};
    case Tile::Sapphire:
        return {0.92f, 0.6f, 0.3f, 0.7f};
    case Tile::Drop:
        return {0.7f, 0.35f, 0.8f, 0.85f};
    case Tile::Circle:
        return {0.85f, 0.6f, 0.82f, 1.0f};
    case Tile::Diamond:
        return {0.85f, 0.92f, 1.0f, 0.75f};
    // Kinds without a case of their own, such as Heart or Stone, share this colour.
    default:
        return {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

}  // namespace quillmere
