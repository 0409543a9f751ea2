#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "apps/levels/Simulate.h"
#include "board/LevelOnEditor.h"

namespace quillmere::levels {

// What a level brings to the catalogue for the first time: tile kinds
// (portals and dynamite counted once each) and board features ("holes",
// "splits", "fences", "preset next tiles", "kept layout").
std::vector<std::string> Features(const Level& level);

// The difficulty curve of simulated levels as an SVG picture: the pass rate
// of the hint bot and, where `casual` holds them (one entry per level, or
// empty), of the casual bot; the hint bot's average moves per level, and the
// features each level introduces.
std::string DifficultySvg(const std::vector<LevelOnEditor>& levels,
                          const std::vector<std::optional<CasualFigures>>& casual = {});

// The campaign's shape in figures. Levels come in blocks of ten: the tenth is
// the hard one, and the level after it the breather, which may lie far from
// it by design.
struct CurveFigures {
    double medianSwipes = 0;  // the median over levels of the hint bot's average swipes per play
    double medianWinningSwipes = 0;  // the same for its winning plays
    double worstSwipes = 0;
    int worstLevel = 0;
    std::vector<int> jumps;  // levels n whose pass rate lies over 35 points from level n - 1's, breathers excepted
    double lowestBreather = 0, highestBreather = 0;  // over the breathers after level 30
    double lowestPass = 0;
    int lowestLevel = 0;
};
CurveFigures FiguresOfCurve(const std::vector<LevelOnEditor>& levels);

// `report FILE --svg OUT`: reads a LevelRepository file (written by
// `simulate` over a whole file), writes the curve to `svgPath` and prints the
// number of levels per pass-rate band and the figures of CurveFigures. Bad input: one line on `err`, exit 2.
int Report(const std::string& path, const std::string& svgPath, std::ostream& out, std::ostream& err);

}  // namespace quillmere::levels
