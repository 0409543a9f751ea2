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
    std::vector<Kind> tiles;
    std::vector<GoalSpan> goals;
    std::vector<Tile> nexts;
    bool keepItemsOnInitialPositions = false;
    double passLow = 0;    // percent
    double passHigh = 100;  // percent
    int plays = 200;
    int attempts = 60;  // candidates tried per level before giving up

    // std::nullopt and a one-line reason when the recipe is not usable.
    static std::optional<Recipe> Parse(const Json& j, std::string* error);
};

// Candidate `attempt` for level `number`: a pure function of the recipe, the
// number and the attempt.
Level Candidate(const Recipe& recipe, int number, int attempt);

}  // namespace quillmere::levels
