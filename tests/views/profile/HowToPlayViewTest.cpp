/*
 * Follows the help page from the settings through its scrolling by taps to a second opening.
 * Positions are read in the middle and at the end of each slide, so the waits depend on a slide
 * ending within 0.3 s.
 */
#include "views/profile/HowToPlayView.h"

#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "views/profile/ProfileScreensFixture.h"

namespace quillmere::viewtest {
namespace {

TEST_F(ProfileScreensTest, HowToPlayTurnsItsPageByATapUpToItsEndAndOpensAtTheTop) {
    Start();
    game->views->Open(View::Settings, false);
    ASSERT_TRUE(Click("HowToPlayButton"));
    ASSERT_EQ(game->views->topMostView(), View::HowToPlay);
    auto& view = *game->views->Get<HowToPlayView>(View::HowToPlay);
    ASSERT_NE(view.popup, nullptr);
    EXPECT_EQ(view.popup->Object().Name(), "PopUp");
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(view.popup->Object().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(view.bg->color.a, 0.6f);
    const float range = view.ScrollRange();
    // With less than two steps of range the first tap could be cut short by the page's end, and
    // the exact check on TAP_SCROLL would fail.
    ASSERT_GT(range, 2.0f * HowToPlayView::TAP_SCROLL);  // a page taller than its window

    ASSERT_TRUE(Click("Content"));
    Seconds(0.1f);
    const float midway = view.content->anchoredPosition.y;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, HowToPlayView::TAP_SCROLL);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(view.content->anchoredPosition.y, HowToPlayView::TAP_SCROLL);
    // Each tap waits until its slide is over. The result of Click is left unchecked, since only
    // the final position matters.
    for (int tap = 0; tap < 20; ++tap) {
        Click("Content");
        Seconds(0.3f);
    }
    EXPECT_FLOAT_EQ(view.content->anchoredPosition.y, range);  // no further than the end

    ASSERT_TRUE(Click("ClosePopUp"));
    Seconds(0.4f);
    EXPECT_EQ(game->views->topMostView(), View::Settings);
    // No time passes before the check, so the page must be back at the top on opening, not slide
    // there.
    game->views->Open(View::HowToPlay, true);
    EXPECT_FLOAT_EQ(view.content->anchoredPosition.y, 0.0f);
}

}  // namespace
}  // namespace quillmere::viewtest
