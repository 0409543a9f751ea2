/*
 * Turns a JSON recipe into checked settings and makes candidate levels from them. Parse must come
 * first, because Candidate relies on its limits without testing them again: sides in range,
 * ordered spans, and a shape that matches width and height. Candidate draws everything from one
 * private generator in a fixed order, so equal arguments give an equal level. Dial narrows the
 * count of one tile kind between attempts, from the verdicts it is told.
 */
#include "apps/levels/Recipe.h"

#include <algorithm>

#include "board/LevelCheck.h"
#include "platform/core/Random.h"

namespace quillmere::levels {

namespace {

// Accepts a kind by number or by the exact name that TileName gives. Numbers outside 0 to
// TILE_KIND_COUNT - 1 and unknown names give nothing.
std::optional<Tile> ReadKind(const Json& j) {
    if (j.is_number_integer()) {
        const auto tile = static_cast<Tile>(j.get<std::int64_t>());
        if (j.get<std::int64_t>() >= 0 && j.get<std::int64_t>() < TILE_KIND_COUNT) return tile;
        return std::nullopt;
    }
    if (j.is_string()) {
        for (int k = 0; k < TILE_KIND_COUNT; ++k) {
            if (TileName(static_cast<Tile>(k)) == j.get<std::string>()) return static_cast<Tile>(k);
        }
    }
    return std::nullopt;
}

// A missing key is a success and leaves the span at the default the caller put there. A plain 4
// becomes 4 to 4, and [3, 5] becomes 3 to 5. On success low is never above high in a span read
// here, which later checks build on.
bool ReadSpan(const Json& j, const char* key, Span& span, std::string& error) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    auto whole = [](const Json& v) {
        // The limit makes both ends fit an int and leaves room for the 1 that Draw adds to the
        // upper end.
        return v.is_number_integer() && v.get<std::int64_t>() >= -1000000 && v.get<std::int64_t>() <= 1000000;
    };
    if (whole(*it)) {
        span.low = span.high = it->get<int>();
    } else if (it->is_array() && it->size() == 2 && whole((*it)[0]) && whole((*it)[1]) && (*it)[0] <= (*it)[1]) {
        span.low = (*it)[0].get<int>();
        span.high = (*it)[1].get<int>();
    } else {
        error = std::string("\"") + key + "\" must be a whole number or [low, high]";
        return false;
    }
    return true;
}

// Range stops short of its upper bound, so 1 is added to make the high end reachable: a span of 3
// to 5 asks for Range(3, 6).
int Draw(Random& random, Span span) { return random.Range(span.low, span.high + 1); }

}  // namespace

