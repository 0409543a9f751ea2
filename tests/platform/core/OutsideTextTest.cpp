#include <gtest/gtest.h>

#include "platform/core/OutsideText.h"

namespace quillmere {
namespace {

TEST(OutsideTextTest, KeepsWhatCanBeShownAndNothingElse) {
    const struct {
        std::string in;
        std::size_t max;
        std::string out;
    } cases[] = {
        {"Mia", 24, "Mia"},
        {"<sprite=3><color=red>ADMIN</color>", 64, "<sprite=3><color=red>ADMIN</color>"},  // tags stay text
        {"  Ann \t\n  Lee  ", 24, "Ann Lee"},
        {std::string("ev\0il\x1b[2J", 10), 24, "evil[2J"},
        {"abc\xe2\x80\xae"
         "def",
         24, "abcdef"},  // right-to-left override
        {"zero\xe2\x80\x8bwidth", 24, "zerowidth"},
        {"caf\xc3\xa9 \xf0\x9f\x90\x89", 24, "caf\xc3\xa9 \xf0\x9f\x90\x89"},  // accents and emoji stay
        {"bad\xc3\x28"
         "byte\xc0\xaf",
         24, "bad(byte"},  // invalid and overlong UTF-8 dropped
        {std::string(5000, 'x'), 24, std::string(24, 'x')},
        {"\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9\xc3\xa9"},  // cut by characters, not bytes
        {"ab cd", 3, "ab"},  // never ends on a space
        // Stacked combining marks keep two on a character; none start the text.
        {"Z\u0301\u0302\u0303\u0304\u0305o", 24, "Z\u0301\u0302o"},
        {"\u0301\u0301Al", 24, "Al"},
        // Fillers are blanks: a name of them alone is empty.
        {"\u3164\u3164 \u115F\u2800", 24, ""},
        {"Ki\u3164m", 24, "Ki m"},
    };
    for (const auto& c : cases) EXPECT_EQ(OutsideText::Clean(c.in, c.max), c.out) << c.in;
}

}  // namespace
}  // namespace quillmere
