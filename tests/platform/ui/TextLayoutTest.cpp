/*
 * Pins down how text is broken into lines, cut with an ellipsis, aligned, shrunk and cached, with
 * fake metrics whose widths can be worked out by hand. BreakLines is tested first on its own: it
 * turns a string into lines of text and sprite pieces. Lay is then tested with a Style and a
 * rectangle, adding positions, the final font size and whether the result fits. The last test goes
 * through UiText, which keeps its layout and counts how often it had to compute a new one.
 * Measures come back in ems, so the expected numbers are bytes times the em width times the font
 * size.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace quillmere::platform {
namespace {

// Every byte is half an em wide (0.6 in bold); lines are 1.25 em tall.
class FixedMetrics final : public FontMetrics {
public:
    float Width(std::string_view text, FontWeight weight) const override {
        // Counts bytes, not characters, so a multi-byte UTF-8 character is wider than a letter. At
        // size 10 "one two" is 7 × 0.5 × 10 = 35 units in regular and 42 in bold.
        return static_cast<float>(text.size()) * (weight == FontWeight::Bold ? 0.6f : 0.5f);
    }
    float LineHeight(FontWeight /*weight*/) const override { return 1.25f; }
};

// A line written back as text, sprites as their tags.
std::string Joined(const TextLayout::Line& line) {
    std::string out;
    for (const TextLayout::Piece& piece : line.pieces) {
        // A sprite index of 0 or more marks a sprite piece; text pieces carry a negative one.
        // Writing the tag back lets a single string comparison check both the content and the
        // order of the pieces.
        out += piece.sprite >= 0 ? "<sprite=" + std::to_string(piece.sprite) + ">" : piece.text;
    }
    return out;
}

TEST(TextLayoutTest, BreaksLinesAtSpacesToTheWidth) {
    const FixedMetrics metrics;
    // Size 10: a letter is 5 units wide, a sprite 11.
    const struct {
        const char* name;
        const char* text;
        // Zero means no limit: only explicit line breaks split the text then.
        float width;
        std::vector<std::string> lines;
        // Spaces dropped at a break do not count: "one two" measures 35, not 40, although a space
        // followed it. A word wider than the limit keeps its full width, as "x<sprite=1>y" does
        // with 5 + 11 + 5 = 21 in 20.
        std::vector<float> widths;
    } cases[] = {
        {"wraps", "one two three", 40.0f, {"one two", "three"}, {35.0f, 25.0f}},
        {"fits exactly", "one two", 35.0f, {"one two"}, {35.0f}},
        {"no limit", "one two three", 0.0f, {"one two three"}, {65.0f}},
        {"explicit breaks", "a\nb c", 0.0f, {"a", "b c"}, {5.0f, 15.0f}},
        {"empty line kept", "a\n\nb", 100.0f, {"a", "", "b"}, {5.0f, 0.0f, 5.0f}},
        {"long word alone", "extraordinary a", 20.0f, {"extraordinary", "a"}, {65.0f, 5.0f}},
        {"spaces vanish at a break", "ab   cd", 20.0f, {"ab", "cd"}, {10.0f, 10.0f}},
        {"spaces kept inside a line", "ab  cd", 100.0f, {"ab  cd"}, {30.0f}},
        {"leading spaces kept", "  ab", 0.0f, {"  ab"}, {20.0f}},
        {"sprite is a word", "Get <sprite=0> 250", 40.0f, {"Get <sprite=0>", "250"}, {31.0f, 15.0f}},
        {"sprite glued to text", "x<sprite=1>y z", 20.0f, {"x<sprite=1>y", "z"}, {21.0f, 5.0f}},
        {"empty text", "", 100.0f, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TextLayout::Line> lines =
            TextLayout::BreakLines(c.text, metrics, FontWeight::Regular, 10.0f, c.width);
        // Stops the test on a wrong count, because the loop below indexes the expected lines by
        // the actual ones.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(Joined(lines[i]), c.lines[i]);
            EXPECT_FLOAT_EQ(lines[i].width, c.widths[i]);
        }
    }
    // Pieces sit side by side: "Get " then the sprite.
    const auto lines = TextLayout::BreakLines("Get <sprite=0> 250", metrics, FontWeight::Regular, 10.0f, 40.0f);
    ASSERT_EQ(lines[0].pieces.size(), 2u);
    // The space before the sprite belongs to the text piece, so the sprite starts at 4 × 5 = 20.
    EXPECT_FLOAT_EQ(lines[0].pieces[1].x, 20.0f);
    EXPECT_FLOAT_EQ(lines[0].pieces[1].width, 11.0f);
    // The bold weight measures wider and so breaks sooner.
    const auto bold = TextLayout::BreakLines("one two", metrics, FontWeight::Bold, 10.0f, 40.0f);
    ASSERT_EQ(bold.size(), 2u);
    // "one" is 3 × 6 = 18 wide. The whole text would need 42 of the 40 units, while in regular its
    // 35 would have stayed on one line.
    EXPECT_FLOAT_EQ(bold[0].width, 18.0f);
}

