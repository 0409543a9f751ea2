#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "board/LevelOnEditor.h"

namespace quillmere::levels {

// What a level brings to the catalogue for the first time: tile kinds
// (portals and dynamite counted once each) and board features ("holes",
// "splits", "fences", "preset next tiles", "kept layout").
std::vector<std::string> Features(const Level& level);

// The difficulty curve of simulated levels as an SVG picture: the pass rate
// and the average moves per level, and the features each level introduces.
std::string DifficultySvg(const std::vector<LevelOnEditor>& levels);

// `report FILE --svg OUT`: reads a LevelRepository file (written by
// `simulate` over a whole file), writes the curve to `svgPath` and prints the
// number of levels per pass-rate band. Bad input: one line on `err`, exit 2.
int Report(const std::string& path, const std::string& svgPath, std::ostream& out, std::ostream& err);

}  // namespace quillmere::levels
