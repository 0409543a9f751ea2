/*
 * Turns a string into positioned lines of text and sprite pieces. Paragraphs splits it into
 * paragraphs and unbreakable words, BreakLines fills lines greedily with them, measuring each
 * through LineBuilder, and Lay repeats the breaking at smaller sizes until the block fits. Only
 * after the size and any ellipsis are settled does Lay align the lines, since alignment depends on
 * their final widths and number. Until then the x of a piece is relative to its line.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Graphic.h"

namespace quillmere::platform {
namespace {

// A word: text and sprites with no space between them, so never broken.
struct Part {
    // Meaningful only while `sprite` is negative; a sprite part carries an empty text.
    std::string text;
    int sprite = -1;
};
struct Word {
    std::vector<Part> parts;
    // Spaces before a paragraph's first word are kept in leadingSpaces instead, and this stays 0.
    int spacesBefore = 0;
};
struct Paragraph {
    std::vector<Word> words;
    int leadingSpaces = 0;  // spaces before the first word (kept: the line starts there)
};

// Starts with one paragraph and adds one per line break, so "a\n\nb" gives three, the middle one
// without words. Spaces at the end of a paragraph are counted but never stored, as no word follows
// them.
std::vector<Paragraph> Paragraphs(const std::string& text, bool richText) {
    std::vector<Paragraph> paragraphs(1);
    int spaces = 0;
    bool inWord = false;
    // Adds text or a sprite to the current word, opening a word first if a space or line break
    // came before. "a<sprite=5> b" becomes a word of two parts, "a" and the sprite, then the word
    // "b".
    auto part = [&](Part next) {
        Paragraph& paragraph = paragraphs.back();
        if (!inWord) {
            if (paragraph.words.empty()) {
                paragraph.leadingSpaces = spaces;
                paragraph.words.push_back({{}, 0});
            } else {
                paragraph.words.push_back({{}, spaces});
            }
            spaces = 0;
            inWord = true;
        }
        std::vector<Part>& parts = paragraph.words.back().parts;
        // Text arrives byte by byte; joining it here keeps multi-byte characters whole and gives
        // the metrics entire strings to measure.
        if (next.sprite < 0 && !parts.empty() && parts.back().sprite < 0) {
            parts.back().text += next.text;
        } else {
            parts.push_back(std::move(next));
        }
    };
    const std::vector<UiText::Run> runs = richText ? UiText::Runs(text) : std::vector<UiText::Run>{{text, -1}};
    for (const UiText::Run& run : runs) {
        if (run.sprite >= 0) {
            part({"", run.sprite});
            continue;
        }
        for (const char c : run.text) {
            if (c == '\n') {
                paragraphs.emplace_back();
                spaces = 0;
                inWord = false;
            } else if (c == ' ') {
                ++spaces;
                inWord = false;
            } else if (c != '\r') {
                // A carriage return is dropped without ending the word; anything else that is not
                // a space or line break, a tab included, is part of a word.
                part({std::string(1, c), -1});
            }
        }
    }
    return paragraphs;
}

// Lays words out on one line: runs of text (spaces included) become one piece each.
class LineBuilder {
public:
    LineBuilder(const FontMetrics& metrics, FontWeight weight, float fontSize)
        : metrics_(metrics), weight_(weight), fontSize_(fontSize) {}

    // Places pieces end to end from 0; the line's own x and centerY stay 0 for Lay to fill in.
    TextLayout::Line Build(const std::vector<Part>& parts) const {
        TextLayout::Line line;
        float x = 0.0f;
        for (const Part& part : parts) {
            TextLayout::Piece piece;
            piece.text = part.text;
            piece.sprite = part.sprite;
            piece.x = x;
            piece.width =
                part.sprite >= 0 ? TextLayout::SPRITE_EMS * fontSize_ : metrics_.Width(part.text, weight_) * fontSize_;
            x += piece.width;
            line.pieces.push_back(std::move(piece));
        }
        line.width = x;
        return line;
    }

    // `parts` with `spaces` and then `word` appended, text runs merged.
    static std::vector<Part> Append(std::vector<Part> parts, int spaces, const Word& word) {
        // Merging into the previous text piece makes "one", a space and "two" the single piece
        // "one two", measured and drawn in one go.
        auto addText = [&parts](const std::string& text) {
            if (!parts.empty() && parts.back().sprite < 0) {
                parts.back().text += text;
            } else {
                parts.push_back({text, -1});
            }
        };
        if (spaces > 0) addText(std::string(static_cast<std::size_t>(spaces), ' '));
        for (const Part& part : word.parts) {
            if (part.sprite >= 0) {
                parts.push_back(part);
            } else {
                addText(part.text);
            }
        }
        return parts;
    }

private:
    // Held by reference, so the metrics must outlive the builder.
    const FontMetrics& metrics_;
    FontWeight weight_;
    float fontSize_;
};

}  // namespace

std::vector<TextLayout::Line> TextLayout::BreakLines(const std::string& text, const FontMetrics& metrics,
                                                     FontWeight weight, float fontSize, float width, bool richText) {
    std::vector<Line> lines;
    if (text.empty()) return lines;
    const LineBuilder builder(metrics, weight, fontSize);
    // Rounding in the widths must not push a line that fits exactly onto two.
    const float limit = width * (1.0f + 1e-5f);
    // `line` is always the measured form of `parts`, the last state that was accepted. Each word
    // is tried on a copy, so when it overflows, the line before it is ready to be stored as it
    // stands.
    for (const Paragraph& paragraph : Paragraphs(text, richText)) {
        std::vector<Part> parts;
        Line line;
        bool hasWord = false;
        for (std::size_t i = 0; i < paragraph.words.size(); ++i) {
            const Word& word = paragraph.words[i];
            const int spaces = i == 0 ? paragraph.leadingSpaces : word.spacesBefore;
            std::vector<Part> candidate = LineBuilder::Append(parts, spaces, word);
            Line measured = builder.Build(candidate);
            // Without hasWord, a first word wider than the limit would store an empty line ahead
            // of itself.
            if (hasWord && width > 0.0f && measured.width > limit) {
                lines.push_back(std::move(line));
                // The break swallows the spaces before the word.
                parts = LineBuilder::Append({}, 0, word);
                line = builder.Build(parts);
            } else {
                parts = std::move(candidate);
                line = std::move(measured);
            }
            hasWord = true;
        }
        // Stores the last line, and for a paragraph without words a blank one, which keeps its
        // height in the block.
        lines.push_back(std::move(line));
    }
    return lines;
}

TextLayout TextLayout::Lay(const std::string& text, const Style& style, const FontMetrics& metrics, glm::vec2 area) {
    TextLayout layout;
    // Sizes from outside may be anything: no size is negative or not a number.
    float size = std::isfinite(style.fontSize) ? std::max(style.fontSize, 0.0f) : 0.0f;
    // Clamped to the starting size, so a minimum above it means no shrinking rather than growth.
    const float minSize = std::isfinite(style.minFontSize) ? std::clamp(style.minFontSize, 0.0f, size) : 0.0f;
    constexpr float SLACK = 1.0f + 1e-5f;
    // A huge size would step down forever (size − step == size in floats):
    // after this many steps the smallest size is used.
    constexpr int MAX_STEPS = 64;
    int steps = 0;
    while (true) {
        layout.fontSize = size;
        layout.lines = BreakLines(text, metrics, style.weight, size, style.wrap ? area.x : 0.0f, style.richText);
        layout.lineHeight = metrics.LineHeight(style.weight) * size;
        const std::size_t n = layout.lines.size();
        const float pitch = layout.lineHeight * style.lineSpacing;
        // The first line takes its full height and each further one a pitch: height 50, spacing
        // 1.2 and three lines give 50 + 60 × 2 = 170.
        layout.size.y = n == 0 ? 0.0f : layout.lineHeight + pitch * static_cast<float>(n - 1);
        layout.size.x = 0.0f;
        for (const Line& line : layout.lines) layout.size.x = std::max(layout.size.x, line.width);
        // The same slack as in BreakLines, so a line accepted there is not judged too wide here.
        layout.fits = layout.size.x <= area.x * SLACK && layout.size.y <= area.y * SLACK;
        if (!style.shrinkToFit || layout.fits || size <= minSize) break;
        // From 200 with a minimum of 16, 63 steps of 2 lead to 74, and the next goes straight to
        // 16, where the loop ends.
        size = ++steps < MAX_STEPS ? std::max(minSize, size - SHRINK_STEP) : minSize;
    }

    if (style.ellipsis && !style.wrap && !layout.fits && area.x > 0.0f && layout.lines.size() == 1) {
        // The longest start of the text that fits with the mark after it.
        static constexpr const char* MARK = "\u2026";
        std::vector<std::size_t> cuts;  // where characters begin
        for (std::size_t i = 0; i < text.size(); ++i) {
            // UTF-8 continuation bytes have the form 10xxxxxx; skipping them means a cut cannot
            // split a character.
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) cuts.push_back(i);
        }
        const auto laidWith = [&](std::size_t characters) {
            return BreakLines(text.substr(0, characters < cuts.size() ? cuts[characters] : text.size()) + MARK, metrics,
                              style.weight, layout.fontSize, 0.0f, style.richText);
        };
        std::size_t low = 0, high = cuts.size();  // laidWith(low) fits or low is 0
        while (low < high) {
            // Rounds up, so `low = mid` always advances; rounding down would loop forever once
            // high is low + 1.
            const std::size_t mid = (low + high + 1) / 2;
            const auto lines = laidWith(mid);
            if (!lines.empty() && lines[0].width <= area.x * SLACK) {
                low = mid;
            } else {
                high = mid - 1;
            }
        }
        // May be the mark alone, when not even one character fits beside it.
        layout.lines = laidWith(low);
        layout.size.x = layout.lines.empty() ? 0.0f : layout.lines[0].width;
        layout.fits = layout.size.x <= area.x * SLACK && layout.size.y <= area.y * SLACK;
    }

    float top = area.y;
    // y runs up from the rectangle's bottom: a block of 40 in an area of 100 has its top at 70 and
    // its bottom at 30.
    if (style.vertical == VerticalAlignment::Middle) top = (area.y + layout.size.y) * 0.5f;
    if (style.vertical == VerticalAlignment::Bottom) top = layout.size.y;
    const float pitch = layout.lineHeight * style.lineSpacing;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        Line& line = layout.lines[i];
        line.centerY = top - layout.lineHeight * 0.5f - pitch * static_cast<float>(i);
        // Negative for a line wider than the area, which then spills equally on both sides. Left
        // alignment keeps x at 0.
        if (style.horizontal == HorizontalAlignment::Center) line.x = (area.x - line.width) * 0.5f;
        if (style.horizontal == HorizontalAlignment::Right) line.x = area.x - line.width;
        // From here on the pieces are placed from the rectangle's left edge, so this must run once
        // per line, after line.x is set.
        for (Piece& piece : line.pieces) piece.x += line.x;
    }
    return layout;
}

}  // namespace quillmere::platform