// A name of 32 "W"s once ran off its row: one line, cut with "…" to its cell.
TEST(TextLayoutTest, AnEllipsisCutsALineToItsRectangle) {
    const FixedMetrics metrics;  // size 10: 5 units a byte ("…" is 3 bytes, 15 units)
    TextLayout::Style style;
    style.fontSize = 10.0f;
    style.wrap = false;
    style.ellipsis = true;
    style.richText = false;
    TextLayout layout = TextLayout::Lay(std::string(32, 'W'), style, metrics, {100.0f, 20.0f});
    ASSERT_EQ(layout.lines.size(), 1u);
    // The ellipsis takes its 15 units out of the 100 first, which leaves 85 for 17 letters of 5.
    // The cut line then fills the width exactly, so one more letter would overflow.
    EXPECT_EQ(Joined(layout.lines[0]), std::string(17, 'W') + "\u2026");
    EXPECT_LE(layout.lines[0].width, 100.0f);
    // A text that fits is left whole; without the flag it overflows as before.
    EXPECT_EQ(Joined(TextLayout::Lay("Ann", style, metrics, {100.0f, 20.0f}).lines[0]), "Ann");
    style.ellipsis = false;
    EXPECT_EQ(Joined(TextLayout::Lay(std::string(32, 'W'), style, metrics, {100.0f, 20.0f}).lines[0]),
              std::string(32, 'W'));
}

TEST(TextLayoutTest, WithoutRichTextATagIsShownAsItsCharacters) {
    const FixedMetrics metrics;
    TextLayout::Style style;
    style.fontSize = 10.0f;
    style.richText = false;
    const TextLayout plain = TextLayout::Lay("<sprite=3>", style, metrics, {500.0f, 100.0f});
    ASSERT_EQ(plain.lines.size(), 1u);
    EXPECT_EQ(Joined(plain.lines[0]), "<sprite=3>");
    ASSERT_EQ(plain.lines[0].pieces.size(), 1u);
    // Joined cannot tell the two cases apart, since it would write sprite 3 back as the very same
    // characters. The negative index proves that the piece is text.
    EXPECT_LT(plain.lines[0].pieces[0].sprite, 0);
}

TEST(TextLayoutTest, AlignsLinesAndTheBlockInTheRect) {
    const FixedMetrics metrics;
    // Two lines 20 and 10 wide, each 12.5 tall, in a 100 × 100 rect.
    const struct {
        HorizontalAlignment horizontal;
        VerticalAlignment vertical;
        float lineSpacing;
        // Line centres are measured upwards from the bottom of the rect. At the top the first
        // centre is 100 − 12.5 / 2 = 93.75 and the next lies 12.5 lower, or 18.75 lower with a
        // spacing of 1.5. Aligned to the bottom, the last centre stays at 6.25 whatever the
        // spacing: the extra space goes between the lines, not under the block.
        float x0, x1, y0, y1;
    } cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top, 1.0f, 0.0f, 0.0f, 93.75f, 81.25f},
        {HorizontalAlignment::Center, VerticalAlignment::Middle, 1.0f, 40.0f, 45.0f, 56.25f, 43.75f},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom, 1.0f, 80.0f, 90.0f, 18.75f, 6.25f},
        {HorizontalAlignment::Left, VerticalAlignment::Top, 1.5f, 0.0f, 0.0f, 93.75f, 75.0f},
        {HorizontalAlignment::Center, VerticalAlignment::Bottom, 1.5f, 40.0f, 45.0f, 25.0f, 6.25f},
    };
    for (const auto& c : cases) {
        // The rows have no names, so both enum values are packed into one number for the failure
        // message.
        SCOPED_TRACE(static_cast<int>(c.horizontal) * 10 + static_cast<int>(c.vertical));
        TextLayout::Style style;
        style.fontSize = 10.0f;
        style.horizontal = c.horizontal;
        style.vertical = c.vertical;
        style.lineSpacing = c.lineSpacing;
        const TextLayout layout = TextLayout::Lay("aaaa\nbb", style, metrics, {100.0f, 100.0f});
        ASSERT_EQ(layout.lines.size(), 2u);
        EXPECT_FLOAT_EQ(layout.lines[0].x, c.x0);
        EXPECT_FLOAT_EQ(layout.lines[1].x, c.x1);
        // Lay moves the pieces along with their line, so their x counts from the rect's left edge,
        // whereas BreakLines counts from the start of the line.
        EXPECT_FLOAT_EQ(layout.lines[0].pieces[0].x, c.x0);
        EXPECT_FLOAT_EQ(layout.lines[0].centerY, c.y0);
        EXPECT_FLOAT_EQ(layout.lines[1].centerY, c.y1);
        EXPECT_TRUE(layout.fits);
    }
}

