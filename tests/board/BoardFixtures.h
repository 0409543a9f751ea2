#pragma once

// Small boards drawn as text, one string per row from the top:
//   .  Empty        X  Disabled      1-9  gems Crystal (1) to Circle (9)
//   c  Coin         s  Stone         k    BlackStone
//   i  Ice          I  HardIce       b/r  PortalBlue / PortalOrange
//   B  Bomb         H/V  Dynamite horizontal / vertical
//   L  Lock         T  Turtle
#include <stdexcept>
#include <string>
#include <vector>

#include "board/Level.h"

namespace quillmere::test {

inline Tile TileFromSymbol(char c) {
    switch (c) {
    case '.':
        return Tile::Empty;
    case 'X':
        return Tile::Disabled;
    case 'c':
        return Tile::Coin;
    case 's':
        return Tile::Stone;
    case 'k':
        return Tile::BlackStone;
    case 'i':
        return Tile::Ice;
    case 'I':
        return Tile::HardIce;
    case 'b':
        return Tile::PortalBlue;
    case 'r':
        return Tile::PortalOrange;
    case 'B':
        return Tile::Bomb;
    case 'H':
        return Tile::DynamiteHorizontal;
    case 'V':
        return Tile::DynamiteVertical;
    case 'L':
        return Tile::Lock;
    case 'T':
        return Tile::Turtle;
    default:
        if (c >= '1' && c <= '9') return Tiles::Gem(c - '1');
        throw std::invalid_argument(std::string("unknown board symbol ") + c);
    }
}

inline Level Board(const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows.front().size());
    Level level(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            level.SetTile(x, y, TileFromSymbol(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]));
    }
    return level;
}

// The board drawn back as text ('?' for a kind without a symbol).
inline std::vector<std::string> Rows(const Level& level) {
    static const std::string symbols = ".XcskiIbrBHVLT123456789";
    std::vector<std::string> rows;
    for (int y = 0; y < level.height; ++y) {
        std::string row;
        for (int x = 0; x < level.width; ++x) {
            char c = '?';
            for (const char s : symbols) {
                if (TileFromSymbol(s) == level.GetTile(x, y)) c = s;
            }
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace quillmere::test