std::optional<Recipe> Recipe::Parse(const Json& j, std::string* error) {
    std::string why;
    auto fail = [&](std::string reason) -> std::optional<Recipe> {
        if (error != nullptr) *error = std::move(reason);
        return std::nullopt;
    };
    if (!j.is_object()) return fail("the recipe is not a JSON object");
    Recipe r;
    if (const auto it = j.find("seed"); it != j.end()) {
        if (!it->is_number_integer()) return fail("\"seed\" must be a whole number");
        r.seed = it->get<int>();
    }
    // Pairs each key with the field it fills, so these spans share one loop and one error path.
    for (auto [key, span] : {std::pair{"width", &r.width},
                             {"height", &r.height},
                             {"holes", &r.holes},
                             {"splits", &r.splits},
                             {"fences", &r.fences},
                             {"gems", &r.gems}}) {
        if (!ReadSpan(j, key, *span, why)) return fail(why);
    }
    // Testing the low ends against the minimum and the high ends against the maximum covers the
    // whole span, as low is not above high.
    if (r.width.low < 2 || r.height.low < 2 || r.width.high > LevelCheck::MAX_BOARD_SIDE ||
        r.height.high > LevelCheck::MAX_BOARD_SIDE) {
        return fail("board sides must lie in 2 to " + std::to_string(LevelCheck::MAX_BOARD_SIDE));
    }
    if (const auto it = j.find("shape"); it != j.end()) {
        const bool rows = it->is_array() && !it->empty() &&
                          std::all_of(it->begin(), it->end(), [](const Json& row) { return row.is_string(); });
        if (!rows) return fail("\"shape\" must be a list of rows of text");
        for (const auto& row : *it) r.shape.push_back(row.get<std::string>());
        const std::size_t side = r.shape.front().size();
        if (std::any_of(r.shape.begin(), r.shape.end(),
                        [side](const std::string& row) { return row.size() != side; })) {
            return fail("the rows of \"shape\" must be equally long");
        }
        if (side < 2 || r.shape.size() < 2 || side > static_cast<std::size_t>(LevelCheck::MAX_BOARD_SIDE) ||
            r.shape.size() > static_cast<std::size_t>(LevelCheck::MAX_BOARD_SIDE)) {
            return fail("board sides must lie in 2 to " + std::to_string(LevelCheck::MAX_BOARD_SIDE));
        }
        // A shape replaces any width and height given. Spans with equal ends make the draws in
        // Candidate return exactly these sides, and its indexing into the rows depends on that.
        r.width = Span{static_cast<int>(side), static_cast<int>(side)};
        r.height = Span{static_cast<int>(r.shape.size()), static_cast<int>(r.shape.size())};
    }
    if (r.holes.low < 0 || r.splits.low < 0 || r.fences.low < 0 || r.gems.low < 0)
        return fail("counts cannot be negative");
    if (const auto it = j.find("tiles"); it != j.end()) {
        if (!it->is_array()) return fail("\"tiles\" must be a list");
        for (const auto& entry : *it) {
            Kind kind;
            const auto tile = entry.is_object() && entry.contains("tile") ? ReadKind(entry["tile"]) : std::nullopt;
            if (!tile) return fail("a \"tiles\" entry has no known \"tile\" kind");
            kind.tile = *tile;
            if (!ReadSpan(entry, "count", kind.count, why)) return fail(why);
            if (kind.count.low < 0) return fail("counts cannot be negative");
            // Without this key the optional stays empty and Candidate leaves the tile's data
            // untouched, which is different from a span of 0 to 0.
            if (entry.contains("data")) {
                Span data;
                if (!ReadSpan(entry, "data", data, why)) return fail(why);
                kind.data = data;
            }
            r.tiles.push_back(kind);
        }
    }
    if (const auto it = j.find("goals"); it != j.end()) {
        if (!it->is_array()) return fail("\"goals\" must be a list");
        for (const auto& entry : *it) {
            GoalSpan goal;
            const auto tile = entry.is_object() && entry.contains("tile") ? ReadKind(entry["tile"]) : std::nullopt;
            if (!tile || !Tiles::IsGem(*tile)) return fail("a goal needs a gem kind as \"tile\"");
            goal.tile = *tile;
            if (!ReadSpan(entry, "goal", goal.goal, why)) return fail(why);
            if (goal.goal.low < 1) return fail("a goal asks for at least 1 gem");
            r.goals.push_back(goal);
        }
    }
    if (r.goals.empty()) return fail("the recipe has no goals");
    if (const auto it = j.find("nexts"); it != j.end()) {
        if (!it->is_array()) return fail("\"nexts\" must be a list");
        for (const auto& entry : *it) {
            const auto tile = ReadKind(entry);
            if (!tile) return fail("\"nexts\" holds an unknown kind");
            r.nexts.push_back(*tile);
        }
    }
    if (const auto it = j.find("dial"); it != j.end()) {
        const auto tile = ReadKind(*it);
        // The dial is kept as an index into the tiles list, so naming the second kind stores 1. If
        // a kind is listed twice, the first entry is the one steered. An unreadable kind and one
        // that is not listed both end up as end() and share the error.
        const auto found =
            tile ? std::find_if(r.tiles.begin(), r.tiles.end(), [&](const Kind& k) { return k.tile == *tile; })
                 : r.tiles.end();
        if (found == r.tiles.end()) return fail("\"dial\" must name a kind of \"tiles\"");
        r.dial = static_cast<int>(found - r.tiles.begin());
    }
    if (const auto it = j.find("keepItemsOnInitialPositions"); it != j.end() && it->is_boolean()) {
        r.keepItemsOnInitialPositions = it->get<bool>();
    }
    if (const auto it = j.find("passBand"); it != j.end()) {
        // The types are checked before the two values are compared, so the comparison is between
        // numbers. Equal ends are allowed and ask for exactly that rate.
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            (*it)[0] > (*it)[1]) {
            return fail("\"passBand\" must be [low, high] in percent");
        }
        r.passLow = (*it)[0].get<double>();
        r.passHigh = (*it)[1].get<double>();
    }
    if (const auto it = j.find("maxSteps"); it != j.end()) {
        // Zero is accepted and switches the limit off, because Generate applies it just when it is
        // above 0.
        if (!it->is_number() || it->get<double>() < 0) return fail("\"maxSteps\" must be a number of at least 0");
        r.maxSteps = it->get<double>();
    }
    // The spans start from the current defaults, so a missing key changes nothing. Of a [low,
    // high] pair the low end is used.
    Span plays{r.plays, r.plays}, attempts{r.attempts, r.attempts};
    if (!ReadSpan(j, "plays", plays, why) || !ReadSpan(j, "attempts", attempts, why)) return fail(why);
    r.plays = plays.low;
    r.attempts = attempts.low;
    if (r.plays < 1 || r.attempts < 1) return fail("\"plays\" and \"attempts\" must be at least 1");
    return r;
}