TEST(TextLayoutTest, ShrinkToFitStepsTheSizeDownAndWrapsAgain) {
    const FixedMetrics metrics;
    TextLayout::Style style;
    style.shrinkToFit = true;
    const struct {
        const char* name;
        const char* text;
        glm::vec2 area;
        float fontSize;
        float minFontSize;
        float expectedSize;
        std::size_t lines;
        // False only where the minimum of 30 ends the shrinking early: ten letters of 15 units are
        // still 150 wide in 100.
        bool fits;
    } cases[] = {
        // One word of 10 letters fits 100 wide at size 20 (48 − 14 steps of 2).
        {"too wide", "aaaaaaaaaa", {100.0f, 100.0f}, 48.0f, 16.0f, 20.0f, 1, true},
        {"stops at the minimum", "aaaaaaaaaa", {100.0f, 100.0f}, 48.0f, 30.0f, 30.0f, 1, false},
        // Two lines at 20 are 50 tall; at 18 the text fits on one line 22.5 tall.
        {"too tall", "aa aa aa aa", {100.0f, 30.0f}, 20.0f, 8.0f, 18.0f, 1, true},
        {"already fits", "aa", {100.0f, 30.0f}, 20.0f, 8.0f, 20.0f, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        style.fontSize = c.fontSize;
        style.minFontSize = c.minFontSize;
        const TextLayout layout = TextLayout::Lay(c.text, style, metrics, c.area);
        EXPECT_FLOAT_EQ(layout.fontSize, c.expectedSize);
        EXPECT_EQ(layout.lines.size(), c.lines);
        EXPECT_EQ(layout.fits, c.fits);
    }
    // Sizes from outside that would never finish shrinking: it ends, at the smallest size.
    const struct {
        float fontSize;
        float minFontSize;
        // Taking 2 from 1e30 leaves the float unchanged, infinity never gets smaller, and every
        // ordering comparison with NaN is false, so a plain countdown might not end. The huge but
        // finite size lands on the minimum; a NaN minimum and an infinite or negative size give 0.
        float expectedSize;
    } odd[] = {
        {1e30f, 16.0f, 16.0f},
        {48.0f, std::nanf(""), 0.0f},
        {std::numeric_limits<float>::infinity(), 16.0f, 0.0f},
        {-5.0f, 16.0f, 0.0f},
    };
    for (const auto& o : odd) {
        SCOPED_TRACE(o.fontSize);
        style.fontSize = o.fontSize;
        style.minFontSize = o.minFontSize;
        EXPECT_FLOAT_EQ(TextLayout::Lay("aaaaaaaaaa", style, metrics, {1.0f, 1.0f}).fontSize, o.expectedSize);
    }
    style.minFontSize = 16.0f;

    // Without shrinking the size stays and the text overflows.
    style.shrinkToFit = false;
    style.fontSize = 48.0f;
    const TextLayout overflowing = TextLayout::Lay("aaaaaaaaaa", style, metrics, {100.0f, 100.0f});
    EXPECT_FLOAT_EQ(overflowing.fontSize, 48.0f);
    EXPECT_FALSE(overflowing.fits);
    // Ten letters of 24 units are 240 wide, so the line starts at (100 − 240) / 2 = −70.
    EXPECT_FLOAT_EQ(overflowing.lines[0].x, -70.0f);  // centred: it spills over both sides
}

TEST(TextLayoutTest, UiTextLaysOutAgainOnlyWhenSomethingChanges) {
    const FixedMetrics metrics;
    // Measures exactly like the first one, yet must count as a change at the end: the kept layout
    // is tied to the metrics object, not to the numbers it returns.
    const FixedMetrics other;
    UiText text;
    text.text = "one two three";
    text.fontSize = 10.0f;
    EXPECT_EQ(text.Layout(metrics, {40.0f, 100.0f}).lines.size(), 2u);
    text.Layout(metrics, {40.0f, 100.0f});
    EXPECT_EQ(text.LayoutCount(), 1);

    const struct {
        const char* name;
        void (*change)(UiText&);
    } changes[] = {
        {"text", [](UiText& t) { t.text = "one two four"; }},
        {"size", [](UiText& t) { t.fontSize = 12.0f; }},
        {"weight", [](UiText& t) { t.weight = FontWeight::Bold; }},
        {"alignment", [](UiText& t) { t.horizontalAlignment = HorizontalAlignment::Left; }},
        {"spacing", [](UiText& t) { t.lineSpacing = 1.2f; }},
        {"shrinking", [](UiText& t) { t.shrinkToFit = true; }},
        {"no change", [](UiText&) {}},
    };
    // A running total that starts with the one layout made above. The changes pile up on the same
    // text, so each row is compared with the state the row before it left behind.
    long expected = 1;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        // The fields are assigned directly, with no call that could mark the text as changed, so
        // Layout itself has to notice the difference.
        c.change(text);
        if (std::string(c.name) != "no change") ++expected;
        text.Layout(metrics, {40.0f, 100.0f});
        // The second call has the same input and must reuse the result, so a change costs one
        // layout and not one per call.
        text.Layout(metrics, {40.0f, 100.0f});
        EXPECT_EQ(text.LayoutCount(), expected);
    }
    text.Layout(metrics, {50.0f, 100.0f});  // the rect
    EXPECT_EQ(text.LayoutCount(), expected + 1);
    text.Layout(other, {50.0f, 100.0f});  // other metrics
    EXPECT_EQ(text.LayoutCount(), expected + 2);
}

}  // namespace
}  // namespace quillmere::platform
