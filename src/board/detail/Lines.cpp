#include "board/detail/Lines.h"
#include "board/detail/LevelInternals.h"

#include <algorithm>

namespace quillmere::detail {

LineScratch& Scratch() {
    thread_local LineScratch scratch;
    return scratch;
}

namespace {

// Visits every cell of every line, each line from its back edge towards its
// front edge, in the order the rules scan them; `lineStart` is called before
// each line.
template <class LineStart, class Visit>
void ScanBackToFront(int width, int height, Direction direction, LineStart&& lineStart, Visit&& visit) {
    // Cell (x, y) is index x * height + y. Line k starts at `first`, moves on
    // by `step` cell by cell, and the next line starts `lineStep` further.
    const bool vertical = LevelInternals::IsVerticalDirection(direction);
    const int lineCount = vertical ? width : height;
    const int lineLength = vertical ? height : width;
    int first = 0, step = 0, lineStep = 0;
    switch (direction) {
    case Direction::Up:
        first = height - 1, step = -1, lineStep = height;
        break;  // x = k, y from the top
    case Direction::Down:
        first = 0, step = 1, lineStep = height;
        break;  // x = k, y from 0
    case Direction::Right:
        first = 0, step = height, lineStep = 1;
        break;  // y = k, x from 0
    default:
        first = (width - 1) * height, step = -height, lineStep = 1;
        break;  // y = k, x from the right
    }
    for (int k = 0; k < lineCount; ++k, first += lineStep) {
        lineStart();
        for (int s = 0, c = first; s < lineLength; ++s, c += step) visit(c);
    }
}

// Turns the search table into lines: each line starts at the first cell
// still in the table and follows `forward` (the arrival cell or -1).
template <class Forward>
void LinesFromTable(int cellCount, LineSet& out, LineScratch& scratch, Forward&& forward) {
    auto& inTable = scratch.inTable;
    inTable.assign(static_cast<std::size_t>(cellCount), 0);
    for (const int c : scratch.table) inTable[static_cast<std::size_t>(c)] = 1;
    auto& inLine = scratch.inLine;
    inLine.assign(static_cast<std::size_t>(cellCount), -1);

    for (const int first : scratch.table) {
        if (inTable[static_cast<std::size_t>(first)] == 0) continue;
        inTable[static_cast<std::size_t>(first)] = 0;
        const int line = out.Count();
        const auto begin = out.cells.size();
        out.starts.push_back(static_cast<int>(begin));
        out.cells.push_back(first);
        inLine[static_cast<std::size_t>(first)] = line;
        for (int from = forward(first); from >= 0; from = forward(from)) {
            // A closed loop of portals comes back to a cell this line already
            // holds: the line ends there.
            if (inLine[static_cast<std::size_t>(from)] == line) break;
            inLine[static_cast<std::size_t>(from)] = line;
            inTable[static_cast<std::size_t>(from)] = 0;
            out.cells.push_back(from);
        }
        // Collected back to front; lines are front first.
        std::reverse(out.cells.begin() + static_cast<std::ptrdiff_t>(begin), out.cells.end());
    }
}

// The cell a tile leaving i in `direction` enters (CanConnectTo with no allow
// list), or -1.
// (x, y) is the cell i itself and d the direction's offsets; `edges` says
// whether the level has any split or fence to look at.
int Connect(const Level& level, const std::vector<Tile>& kinds, int i, int x, int y, Direction direction, XY d,
            bool edges) {
    const int nx = x + d.x, ny = y + d.y;
    if (nx < 0 || nx >= level.width || ny < 0 || ny >= level.height) return -1;
    const int nb = nx * level.height + ny;
    if (Tiles::blockingTiles.Contains(kinds[static_cast<std::size_t>(nb)])) return -1;
    if (edges && (level.IsSplitted(i, direction) || level.IsFenced(i, direction))) return -1;
    return nb;
}

// Without portals a line is a run of sliding cells along one row or column,
// each connected to the one in front, and lines come out in the scan order of
// their back cells, as the search table would give them. Only splits and
// fences can part two neighbouring sliding cells (every blocking kind is one
// that never slides), so `next` is read only when the level has them.
static_assert(
    [] {
        for (int i = 0; i <= static_cast<int>(Tile::HardIce); ++i) {
            const Tile t = static_cast<Tile>(i);
            if (Tiles::blockingTiles.Contains(t) && !Tiles::nonMovableTiles.Contains(t)) return false;
        }
        return true;
    }(),
    "a blocking kind must be one that never slides");
void PlainLines(const Level& level, Direction direction, LineSet& out, const LineScratch& scratch, bool edges) {
    int previous = -1;
    std::size_t runBegin = 0;
    const auto close = [&] {
        if (out.cells.size() > runBegin) {
            out.starts.push_back(static_cast<int>(runBegin));
            std::reverse(out.cells.begin() + static_cast<std::ptrdiff_t>(runBegin), out.cells.end());
        }
        runBegin = out.cells.size();
        previous = -1;
    };
    ScanBackToFront(level.width, level.height, direction, close, [&](int c) {
        if (Tiles::nonMovableTiles.Contains(scratch.kinds[static_cast<std::size_t>(c)])) {
            close();
            return;
        }
        if (edges && previous >= 0 && scratch.next[static_cast<std::size_t>(previous)] != c) close();
        out.cells.push_back(c);
        previous = c;
    });
    close();
}

void PortalLines(const Level& level, Direction direction, LineSet& out, LineScratch& scratch) {
    const auto& portals = scratch.portals;
    const auto& kinds = scratch.kinds;
    const auto& next = scratch.next;
    const auto kindAt = [&kinds](int i) { return kinds[static_cast<std::size_t>(i)]; };
    const Direction back = DirectionExtensions::Opposite(direction);
    scratch.table.clear();
    bool skipAfterPortal = false;
    ScanBackToFront(
        level.width, level.height, direction, [&] { skipAfterPortal = false; },
        [&](int c) {
            if (Tiles::portalTiles.Contains(kindAt(c))) {
                const int other = portals.OtherEnd(kindAt(c), c);
                // The cells in front of this portal are fed through its other end.
                if (other >= 0 && Connect(level, kinds, other, other / level.height, other % level.height, back,
                                          LevelInternals::DirectionToXY(back), true) >= 0) {
                    skipAfterPortal = true;
                }
            }
            if (next[static_cast<std::size_t>(c)] < 0) {
                skipAfterPortal = false;
            } else if (skipAfterPortal) {
                return;
            }
            if (!Tiles::nonMovableTiles.Contains(kindAt(c))) scratch.table.push_back(c);
        });

    LinesFromTable(level.CellCount(), out, scratch, [&](int from) {
        unsigned discarded = 0;  // portal kinds passed on this connection
        while (true) {
            const int nb = next[static_cast<std::size_t>(from)];
            if (nb < 0) return -1;
            const Tile kind = kindAt(nb);
            if (!Tiles::portalTiles.Contains(kind)) return Tiles::nonMovableTiles.Contains(kind) ? -1 : nb;
            const unsigned bit = kind == Tile::PortalBlue ? 1u : 2u;
            if ((discarded & bit) != 0) return -1;
            discarded |= bit;
            from = portals.OtherEnd(kind, nb);
            if (from < 0) return -1;
        }
    });
}

}  // namespace

void BuildLinesReference(const Level& level, Direction direction, LineSet& out) {
    out.Clear();
    LineScratch scratch;
    bool skipAfterPortal = false;
    ScanBackToFront(
        level.width, level.height, direction, [&] { skipAfterPortal = false; },
        [&](int index) {
            LevelInternals::AddIndexToSearchTable(level, scratch.table, index, skipAfterPortal, direction);
        });
    LinesFromTable(level.CellCount(), out, scratch, [&](int from) {
        return LevelInternals::IsConnectedTo(level, from, direction)
                   ? LevelInternals::GetConnectedToDirection(level, from, direction)
                   : -1;
    });
}

void ReadBoard(const Level& level, LineScratch& scratch) {
    const int n = level.CellCount();
    auto& kinds = scratch.kinds;
    kinds.resize(static_cast<std::size_t>(n));
    auto& structure = scratch.structure;
    structure.resize(static_cast<std::size_t>(n));
    scratch.portals = {};
    for (int i = 0; i < n; ++i) {
        const Tile t = level.tiles[static_cast<std::size_t>(i)]->tile;
        kinds[static_cast<std::size_t>(i)] = t;
        unsigned char cls = 0;
        if (t == Tile::PortalBlue) {
            cls = 3;
        } else if (t == Tile::PortalOrange) {
            cls = 2;
        } else if (Tiles::blockingTiles.Contains(t)) {
            cls = 1;
        }
        structure[static_cast<std::size_t>(i)] = cls;
        if (cls >= 2) scratch.portals.Note(t, i);
    }
}

const LineSet& Lines(const Level& level, Direction direction, LineScratch& scratch) {
    const int n = level.CellCount();
    const int w = level.width, h = level.height;
    auto& cache = scratch.cached[static_cast<int>(direction) - 1];
    if (cache.valid && cache.width == w && cache.height == h && cache.structure == scratch.structure &&
        cache.splits == level.splits && cache.fences == level.fences) {
        return cache.lines;
    }

    const bool edges = level.hasSplits() || level.hasFences();
    const bool portals = scratch.portals.Any();
    if (edges || portals) {
        const XY d = LevelInternals::DirectionToXY(direction);
        auto& next = scratch.next;
        next.resize(static_cast<std::size_t>(n));
        for (int x = 0, i = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y, ++i) {
                next[static_cast<std::size_t>(i)] = Connect(level, scratch.kinds, i, x, y, direction, d, edges);
            }
        }
    }

    cache.valid = false;  // stays so if building throws
    cache.lines.Clear();
    if (portals) {
        PortalLines(level, direction, cache.lines, scratch);
    } else {
        PlainLines(level, direction, cache.lines, scratch, edges);
    }
    cache.valid = true;
    cache.width = w;
    cache.height = h;
    cache.structure = scratch.structure;
    cache.splits = level.splits;
    cache.fences = level.fences;
    return cache.lines;
}

}  // namespace quillmere::detail
