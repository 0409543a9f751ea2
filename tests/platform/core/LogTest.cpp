/*
 * Checks that a Log::Capture holds the lines logged during its own life and none from before it.
 */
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

}  // namespace
}  // namespace quillmere
