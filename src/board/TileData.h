#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "board/Direction.h"
#include "board/Ref.h"
#include "board/Tile.h"

namespace quillmere {

class TileData;
using TileRef = Ref<TileData>;

// The content of one board cell: a kind and its counters. Cells are shared
// by reference: the board holds one object per cell and steps point at those
// objects, so two cells are never the same object even with equal contents.
class TileData final {
public:
    Tile tile = Tile::Empty;
    // The kind's counters; only word 0 is ever read. Most kinds have none.
    std::vector<std::int32_t> data;

    TileData() = default;
    explicit TileData(Tile t);  // with the kind's default counters
    TileData(Tile t, std::span<const std::int32_t> words) : tile(t), data(words.begin(), words.end()) {}
    TileData(const TileData& other) : tile(other.tile), data(other.data) {}
    TileData& operator=(const TileData&) = delete;

    // New shared cells.
    static TileRef New(Tile t) { return MakeRef<TileData>(t); }
    static TileRef New(Tile t, std::span<const std::int32_t> words) { return MakeRef<TileData>(t, words); }
    static TileRef New(Tile t, std::initializer_list<std::int32_t> words) {
        return MakeRef<TileData>(t, std::span<const std::int32_t>(words.begin(), words.size()));
    }
    static TileRef Copy(const TileData& other) { return MakeRef<TileData>(other); }

    int explodesIn() const { return Word0(); }  // bombs and dynamite: swipes left
    int unlocksIn() const { return Word0(); }  // locks: swipes left
    int breaksIn() const { return Word0(); }  // hard ice: squashes still needed
    Direction direction() const { return static_cast<Direction>(Word0()); }
    // Replaces the counters by the one direction word.
    void SetDirection(Direction d) { data.assign(1, static_cast<std::int32_t>(d)); }
    bool hasData() const { return !data.empty(); }

    void SetData(std::span<const std::int32_t> words) { data.assign(words.begin(), words.end()); }

    // Once per swipe for every cell: counting kinds count down.
    void Step() {
        if (Tiles::tileDataDecreasesAfterEachStep.Contains(tile)) DecreaseTileData();
    }
    // Word 0 goes down by one, never below 0; no counters become [0].
    void DecreaseTileData();

    bool operator==(Tile t) const { return tile == t; }
    // Identity: a cell only equals itself.
    bool Equals(const TileData* other) const { return other == this; }
    std::size_t GetHashCode() const;

    // "Bomb(5)", or the bare kind name when there are no counters.
    std::string ToString() const;

    // Cells are made and dropped by the thousand in the move search; they come
    // from a per-thread free list instead of the general heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

private:
    int Word0() const { return data.empty() ? 0 : data[0]; }

    friend class Ref<TileData>;
    std::uint32_t refs_ = 0;
};

}  // namespace quillmere