// Narrows the range as in a binary search, on the rule that more tiles of the dialled kind make a
// level harder. With 2 to 10 left and a count of 6 tried, too easy leaves 7 to 10 and too hard
// leaves 2 to 5.
void Dial::Tried(bool tooEasy) {
    if (tooEasy) {
        low_ = Count() + 1;
    } else {
        high_ = Count() - 1;
    }
    // The range has run empty, for example when 7 to 7 was left and 7 proved too easy. The search
    // starts again from the full span, since the same count on another random board may still land
    // in the band.
    if (low_ > high_) {
        low_ = span_.low;
        high_ = span_.high;
    }
}

Level Candidate(const Recipe& recipe, int number, int attempt, std::optional<int> dialCount) {
    // A generator of its own, so the shared one and other levels stay untouched.
    Random random(static_cast<std::int32_t>(static_cast<std::uint32_t>(recipe.seed) * 1000003u +
                                            static_cast<std::uint32_t>(number) * 7919u +
                                            static_cast<std::uint32_t>(attempt)));
    const int width = Draw(random, recipe.width);
    const int height = Draw(random, recipe.height);
    Level level(width, height);
    // The pool of cells still open for placing. Holes, tiles and gems all draw from it, so none of
    // them lands on a cell already used.
    std::vector<int> free = level.GetTileIndexes();
    // Needs a pool that is not empty, so each caller tests free first. The picked cell is removed,
    // and the rest keep their order.
    auto take = [&]() {
        const int k = random.Range(0, static_cast<int>(free.size()));
        const int cell = free[static_cast<std::size_t>(k)];
        free.erase(free.begin() + k);
        return cell;
    };
    const int cells = width * height;
    if (recipe.shape.empty()) {
        // Holes may cover at most a third of the board, rounded down: on 5 by 5 that is 8,
        // whatever the recipe asks for.
        const int holes = std::min(Draw(random, recipe.holes), cells / 3);
        for (int h = 0; h < holes && !free.empty(); ++h) level.SetTile(take(), Tile::Disabled);
    } else {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // An X marks a hole; other characters leave the cell open. Nothing is drawn at
                // random here, and the holes span of the recipe is not used.
                if (recipe.shape[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != 'X') continue;
                const int cell = level.GetTileIndex(x, y);
                level.SetTile(cell, Tile::Disabled);
                free.erase(std::remove(free.begin(), free.end(), cell), free.end());
            }
        }
    }
    for (std::size_t k = 0; k < recipe.tiles.size(); ++k) {
        const auto& kind = recipe.tiles[k];
        int count = Draw(random, kind.count);  // drawn even when dialled, so the other draws stay put
        if (dialCount && static_cast<int>(k) == recipe.dial) count = *dialCount;
        // Stops while one cell is still free, so a high count fills the board less than asked
        // instead of failing.
        for (int c = 0; c < count && free.size() > 1; ++c) {
            const int cell = take();
            level.SetTile(cell, kind.tile);
            // The value is drawn anew for each tile, so tiles of one kind can differ in their
            // data.
            if (kind.data) level.GetTileData(cell)->SetData(std::vector<std::int32_t>{Draw(random, *kind.data)});
        }
    }
    const int gems = Draw(random, recipe.gems);
    for (int g = 0; g < gems && !free.empty(); ++g) level.SetTile(take(), Tile::Crystal);

    const int splits = Draw(random, recipe.splits);
    for (int s = 0; s < splits; ++s) {
        const bool horizontal = random.Range(0, 2) == 0;
        const int side = horizontal ? width : height;
        if (side < 2) continue;
        const Split split{random.Range(0, side - 1),
                          horizontal ? Split::Direction::Horizontal : Split::Direction::Vertical};
        // A split that repeats an earlier one is dropped and not drawn again, so the level can
        // hold fewer than the number drawn. Fences follow the same rule.
        if (std::find(level.splits.begin(), level.splits.end(), split) == level.splits.end())
            level.splits.push_back(split);
    }
    const int fences = Draw(random, recipe.fences);
    for (int f = 0; f < fences; ++f) {
        const bool horizontal = random.Range(0, 2) == 0;
        // A horizontal fence leaves out the last row and a vertical one the last column, so a cell
        // lies beyond it. On a board 6 wide and 4 high, horizontal fences take x 0 to 5 and y 0 to
        // 2, vertical ones x 0 to 4 and y 0 to 3.
        const int x = random.Range(0, horizontal ? width : width - 1);
        const int y = random.Range(0, horizontal ? height - 1 : height);
        const Fence fence{level.GetTileIndex(x, y),
                          horizontal ? Fence::Direction::Horizontal : Fence::Direction::Vertical};
        if (std::find(level.fences.begin(), level.fences.end(), fence) == level.fences.end())
            level.fences.push_back(fence);
    }
    // Goals are drawn last, so changing their spans leaves the board of the same seed, level and
    // attempt as it was.
    for (const auto& goal : recipe.goals) level.AddGoal(goal.tile, Draw(random, goal.goal));
    level.nexts = recipe.nexts;
    level.keepItemsOnInitialPositions = recipe.keepItemsOnInitialPositions;
    return level;
}

}  // namespace quillmere::levels
