#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The kind of a board cell. Stored as its number in every file and record.
enum class Tile : std::int32_t {
    Empty = 0,
    Disabled = 1,
    Crystal = 2,
    Tri = 3,
    Quad = 4,
    Penta = 5,
    Gem = 6,
    Hex = 7,
    Sapphire = 8,
    Drop = 9,
    Circle = 10,
    Diamond = 11,
    Heart = 12,
    Spiral = 13,
    Star = 14,
    Octa = 15,
    Eggem = 16,
    Coin = 17,
    Stone = 18,
    Ice = 19,
    PortalBlue = 20,
    PortalOrange = 21,
    Bomb = 22,
    DynamiteHorizontal = 23,
    DynamiteVertical = 24,
    Lock = 25,
    Turtle = 26,
    BlackStone = 27,
    HardIce = 28,
};

inline constexpr int TILE_KIND_COUNT = 29;

// Whether `tile` is one of the kinds above (level files may hold anything).
constexpr bool IsKnownTile(Tile tile) {
    return static_cast<std::int32_t>(tile) >= 0 && static_cast<std::int32_t>(tile) < TILE_KIND_COUNT;
}

// The kind's name ("Crystal"); "Tile(<number>)" for an unknown number.
std::string TileName(Tile tile);

// A set of kinds as a bit mask: membership tests cost one instruction, which
// the swipe rules ask millions of times in the move search.
class TileSet final {
public:
    constexpr TileSet() = default;
    constexpr TileSet(std::initializer_list<Tile> tiles) {
        for (Tile t : tiles) bits_ |= Bit(t);
    }
    constexpr bool Contains(Tile tile) const { return (bits_ & Bit(tile)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TileSet With(Tile tile) const {
        TileSet s = *this;
        s.bits_ |= Bit(tile);
        return s;
    }

private:
    static constexpr std::uint32_t Bit(Tile t) {
        const auto v = static_cast<std::uint32_t>(t);
        return v < 32 ? (1u << v) : 0u;
    }
    std::uint32_t bits_ = 0;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

// The fixed kind tables of the board rules.
class Tiles final {
public:
    static const std::vector<Tile> gems;  // in gem order, Crystal first

    static constexpr TileSet blockingTiles{Tile::Disabled, Tile::Ice, Tile::HardIce, Tile::Lock, Tile::Turtle};
    static constexpr TileSet nonMovableTiles{Tile::Disabled,     Tile::Ice,  Tile::HardIce, Tile::PortalBlue,
                                             Tile::PortalOrange, Tile::Lock, Tile::Turtle};
    static constexpr TileSet nonSquashableTiles{
        Tile::Stone, Tile::BlackStone, Tile::Bomb, Tile::DynamiteHorizontal, Tile::DynamiteVertical,
        Tile::Lock,  Tile::Turtle};
    static constexpr TileSet nonRemovableTiles{Tile::Empty, Tile::Disabled, Tile::PortalBlue, Tile::PortalOrange,
                                               Tile::BlackStone};
    static constexpr TileSet portalTiles{Tile::PortalBlue, Tile::PortalOrange};
    static constexpr TileSet explosives{Tile::Bomb, Tile::DynamiteHorizontal, Tile::DynamiteVertical};
    static constexpr TileSet hasTileData{
        Tile::Bomb, Tile::DynamiteHorizontal, Tile::DynamiteVertical, Tile::Lock, Tile::Turtle, Tile::HardIce};
    static constexpr TileSet tileDataDecreasesAfterEachStep{Tile::Bomb, Tile::DynamiteHorizontal,
                                                            Tile::DynamiteVertical, Tile::Lock};
    static constexpr TileSet nonShuffleable{Tile::Disabled,
                                            Tile::Ice,
                                            Tile::HardIce,
                                            Tile::PortalBlue,
                                            Tile::PortalOrange,
                                            Tile::Bomb,
                                            Tile::DynamiteHorizontal,
                                            Tile::DynamiteVertical,
                                            Tile::Lock,
                                            Tile::Turtle};
    static constexpr TileSet simulateWithoutSpecials{
        Tile::Ice, Tile::HardIce, Tile::Lock, Tile::Bomb, Tile::DynamiteHorizontal, Tile::DynamiteVertical};

    static constexpr int GEM_COUNT = 15;

    static constexpr bool IsGem(Tile tile) { return tile >= Tile::Crystal && tile <= Tile::Eggem; }

    // The i-th gem; Empty when i is negative or past the last gem.
    static constexpr Tile Gem(int i) {
        return i < 0 || i >= GEM_COUNT ? Tile::Empty : static_cast<Tile>(static_cast<int>(Tile::Crystal) + i);
    }
    // The place of `tile` in the gem order; -1 when it is not a gem.
    static constexpr int GemIndex(Tile tile) {
        return IsGem(tile) ? static_cast<int>(tile) - static_cast<int>(Tile::Crystal) : -1;
    }
    static constexpr Tile lastGemToGet() { return Tile::Eggem; }
    // The gem after `tile`; Empty for the last gem and for every other kind.
    static constexpr Tile GetNextTile(Tile tile) {
        return IsGem(tile) && tile != Tile::Eggem ? static_cast<Tile>(static_cast<int>(tile) + 1) : Tile::Empty;
    }
    static Color GetTileColor(Tile tile);
};

}  // namespace quillmere
