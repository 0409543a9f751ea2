/*
 * Tests that display settings survive being stored, that damaged ones fall back to values a player
 * can use, and that each save folder gets a link socket of its own. DisplaySettings goes into a
 * SettingsStore with Save and comes back with Load; FromJson is given raw text to show how bad
 * values are treated.
 */
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/app/DeepLinkChannel.h"
#include "platform/app/DisplaySettings.h"
#include "platform/core/SettingsStore.h"

namespace quillmere::platform {
namespace {

TEST(DisplaySettingsTest, TheWindowAndTheWishesForLessMotionAndLargerTextSurviveARestart) {
    const auto folder = std::filesystem::temp_directory_path() / ("quillmere-display-" + std::to_string(getpid()));
    // Leftovers of an earlier run under the same process id would spoil the check for defaults.
    std::filesystem::remove_all(folder);
    {
        // The block ends this store before a second one opens the folder, so what is read later
        // comes from disk and not from memory.
        SettingsStore store(folder);
        EXPECT_EQ(DisplaySettings::Load(store).windowWidth, 540) << "nothing stored: the defaults";
        DisplaySettings settings;
        settings.windowWidth = 700;
        settings.windowHeight = 1000;
        settings.windowX = -1200;  // on a monitor left of the main one
        settings.windowY = 40;
        settings.fullscreen = true;
        settings.reducedMotion = true;
        settings.textSize = 150;
        ASSERT_TRUE(settings.Save(store));
    }
    SettingsStore again(folder);
    const DisplaySettings read = DisplaySettings::Load(again);
    EXPECT_EQ(read.windowWidth, 700);
    EXPECT_EQ(read.windowHeight, 1000);
    EXPECT_EQ(read.windowX, -1200);
    EXPECT_EQ(read.windowY, 40);
    EXPECT_TRUE(read.fullscreen);
    EXPECT_TRUE(read.reducedMotion);
    EXPECT_EQ(read.textSize, 150);
    std::filesystem::remove_all(folder);
}

// A size out of range resets width and height together: 0 by 800 gives 540 by 960. A value of the
// wrong type costs just its own field: "wide" by 700 gives 540 by 700. A text size of 150 is kept,
// while 0, 175 and 200 become 100.
TEST(DisplaySettingsTest, ADamagedRecordNeverOpensAWindowNobodyCanSee) {
    const struct {
        const char* text;
        int width;
        int height;
        bool placed;
        bool reducedMotion;
        int textSize;
    } cases[] = {
        {"not json", 540, 960, false, false, 100},
        {R"({"windowWidth": 0, "windowHeight": 800, "reducedMotion": true, "textSize": 200})", 540, 960, false, true,
         200},
        {R"({"windowWidth": 900000, "windowHeight": 800, "textSize": 175})", 540, 960, false, false, 100},
        {R"({"windowWidth": "wide", "windowHeight": 700, "windowX": 5, "windowY": 6, "textSize": "big"})", 540, 700,
         true, false, 100},
        {R"({"windowX": 99999999, "windowY": 6, "textSize": 0})", 540, 960, false, false, 100},
        {R"({"windowWidth": 400, "windowHeight": 720, "extra": [1], "textSize": 150})", 400, 720, false, false, 150},
    };
    for (const auto& c : cases) {
        const DisplaySettings read = DisplaySettings::FromJson(c.text);
        EXPECT_EQ(read.windowWidth, c.width) << c.text;
        EXPECT_EQ(read.windowHeight, c.height) << c.text;
        // A position counts when both coordinates are there; the far too large windowX therefore
        // leaves the window unplaced although windowY is good.
        EXPECT_EQ(read.windowX.has_value() && read.windowY.has_value(), c.placed) << c.text;
        EXPECT_EQ(read.reducedMotion, c.reducedMotion) << c.text;
        EXPECT_EQ(read.textSize, c.textSize) << c.text;
    }
}

// PathFor takes the folder in use and then the default folder. When they are equal the result is
// DefaultPath; otherwise it depends on the folder in use alone, so "/tmp/try" gives one path
// whatever the default is.
TEST(DeepLinkChannelTest, EachSavedGameHasItsOwnRunningGame) {
    const std::string own =
        DeepLinkChannel::PathFor("/home/p/.local/share/quillmere", "/home/p/.local/share/quillmere");
    const std::string other = DeepLinkChannel::PathFor("/tmp/try", "/home/p/.local/share/quillmere");
    EXPECT_EQ(own, DeepLinkChannel::DefaultPath());
    EXPECT_NE(other, own);
    EXPECT_EQ(other, DeepLinkChannel::PathFor("/tmp/try", "/elsewhere")) << "the same folder, the same socket";
    EXPECT_NE(other, DeepLinkChannel::PathFor("/tmp/try2", "/home/p/.local/share/quillmere"));
}

}  // namespace
}  // namespace quillmere::platform
