#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/Level.h"
#include "platform/core/Json.h"

namespace quillmere::levels {

// An inclusive range of whole numbers; a recipe writes [low, high] or a single
// number.
struct Span {
    int low = 0;
    int high = 0;
};

// How to make candidate levels. Kinds are names ("Stone") or numbers.
//   {"seed": 1, "width": [5, 6], "height": 5, "holes": [0, 3], "splits": [0, 1],
//    "fences": [0, 2], "gems": [1, 2],
//    "tiles": [{"tile": "Stone", "count": [2, 5]}, {"tile": "Bomb", "count": 1, "data": [8, 14]}],
//    "goals": [{"tile": "Quad", "goal": [3, 5]}], "nexts": ["Crystal", "Tri"],
//    "keepItemsOnInitialPositions": false, "passBand": [30, 60], "plays": 200, "attempts": 60}
// "dial": "Stone" names a "tiles" kind whose count is the difficulty dial:
// instead of drawing it, the generator searches its span, more of the kind
// after a candidate was too easy, fewer after one was too hard.
// "shape" (rows from the top, "X" a hole, any other symbol a cell) fixes the
// board's outline instead of "width", "height" and "holes":
//    "shape": ["X...X", ".....", "X...X"]
// "maxSteps": 300 refuses candidates whose bot needs more swipes than that on
// average (counted like a pass rate above the band: the dial turns harder
// ways round, so long boards give way to fuller, shorter ones); 0: no limit.
// Gem kinds in "tiles" start on the board, so a goal of a high gem can be
// met without hundreds of merges.
struct Recipe {
    struct Kind {
        Tile tile = Tile::Empty;
        Span count;
        std::optional<Span> data;  // the first data word; the kind's default when absent
    };
    struct GoalSpan {
        Tile tile = Tile::Crystal;
        Span goal;
    };
    int seed = 0;
    Span width{5, 5};
    Span height{5, 5};
    Span holes{0, 0};
    Span splits{0, 0};
    Span fences{0, 0};
    Span gems{1, 1};  // Crystals on the board before the first move
    std::vector<std::string> shape;  // empty: drawn from width, height and holes
    std::vector<Kind> tiles;
    std::vector<GoalSpan> goals;
    std::vector<Tile> nexts;
    int dial = -1;  // index into `tiles`; -1: no dial
    bool keepItemsOnInitialPositions = false;
    double passLow = 0;  // percent
    double passHigh = 100;  // percent
    double maxSteps = 0;  // average swipes per play; 0: any
    int plays = 200;
    int attempts = 60;  // candidates tried per level before giving up

    // std::nullopt and a one-line reason when the recipe is not usable.
    static std::optional<Recipe> Parse(const Json& j, std::string* error);
};

// Candidate `attempt` for level `number`: a pure function of the recipe, the
// number, the attempt and the dial's count (drawn like any count when absent).
Level Candidate(const Recipe& recipe, int number, int attempt, std::optional<int> dialCount = std::nullopt);

// Searches the dial's span for the pass band: the count to try next.
class Dial {
public:
    explicit Dial(Span span) : span_(span), low_(span.low), high_(span.high) {}
    int Count() const { return low_ + (high_ - low_) / 2; }
    // Feeds the pass rate of a candidate made with Count(); `tooEasy` when it
    // lay above the band. A search that ran dry starts again on the whole span
    // (other draws of later attempts differ).
    void Tried(bool tooEasy);

private:
    Span span_;
    int low_;
    int high_;
};

}  // namespace quillmere::levels
