#pragma once

// The line machinery of a swipe, shared by the step builder and the fast
// queries (any move left, the score of a swipe), so that all of them resolve
// a swipe by the one set of rules.

#include <span>
#include <vector>

#include "board/Level.h"
#include "board/detail/LevelInternals.h"

namespace quillmere::detail {

// The lines of one swipe, flattened: line k is cells[starts[k] .. starts[k+1]),
// front first.
struct LineSet {
    std::vector<int> cells;
    std::vector<int> starts;

    void Clear() {
        cells.clear();
        starts.clear();
    }
    int Count() const { return static_cast<int>(starts.size()); }
    std::span<const int> Line(int k) const {
        const auto b = static_cast<std::size_t>(starts[static_cast<std::size_t>(k)]);
        const auto e = static_cast<std::size_t>(k + 1 < Count() ? starts[static_cast<std::size_t>(k) + 1]
                                                                : static_cast<int>(cells.size()));
        return std::span<const int>(cells).subspan(b, e - b);
    }
};

// The lines of one direction for one board structure. Lines depend only on
// where the cells that never slide are (blockers, portals of each colour),
// on the splits and fences and on the size, never on what the sliding cells
// hold; a swipe rarely changes that structure, so the last lines are kept.
struct CachedLines {
    bool valid = false;
    int width = 0, height = 0;
    std::vector<unsigned char> structure;
    std::vector<Split> splits;
    std::vector<Fence> fences;
    LineSet lines;
};

// The first two cells of each portal kind; a portal's other end is the first
// other cell of its kind in index order.
struct PortalEnds {
    int cells[2][2] = {{-1, -1}, {-1, -1}};  // [blue, orange][first, second]

    void Note(Tile t, int i) {
        auto& p = cells[t == Tile::PortalBlue ? 0 : 1];
        if (p[0] < 0) {
            p[0] = i;
        } else if (p[1] < 0) {
            p[1] = i;
        }
    }
    bool Any() const { return cells[0][0] >= 0 || cells[1][0] >= 0; }
    int OtherEnd(Tile t, int i) const {
        const auto& p = cells[t == Tile::PortalBlue ? 0 : 1];
        return i == p[0] ? p[1] : p[0];
    }
};

// Per-thread buffers, so that the const queries allocate nothing once warm.
struct LineScratch {
    CachedLines cached[4];  // by direction, Up to Left
    // The board ReadBoard read last.
    std::vector<unsigned char> structure;
    std::vector<Tile> kinds;
    PortalEnds portals;
    // Working space of a line build.
    std::vector<int> next;  // the neighbour a tile can move on to, or -1
    std::vector<int> table;
    std::vector<unsigned char> inTable;
    std::vector<int> inLine;
    std::vector<int> group;
};
LineScratch& Scratch();

// Reads the level's kinds and structure into `scratch`; Lines then answers for
// this board until the next ReadBoard.
void ReadBoard(const Level& level, LineScratch& scratch);

// The lines of a swipe in `direction` on the board ReadBoard read last, kept in
// `scratch` (valid until the next Lines call for this direction). Precomputes
// each cell's forward connection once instead of asking the geometry queries
// cell by cell.
const LineSet& Lines(const Level& level, Direction direction, LineScratch& scratch);

// ReadBoard and Lines in one, for a query about one direction.
inline const LineSet& BuildLines(const Level& level, Direction direction, LineScratch& scratch) {
    ReadBoard(level, scratch);
    return Lines(level, direction, scratch);
}

// The same lines built literally from the level's public geometry queries
// (AddIndexToSearchTable, IsConnectedTo, GetConnectedToDirection); the
// reference that BuildLines is tested against.
void BuildLinesReference(const Level& level, Direction direction, LineSet& out);

// Resolves one line (front first) against the kinds `kindAt(cell)` gives.
// Calls visitor.Move(groupPosition, slot) for a single tile that slides and
// visitor.Squash(kind, positions, slot) for a group of two or more (positions
// front first); either returns false to stop early. Returns false when stopped.
template <class KindAt, class Visitor>
bool ResolveLine(const KindAt& kindAt, std::span<const int> line, std::vector<int>& group, Visitor& visitor) {
    const int n = static_cast<int>(line.size());
    int holes = 0, scan = 0, slot = 0;
    while (true) {
        group.clear();
        Tile kind = kindAt(line[static_cast<std::size_t>(scan)]);
        for (int p = scan; p < n; ++p) {
            const Tile c = kindAt(line[static_cast<std::size_t>(p)]);
            if (c == Tile::Empty) {
                ++holes;
                continue;
            }
            if (kind == Tile::Empty) kind = c;
            if (c != kind) break;
            group.push_back(p);
            if (Tiles::nonSquashableTiles.Contains(c)) break;
        }
        const int m = static_cast<int>(group.size());
        if (m == 1 && group[0] != slot) {
            if (!visitor.Move(group[0], slot)) return false;
        } else if (m >= 2) {
            if (!visitor.Squash(kind, std::span<const int>(group), slot)) return false;
            holes += m - 1;
        }
        scan = slot + holes + 1;
        if (scan >= n) return true;
        ++slot;
    }
}

// Whether any line of `lines` moves something.
template <class KindAt>
bool AnyLineMoves(const KindAt& kindAt, const LineSet& lines, std::vector<int>& group) {
    struct Stop {
        bool Move(int, int) { return false; }
        bool Squash(Tile, std::span<const int>, int) { return false; }
    } stop;
    for (int k = 0; k < lines.Count(); ++k) {
        if (!ResolveLine(kindAt, lines.Line(k), group, stop)) return true;
    }
    return false;
}

// The squash score of a swipe along `lines`.
template <class KindAt>
int LinesScore(const KindAt& kindAt, const LineSet& lines, std::vector<int>& group) {
    struct Sum {
        int total = 0;
        bool Move(int, int) { return true; }
        bool Squash(Tile kind, std::span<const int> members, int) {
            total += LevelInternals::CalculateScore(kind, static_cast<int>(members.size()));
            return true;
        }
    } sum;
    for (int k = 0; k < lines.Count(); ++k) ResolveLine(kindAt, lines.Line(k), group, sum);
    return sum.total;
}

}  // namespace quillmere::detail
