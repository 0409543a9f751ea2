#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(LogTest, CaptureSeesLinesOnlyWhileItExists) {
    // The optional lets reset() end this capture before the next one begins.
    std::optional<Log::Capture> capture(std::in_place);
    Log::Error("first failure");
    EXPECT_TRUE(capture->Contains("first failure"));
    EXPECT_EQ(capture->Lines(), std::vector<std::string>{"first failure"});
    capture.reset();

    Log::Capture later;
    Log::Warning("second");
    EXPECT_FALSE(later.Contains("first failure"));
    EXPECT_TRUE(later.Contains("second"));
}

// A link or an answer carrying terminal escapes or raw bytes is logged
// plainly (line breaks stay, for the log's own multi-line messages).
TEST(LogTest, ControlCharactersAndRawBytesAreEscaped) {
    Log::Capture capture;
    Log::Warning(std::string("link quillmere://\x1b]0;x\x07\x1b[2J next\nline \xff caf\xc3\xa9 \xc2\x9b"));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0], "link quillmere://\\x1b]0;x\\x07\\x1b[2J next\nline \\xff caf\xc3\xa9 \\u{9b}");
}

}  // namespace
}  // namespace quillmere
