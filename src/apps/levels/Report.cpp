/*
 * Turns a file of simulated levels into a difficulty picture and a printed summary. Report reads
 * the JSON document once and uses it twice: as a LevelRepository for the hint bot's figures, and
 * raw for the casual bot's, which sit beside them in the same level entries. DifficultySvg draws
 * the curves and uses Features to label what each level is the first to bring, while
 * FiguresOfCurve condenses the same list into medians, extremes and jumps. Apart from Report, the
 * functions here do no file access and depend only on their arguments. A level's number is its
 * position in the list plus one throughout.
 */
#include "apps/levels/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <set>
#include <sstream>

#include "apps/levels/LevelFile.h"
#include "platform/core/Files.h"

namespace quillmere::levels {

namespace {

// Coordinates and printed figures share this one format, a single decimal, so 43.27 becomes
// "43.3". snprintf cuts off whatever does not fit the buffer instead of writing past it.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Works one character at a time on the input, so the ampersand of an entity just written is not
// escaped again: "a<b" gives "a&lt;b". Quotes pass through unchanged, which suits text between
// tags, the one place it is used, but not attribute values.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

}  // namespace

// The names double as identity: DifficultySvg keeps them in a set to find a feature's first
// appearance, so two kinds under one name count as one introduction. The order of the tests is the
// order in which names appear in a label.
std::vector<std::string> Features(const Level& level) {
    std::vector<std::string> features;
    auto has = [&level](std::initializer_list<Tile> kinds) { return level.HasTiles(TileSet(kinds)); };
    if (has({Tile::Coin})) features.push_back("coins");
    if (has({Tile::Stone})) features.push_back("stones");
    if (has({Tile::Ice})) features.push_back("ice");
    if (has({Tile::HardIce})) features.push_back("hard ice");
    if (has({Tile::PortalBlue, Tile::PortalOrange})) features.push_back("portals");
    if (has({Tile::Bomb})) features.push_back("bombs");
    if (has({Tile::DynamiteHorizontal, Tile::DynamiteVertical})) features.push_back("dynamite");
    if (has({Tile::Lock})) features.push_back("locks");
    if (has({Tile::Turtle})) features.push_back("turtles");
    if (has({Tile::BlackStone})) features.push_back("black stones");
    if (has({Tile::Disabled})) features.push_back("holes");
    if (level.hasSplits()) features.push_back("splits");
    if (level.hasFences()) features.push_back("fences");
    if (!level.nexts.empty()) features.push_back("preset next tiles");
    if (level.keepItemsOnInitialPositions) features.push_back("kept layout");
    return features;
}

// Builds the picture back to front, since later SVG elements cover earlier ones: background, grid,
// curves, dots, then the labels under the axis.
std::string DifficultySvg(const std::vector<LevelOnEditor>& levels,
                          const std::vector<std::optional<CasualFigures>>& casual) {
    const int n = static_cast<int>(levels.size());
    constexpr int LEFT = 60, RIGHT = 60, TOP = 50, PLOT_HEIGHT = 300,
                  BOTTOM = 130;  // BOTTOM holds the level numbers and the label rows
    // The step shrinks as the campaign grows, to keep the picture's width in bounds: 60 levels get
    // 20 pixels each, 61 levels get 8.
    const int step = n > 600 ? 2 : n > 150 ? 4 : n > 60 ? 8 : 20;  // pixels per level
    // The size must match because the casual curve indexes this list by level. An empty list, the
    // default, or one holding no figures at all turns off both the curve and its legend.
    const bool hasCasual = casual.size() == levels.size() &&
                           std::any_of(casual.begin(), casual.end(), [](const auto& c) { return c.has_value(); });
    // The inner max keeps a list of one level or none from giving no width, and the outer one sets
    // a floor: 5 levels would need 80 pixels and get 200.
    const int plotWidth = std::max(step * std::max(n - 1, 1), 200);
    const int width = LEFT + plotWidth + RIGHT;
    const int height = TOP + PLOT_HEIGHT + BOTTOM;
    double maxMoves = 10;
    for (const auto& l : levels) maxMoves = std::max(maxMoves, static_cast<double>(l.simulatedAverageTotalSteps));
    // Rounds the top of the moves axis up to a full ten, so 43.2 gives 50. Starting from 10 also
    // keeps yMoves from dividing by zero when no level has any moves.
    maxMoves = std::ceil(maxMoves / 10) * 10;
    // Spreads the levels from edge to edge in whole pixels, multiplying before dividing so that
    // little is lost to rounding. With 5 levels on 200 pixels they land at 60, 110, 160, 210 and
    // 260. A single level goes to the middle, as n - 1 would be zero.
    auto x = [&](int i) { return LEFT + (n > 1 ? i * plotWidth / (n - 1) : plotWidth / 2); };
    // SVG's y grows downwards, so values are subtracted from the axis: 0 % lies at 350, 50 % at
    // 200 and 100 % at 50.
    auto yPass = [&](double p) { return TOP + PLOT_HEIGHT - p / 100.0 * PLOT_HEIGHT; };
    auto yMoves = [&](double m) { return TOP + PLOT_HEIGHT - m / maxMoves * PLOT_HEIGHT; };

    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << ' ' << height << "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg << "<text x=\"" << LEFT << "\" y=\"20\" font-size=\"15\">Difficulty curve: " << n
        << " levels, bots without boosters</text>\n";
    svg << "<text x=\"" << LEFT << "\" y=\"38\"><tspan fill=\"#1f6fd1\">pass rate % (hint bot)</tspan>"
        << (hasCasual ? "<tspan dx=\"12\" fill=\"#2e9e44\">pass rate % (casual bot)</tspan>" : "")
        << "<tspan dx=\"12\" fill=\"#e07b00\">average moves (hint bot)</tspan></text>\n";
    // The note goes to the foot, where a short curve has room for it.
    svg << "<text x=\"" << LEFT << "\" y=\"" << height - 8
        << "\" fill=\"#777\">features introduced below the axis; every 10th level is a chest level"
        << (n > 300 ? " (every 50th marked)" : "") << "</text>\n";
    // Grid: pass-rate lines every 10 %, chest levels every 10th.
    for (int p = 0; p <= 100; p += 10) {
        svg << "<line x1=\"" << LEFT << "\" x2=\"" << LEFT + plotWidth << "\" y1=\"" << Number(yPass(p)) << "\" y2=\""
            << Number(yPass(p)) << "\" stroke=\"" << (p == 0 ? "#444" : "#e4e4e4") << "\"/>\n";
        svg << "<text x=\"" << LEFT - 6 << "\" y=\"" << Number(yPass(p) + 4)
            << "\" text-anchor=\"end\" fill=\"#1f6fd1\">" << p << "</text>\n";
        // The right-hand scale reuses the pass-rate lines: with maxMoves at 50, the 30 % line also
        // reads 15.0 moves.
        const double m = maxMoves * p / 100.0;
        svg << "<text x=\"" << LEFT + plotWidth + 6 << "\" y=\"" << Number(yPass(p) + 4) << "\" fill=\"#e07b00\">"
            << Number(m) << "</text>\n";
    }
    const int chestEvery = n > 300 ? 50 : 10;  // a label every 10 levels would crowd a long campaign
    for (int i = 0; i < n; ++i) {
        if ((i + 1) % chestEvery != 0) continue;
        svg << "<line x1=\"" << x(i) << "\" x2=\"" << x(i) << "\" y1=\"" << TOP << "\" y2=\"" << TOP + PLOT_HEIGHT
            << "\" stroke=\"#f0d890\" stroke-dasharray=\"3,3\"/>\n";
        svg << "<text x=\"" << x(i) << "\" y=\"" << TOP - 4 << "\" text-anchor=\"middle\" fill=\"#a08020\">" << i + 1
            << "</text>\n";
    }
    // The two curves.
    auto polyline = [&](auto value, const char* colour) {
        svg << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"";
        for (int i = 0; i < n; ++i) svg << x(i) << ',' << Number(value(levels[static_cast<std::size_t>(i)])) << ' ';
        svg << "\"/>\n";
    };
    if (hasCasual) {
        svg << "<polyline fill=\"none\" stroke=\"#2e9e44\" stroke-width=\"1.5\" points=\"";
        for (int i = 0; i < n; ++i) {
            const auto& c = casual[static_cast<std::size_t>(i)];
            // A level without casual figures adds no point, so the line runs straight from its
            // neighbour on one side to the one on the other.
            if (c) svg << x(i) << ',' << Number(yPass(c->passPercentage)) << ' ';
        }
        svg << "\"/>\n";
    }
    polyline([&](const LevelOnEditor& l) { return yPass(l.simulatedPassPercentage); }, "#1f6fd1");
    polyline([&](const LevelOnEditor& l) { return yMoves(l.simulatedAverageTotalSteps); }, "#e07b00");
    for (int i = 0; i < n; ++i) {
        const auto& l = levels[static_cast<std::size_t>(i)];
        svg << "<circle cx=\"" << x(i) << "\" cy=\"" << Number(yPass(l.simulatedPassPercentage))
            << "\" r=\"2.5\" fill=\"#1f6fd1\"><title>level " << i + 1 << ": " << Number(l.simulatedPassPercentage)
            << " % pass, " << Number(l.simulatedAverageTotalSteps) << " moves</title></circle>\n";
    }
    // What each level introduces. Level numbers hang rotated under the axis;
    // the feature names lie flat in rows further down, each label in the row
    // where it can start nearest its level (a leader line joins them), so
    // introductions two levels apart stay readable.
    // Pixels; the character width is a wide guess at 11 px type.
    constexpr int LABEL_ROWS = 5, LABEL_ROW_HEIGHT = 14, LABEL_CHAR_WIDTH = 7;
    const int baseline = TOP + PLOT_HEIGHT;
    // For each row, the x where the next label may start. Zero means the row is still free, so its
    // first label starts right at its level.
    std::vector<int> rowEnd(LABEL_ROWS, 0);
    std::set<std::string> seen;
    for (int i = 0; i < n; ++i) {
        std::string fresh;
        for (const auto& f : Features(levels[static_cast<std::size_t>(i)].level)) {
            // insert reports true only the first time a name is seen, so a feature used in levels
            // 3 and 7 is labelled at level 3 alone. Levels must therefore be visited in order.
            if (seen.insert(f).second) fresh += (fresh.empty() ? "" : ", ") + f;
        }
        if (i == 0 || (i + 1) % chestEvery == 0) {
            svg << "<text x=\"" << x(i) + 3 << "\" y=\"" << baseline + 14
                << "\" text-anchor=\"end\" transform=\"rotate(-60 " << x(i) + 3 << ' ' << baseline + 14
                << ")\" fill=\"#555\">" << i + 1 << "</text>\n";
        }
        // Only the label, leader and marker are skipped; the level number above has been drawn
        // already.
        if (fresh.empty()) continue;
        const std::string label = std::to_string(i + 1) + " " + fresh;
        // The row where the label starts nearest its level.
        int row = 0;
        // A label starts at its level or at the end of the row's last label, whichever is further
        // right. For a level at x 100 with row 0 taken up to 180 and row 1 free, row 1 wins with
        // 100 against 180. The strict comparison leaves ties to the upper row.
        for (int r = 1; r < LABEL_ROWS; ++r) {
            if (std::max(x(i), rowEnd[static_cast<std::size_t>(r)]) <
                std::max(x(i), rowEnd[static_cast<std::size_t>(row)]))
                row = r;
        }
        const int left = std::max(x(i), rowEnd[static_cast<std::size_t>(row)]);
        // Reserves the estimated text width plus a gap of 10: "3 stones" has 8 characters and
        // takes 66 pixels. A label's start never precedes this end, so labels in one row keep
        // apart as long as the estimate holds.
        rowEnd[static_cast<std::size_t>(row)] = left + LABEL_CHAR_WIDTH * static_cast<int>(label.size()) + 10;
        // Rows lie at y 394 to 450, which leaves the foot note at 472 clear. More rows or taller
        // ones need a larger BOTTOM.
        const int y = baseline + 44 + row * LABEL_ROW_HEIGHT;
        svg << "<path d=\"M" << x(i) << ',' << baseline + 7 << " L" << left << ',' << y - 10
            << "\" stroke=\"#c0392b\" stroke-width=\"0.6\" fill=\"none\"/>\n";
        svg << "<text x=\"" << left << "\" y=\"" << y << "\" fill=\"#555\">" << Escape(label) << "</text>\n";
        svg << "<path d=\"M" << x(i) << ',' << baseline << " l-4,7 h8 z\" fill=\"#c0392b\"><title>level " << i + 1
            << " introduces " << Escape(fresh) << "</title></path>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

// One pass over the levels collects extremes and jumps; the medians follow from the lists gathered
// on the way. An empty list returns all zeros, which also keeps `median` from being called on
// nothing.
CurveFigures FiguresOfCurve(const std::vector<LevelOnEditor>& levels) {
    CurveFigures f;
    if (levels.empty()) return f;
    // Takes its list by value because it sorts it. An even count averages the two middle values,
    // so 20, 30, 40, 50 gives 35. The list must not be empty, or m - 1 would wrap around.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const std::size_t m = v.size() / 2;
        return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
    };
    std::vector<double> swipes, winning;
    // 101 lies above every percentage, so the first value compared replaces it.
    f.lowestPass = 101;
    f.lowestBreather = 101;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& l = levels[i];
        const int number = static_cast<int>(i) + 1;
        swipes.push_back(l.simulatedAverageTotalSteps);
        // A level nobody won has no winning swipes to average; its figure stays zero and would
        // drag the median down.
        if (l.simulatedPassPercentage > 0) winning.push_back(l.simulatedAverageCompletedSteps);
        // The strict comparison keeps the earliest level on a tie, here and for the lowest pass
        // rate.
        if (l.simulatedAverageTotalSteps > f.worstSwipes) {
            f.worstSwipes = l.simulatedAverageTotalSteps;
            f.worstLevel = number;
        }
        if (l.simulatedPassPercentage < f.lowestPass) {
            f.lowestPass = l.simulatedPassPercentage;
            f.lowestLevel = number;
        }
        // True for levels 11, 21, 31 and so on. Level 1 follows no hard level and is left out.
        const bool breather = number % 10 == 1 && number > 1;
        if (breather && number > 30) {
            f.lowestBreather = std::min(f.lowestBreather, static_cast<double>(l.simulatedPassPercentage));
            f.highestBreather = std::max(f.highestBreather, static_cast<double>(l.simulatedPassPercentage));
        }
        // Level 1 has nothing before it to compare with. Only the step into a breather is excused:
        // level 12 is still measured against breather 11. A difference of exactly 35 is no jump,
        // while 80 to 44 is one.
        if (i > 0 && !breather && std::abs(l.simulatedPassPercentage - levels[i - 1].simulatedPassPercentage) > 35) {
            f.jumps.push_back(number);
        }
    }
    // Still 101 when the campaign has no level 31; zero then matches the untouched
    // highestBreather.
    if (f.lowestBreather > 100) f.lowestBreather = 0;
    f.medianSwipes = median(swipes);
    if (!winning.empty()) f.medianWinningSwipes = median(winning);
    return f;
}

int Report(const std::string& path, const std::string& svgPath, std::ostream& out, std::ostream& err) {
    std::string why;
    const auto document = LevelFile::ReadDocument(path, &why);
    if (!document) {
        err << why << '\n';
        return 2;
    }
    // Checked before the list is dereferenced further down for the casual figures.
    if (LevelFile::LevelList(*document) == nullptr) {
        err << path << " has no \"levels\" list\n";
        return 2;
    }
    LevelRepository repository;
    json::Read(*document, repository);
    const auto& levels = repository.levels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Simulate sets this flag on its results. One level without it refuses the whole file,
        // before the picture is written or anything is printed on `out`.
        if (!levels[i].runGameplayTest) {
            err << "level " << i + 1 << " of " << path
                << " has no simulation figures (write the file with simulate over the whole catalogue)\n";
            return 2;
        }
    }
    std::vector<std::optional<CasualFigures>> casual;
    // Levels without casual figures add an empty entry, which keeps positions in step with the
    // levels.
    for (const auto& level : *LevelFile::LevelList(*document)) casual.push_back(ReadCasualFigures(level));
    if (!WriteTextFileAtomically(svgPath, DifficultySvg(levels, casual), &why)) {
        err << "cannot write " << svgPath << ": " << why << '\n';
        return 2;
    }
    // `below` is an exclusive upper limit. The bands are tried in ascending order and the first
    // match ends the search, so exactly 30 % counts under "30 to 60 %", and the huge last limit
    // catches the rest.
    struct Band {
        const char* name;
        double below;
        int count = 0;
    };
    Band bands[] = {
        {"below 5 %", 5}, {"5 to 30 %", 30}, {"30 to 60 %", 60}, {"60 to 90 %", 90}, {"90 % and above", 1e9}};
    for (const auto& l : levels) {
        for (auto& band : bands) {
            if (l.simulatedPassPercentage < band.below) {
                ++band.count;
                break;
            }
        }
    }
    out << levels.size() << " levels\n";
    for (const auto& band : bands) out << "  " << band.name << ": " << band.count << '\n';
    const CurveFigures f = FiguresOfCurve(levels);
    out << "hint bot: median swipes " << Number(f.medianSwipes) << " a play, " << Number(f.medianWinningSwipes)
        << " a winning play; the longest level " << f.worstLevel << " (" << Number(f.worstSwipes) << ")\n";
    out << "lowest pass rate " << Number(f.lowestPass) << " % (level " << f.lowestLevel << ")\n";
    out << "breathers after level 30: " << Number(f.lowestBreather) << " to " << Number(f.highestBreather) << " %\n";
    out << "neighbours over 35 points apart (breathers excepted): " << f.jumps.size();
    // Names at most 20 levels, the first one opening the bracket: two jumps print "2 (levels 12,
    // 25)". The next line closes it, with an ellipsis if more than 20 exist, and adds nothing when
    // there are none.
    for (std::size_t i = 0; i < f.jumps.size() && i < 20; ++i) out << (i ? ", " : " (levels ") << f.jumps[i];
    out << (f.jumps.empty() ? "" : f.jumps.size() > 20 ? ", ...)" : ")") << '\n';
    std::vector<double> casualPass;
    for (const auto& c : casual) {
        if (c) casualPass.push_back(c->passPercentage);
    }
    if (!casualPass.empty()) {
        std::sort(casualPass.begin(), casualPass.end());
        out << "casual bot: median pass rate " << Number(casualPass[casualPass.size() / 2]) << " %\n";
    }
    out << "wrote " << svgPath << '\n';
    return 0;
}

}  // namespace quillmere::levels
