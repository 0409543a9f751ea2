/*
 * Holds the state of one played level and renders it as text. The constructor prepares initial_
 * once and copies it to current_; swipes and boosters change current_, and AfterMove finishes the
 * level as soon as its goals are met. Undo has no stored snapshots: it replays the move record of
 * current_ on a fresh copy of initial_, so initial_ must not change after construction. The
 * drawing functions read current_ and change nothing.
 */
#include "apps/levels/PlaySession.h"

#include <sstream>

#include "board/Tile.h"

namespace quillmere::levels {

namespace {

const char* const RESET = "\x1b[0m";

// Gem symbols: 1 to 9, then A to F for the gems past Circle.
char GemSymbol(Tile tile) {
    const int i = Tiles::GemIndex(tile);
    return i < 9 ? static_cast<char>('1' + i) : static_cast<char>('A' + (i - 9));
}

// The text of one cell, at most four characters.
std::string CellText(const TileData& cell) {
    const Tile t = cell.tile;
    if (Tiles::IsGem(t)) return std::string(1, GemSymbol(t));
    switch (t) {
    case Tile::Empty:
        return ".";
    case Tile::Disabled:
        // Padding turns this into blanks, so a disabled cell shows as a gap in the board.
        return "";
    case Tile::Coin:
        return "$";
    case Tile::Stone:
        return "#";
    case Tile::BlackStone:
        return "@";
    case Tile::Ice:
        return "~";
    case Tile::HardIce:
        return "=" + std::to_string(cell.breaksIn());
    // Both portals share a symbol; only their colours in Colour tell them apart.
    case Tile::PortalBlue:
        return "O";
    case Tile::PortalOrange:
        return "O";
    case Tile::Bomb:
        return "B" + std::to_string(cell.explodesIn());
    case Tile::DynamiteHorizontal:
        return "-" + std::to_string(cell.explodesIn());
    case Tile::DynamiteVertical:
        return "|" + std::to_string(cell.explodesIn());
    case Tile::Lock:
        return "L" + std::to_string(cell.unlocksIn());
    case Tile::Turtle:
        switch (cell.direction()) {
        case Direction::Up:
            return "T^";
        case Direction::Right:
            return "T>";
        case Direction::Down:
            return "Tv";
        case Direction::Left:
            return "T<";
        default:
            return "T";
        }
    default:
        return "?";
    }
}

// 256-colour foreground codes by kind.
std::string Colour(Tile t) {
    int code = 15;
    if (Tiles::IsGem(t)) {
        // GemIndex is used here without a range check, so a new gem kind needs its own entry.
        // There are 15 now, for indexes 0 to 14.
        static const int gems[] = {120, 226, 75, 33, 79, 202, 215, 140, 218, 195, 197, 165, 220, 51, 231};
        code = gems[Tiles::GemIndex(t)];
    } else {
        switch (t) {
        case Tile::Empty:
            code = 240;
            break;
        case Tile::Coin:
            code = 214;
            break;
        case Tile::Stone:
            code = 250;
            break;
        case Tile::BlackStone:
            code = 244;
            break;
        case Tile::Ice:
            code = 159;
            break;
        case Tile::HardIce:
            code = 117;
            break;
        case Tile::PortalBlue:
            code = 27;
            break;
        case Tile::PortalOrange:
            code = 208;
            break;
        case Tile::Bomb:
        case Tile::DynamiteHorizontal:
        case Tile::DynamiteVertical:
            code = 196;
            break;
        case Tile::Lock:
            code = 178;
            break;
        case Tile::Turtle:
            code = 34;
            break;
        default:
            break;
        }
    }
    return "\x1b[1;38;5;" + std::to_string(code) + "m";
}

std::string Pad(const std::string& text, std::size_t width) {
    // Text that is already wide enough comes back whole, never cut, so a longer text would push
    // the columns after it to the right.
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace

PlaySession::PlaySession(const Level& level, int seed, int levelNumber) : initial_(level) {
    // Prepared before it is copied, so that both levels start from the same board and the same
    // seed. Preparing current_ separately with a seed below 0 could give undo a different start.
    initial_.Initialize(seed);
    current_ = initial_;
    current_.levelNumber = levelNumber;
}

void PlaySession::AfterMove() {
    // The completed_ flag makes sure the finish runs once. After it, Swipe, UseBooster and Undo
    // refuse to act, so the finished board stays as it is.
    if (!completed_ && current_.AllGoalsCompleted()) {
        finishSteps_ = current_.FinishLevel();
        completed_ = true;
    }
}

Steps PlaySession::Swipe(Direction direction) {
    if (completed_) return {};
    finishSteps_.clear();
    // A swipe without a result is treated like one without steps, so callers have one case to
    // test: an empty list.
    Steps steps = current_.Step(direction, true).value_or(Steps{});
    if (!steps.empty()) AfterMove();
    return steps;
}

Steps PlaySession::UseBooster(Booster booster, int index) {
    if (completed_) return {};
    finishSteps_.clear();
    Steps steps;
    switch (booster) {
    case Booster::Hammer:
        steps = current_.Hammer(index);
        break;
    case Booster::Zap:
        steps = current_.Zap(index);
        break;
    case Booster::Shuffle:
        // A shuffle yields no steps, so an empty list from UseBooster does not by itself mean that
        // nothing happened.
        current_.Shuffle();
        break;
    }
    AfterMove();
    return steps;
}

bool PlaySession::Undo() {
    // The first playback entry is the seed, so a record of one entry holds no move to take back.
    if (completed_ || current_.playback.size() < 2) return false;
    // The moves after the seed: a swipe is one entry, a booster three.
    const std::vector<int>& recorded = current_.playback;
    std::vector<std::pair<std::size_t, std::size_t>> moves;  // [begin, end) in `recorded`
    for (std::size_t i = 1; i < recorded.size();) {
        // A zero opens a booster entry, followed by its code and its cell. A playback of {seed, 2,
        // 0, 1, 14, 4} splits into [1,2), [2,5) and [5,6): a swipe, a zap on cell 14 and another
        // swipe. Undo then replays the first two.
        const std::size_t length = recorded[i] == 0 ? 3 : 1;
        // The end is held inside the record, so a booster entry that is cut short can't be read
        // past it; the length test below then skips it.
        moves.emplace_back(i, std::min(i + length, recorded.size()));
        i += length;
    }
    // Replaying works because Level repeats the same results from the same prepared state.
    // Anything in a move that drew on outside state would make undo land on a different board.
    Level replay(initial_);
    for (std::size_t m = 0; m + 1 < moves.size(); ++m) {
        const auto [begin, end] = moves[m];
        if (recorded[begin] != 0) {
            replay.Step(static_cast<Direction>(recorded[begin]), true);
        } else if (end - begin == 3) {
            switch (recorded[begin + 1]) {
            case 0:
                replay.Hammer(recorded[begin + 2]);
                break;
            case 1:
                replay.Zap(recorded[begin + 2]);
                break;
            case 2:
                replay.Shuffle();
                break;
            default:
                break;
            }
        }
    }
    // Set after the replay, as the copy began from initial_ and knows neither the earlier undos
    // nor the shown level number.
    replay.undosTaken = current_.undosTaken + 1;
    replay.levelNumber = current_.levelNumber;
    // This must come last: recorded refers to the playback inside current_ and is replaced along
    // with it.
    current_ = std::move(replay);
    finishSteps_.clear();
    return true;
}

std::optional<int> PlaySession::ParseCell(std::string_view text) const {
    // On a large enough board "c3" becomes column 2, row 2, both counted from 0. Capitals and a
    // missing row number are refused.
    if (text.size() < 2) return std::nullopt;
    const char column = text[0];
    if (column < 'a' || column >= 'a' + current_.width) return std::nullopt;
    int row = 0;
    for (const char c : text.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        row = row * 10 + (c - '0');
        // Tested after each digit, so a long number is refused before it can overflow. On a board
        // 8 high, "c99" passes 9 no further than the first digit and stops there.
        if (row > current_.height) return std::nullopt;
    }
    if (row < 1) return std::nullopt;
    return current_.GetTileIndex(column - 'a', row - 1);
}

std::string PlaySession::CellName(int index) const {
    if (!current_.IsInsideBounds(index)) return "?";
    const XY xy = current_.GetTileXY(index);
    return std::string(1, static_cast<char>('a' + xy.x)) + std::to_string(xy.y + 1);
}

// Cells are four characters wide with one column between them for the right-hand bar. The row
// label takes four characters as well, which matches the margin of the header line and of the bar
// lines.
std::string PlaySession::DrawBoard(bool colours) const {
    const Level& l = current_;
    constexpr std::size_t CELL = 4;
    std::ostringstream out;
    out << "    ";
    for (int x = 0; x < l.width; ++x) out << Pad(std::string(1, static_cast<char>('a' + x)), CELL) << ' ';
    out << '\n';
    for (int y = 0; y < l.height; ++y) {
        out << Pad(std::to_string(y + 1), 3) << ' ';
        for (int x = 0; x < l.width; ++x) {
            const int index = l.GetTileIndex(x, y);
            const TileData& cell = *l.GetTileData(index);
            // Padded before the colour codes are added; their invisible bytes would otherwise
            // count towards the width and break the columns.
            const std::string text = Pad(CellText(cell), CELL);
            if (colours)
                out << Colour(cell.tile) << text << RESET;
            else
                out << text;
            if (x + 1 < l.width) {
                // Splits and fences look alike here. The last column gets no bar, since there is
                // no cell beyond it.
                out << (l.IsSplitted(index, Direction::Right) || l.IsFenced(index, Direction::Right) ? '|' : ' ');
            }
        }
        out << '\n';
        if (y + 1 < l.height) {
            std::string below = "    ";
            bool any = false;
            for (int x = 0; x < l.width; ++x) {
                const int index = l.GetTileIndex(x, y);
                const bool bar = l.IsSplitted(index, Direction::Down) || l.IsFenced(index, Direction::Down);
                any = any || bar;
                below += std::string(CELL, bar ? '-' : ' ') + ' ';
            }
            // The line between two rows is printed just when it holds a bar, so a board without
            // barriers stays compact.
            if (any) out << below << '\n';
        }
    }
    return out.str();
}

std::string PlaySession::Status() const {
    const Level& l = current_;
    std::ostringstream out;
    out << "Goals:";
    if (l.goals.empty()) out << " none";
    for (const auto& goal : l.goals) {
        out << "  " << TileName(goal.tile) << ' ' << goal.text() << (goal.completed() ? " (done)" : "");
    }
    out << "\nScore: " << l.score << "   Moves: " << l.stepCount << "   Next: " << TileName(l.next());
    if (l.undosTaken > 0) out << "   Undos in a row: " << l.undosTaken;
    if (l.boostersUsed()) {
        out << "   Boosters: " << l.hammersUsed << " hammer, " << l.zapsUsed << " zap, " << l.shufflesUsed
            << " shuffle";
    }
    out << '\n';
    return out.str();
}

std::string PlaySession::DescribeSteps(const Steps& steps) const {
    std::ostringstream out;
    for (const auto& step : steps) {
        const std::string kind = step.tile ? TileName(step.tile->tile) : "?";
        std::string route;
        // Joins the cells of the route in order, as in a1>a2>a3.
        for (std::size_t i = 0; i < step.route.size(); ++i) route += (i > 0 ? ">" : "") + CellName(step.route[i]);
        out << "  ";
        switch (step.action) {
        case Step::Action::Move:
            if (step.rotated)
                out << "turn " << kind << " at " << CellName(step.to());
            else
                out << "move " << kind << ' ' << route;
            // A step can both move and turn its tile. The turn is named first, and the route is
            // added when it has more than one cell.
            if (step.rotated && step.route.size() > 1) out << " after moving " << route;
            if (step.goesThroughPortal) out << " through a portal";
            break;
        case Step::Action::Add:
            out << "add " << kind << " at " << CellName(step.to());
            break;
        case Step::Action::Remove:
            // The flags are tested from top to bottom and the first one set names the removal, so
            // their order matters if a step carries several. squashIndex counts from 0: index 0 of
            // 3 prints as "1 of 3".
            if (step.squashed)
                out << "squash " << kind << ' ' << route << " (" << step.squashIndex + 1 << " of " << step.squashCount
                    << ")";
            else if (step.removedByExplosion)
                out << "explode " << kind << " at " << CellName(step.from());
            else if (step.removedOnLevelFinish)
                out << "clear " << kind << " at " << CellName(step.from());
            else if (step.zapped)
                out << "zap " << kind << " at " << CellName(step.from());
            else
                out << "remove " << kind << " at " << CellName(step.from());
            break;
        case Step::Action::AddSkippedGoal:
            out << "count skipped " << kind << " at " << CellName(step.to());
            break;
        case Step::Action::Stash:
            out << "lift " << kind << " at " << CellName(step.from());
            break;
        case Step::Action::Unstash:
            out << "set " << kind << ' ' << route;
            break;
        }
        if (step.score > 0) out << "  +" << step.score;
        if (step.goalCollectedCount > 0) out << "  goal " << step.goalCollectedCount;
        out << '\n';
    }
    return out.str();
}

}  // namespace quillmere::levels
