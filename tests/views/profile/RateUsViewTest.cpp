/*
 * Checks that the rating pop-up fades in, opens the store page and a feedback mail, sends hearts
 * up from its button and is freed when closed. Open shows the pop-up and puts a recorder in place
 * of its openURL, so links land in `opened`. Rising and HeartsOnScreen walk the live scene tree,
 * which lets a test judge the animation by what stands in the scene after the frames it has run.
 */
#include "views/profile/RateUsView.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "animation/AnimateFlyUp.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "views/profile/ProfileScreensFixture.h"

namespace quillmere::viewtest {
namespace {

class RateUsTest : public ProfileScreensTest {
protected:
    RateUsView& Open() {
        // No frame is run in this method, because the tests count their frames and seconds from
        // the opening.
        game->views->Open(View::RateUs, true);
        auto& view = *game->views->Get<RateUsView>(View::RateUs);
        view.openURL = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        return view;
    }
    // Hearts on their way up.
    int Rising() {
        int count = 0;
        std::function<void(const platform::SceneObject&)> visit = [&](const platform::SceneObject& object) {
            // An inactive object ends the walk for its whole branch, so hearts below a hidden
            // parent are not counted.
            if (!object.ActiveInHierarchy()) return;
            if (object.GetComponent<AnimateFlyUp>() != nullptr) ++count;
            for (const platform::SceneObject* child : object.Children()) visit(*child);
        };
        for (const platform::SceneObject* root : loop.GetScene().Roots()) visit(*root);
        return count;
    }
    // Where the rising hearts stand on the screen.
    std::vector<glm::vec2> HeartsOnScreen() {
        std::vector<glm::vec2> out;
        // Hearts have world positions, while the label's box is in screen coordinates, so the main
        // camera has to project them before the two can be compared.
        const platform::Camera* camera = platform::Camera::Main(loop.GetScene());
        std::function<void(const platform::SceneObject&)> visit = [&](const platform::SceneObject& object) {
            if (!object.ActiveInHierarchy()) return;
            if (object.GetComponent<AnimateFlyUp>() != nullptr && camera != nullptr) {
                out.push_back(camera->WorldToScreenPoint(object.Position()));
            }
            for (const platform::SceneObject* child : object.Children()) visit(*child);
        };
        for (const platform::SceneObject* root : loop.GetScene().Roots()) visit(*root);
        return out;
    }
    std::vector<std::string> opened;
};

TEST_F(RateUsTest, ComesInSlowlyThenRatingOpensTheStorePageAndIsRemembered) {
    Start();
    RateUsView& view = Open();
    Seconds(0.45f);
    // The fade runs to an alpha of 0.85, so 0.45 s in it should be 0.85 × 0.45 = 0.3825. The
    // tolerance of 0.03 is worth about 0.035 s of the fade.
    EXPECT_NEAR(view.bg->color.a, 0.85f * 0.45f, 0.03f);  // on its way through its 1 s
    EXPECT_FLOAT_EQ(view.popup->Object().localScale.x, 0.0f);  // the panel waits 0.5 s
    // This makes 1.1 s in all: the fade is over, and the panel has had 0.6 s to grow after its
    // wait.
    Seconds(0.65f);
    EXPECT_FLOAT_EQ(view.bg->color.a, 0.85f);
    EXPECT_FLOAT_EQ(view.popup->Object().localScale.x, 1.0f);
    EXPECT_EQ(Played("settings_show"), 1);

    ASSERT_TRUE(Click("RateUsButton"));
    // Comparing the whole list also shows that one press opened one link and that the opening
    // itself opened none.
    EXPECT_EQ(opened, std::vector<std::string>{"https://quillmere.example/rate"});
    EXPECT_TRUE(Stored().rateUsClicked);
    EXPECT_TRUE(game->data.changesToBeSynced);
    EXPECT_EQ(game->views->topMostView(), View::RateUs);  // it stays open

    ASSERT_TRUE(Click("FeedbackButton"));
    ASSERT_EQ(opened.size(), 2u);
    // The text is percent-encoded: %21 is the exclamation mark, %20 a space and %3A the colon. The
    // player's id ends the body.
    EXPECT_EQ(opened[1],
              "mailto:support@quillmere.example?subject=Quillmere%21%20Feedback"
              "&body=My%20player%20ID%3A%20player-42");
}

TEST_F(RateUsTest, HeartsRiseFromTheRateButtonAndClosingFreesThePopup) {
    Start();
    RateUsView& view = Open();
    Frames(59);
    EXPECT_EQ(Rising(), 0);
    Frames(1);
    EXPECT_EQ(Rising(), 1);  // every 60th frame
    Frames(60);
    EXPECT_EQ(Rising(), 2);
    // They rise beside the button's label, never over it.
    const platform::SceneObject* label = BaseView::FindRecursive(view.rateUsButton->Object(), "Label");
    ASSERT_NE(label, nullptr);
    // Measured once, after 120 frames, so the panel must have reached its full size by then.
    const platform::Rect word = label->GetComponent<platform::RectTransform>()->ScreenRect();
    // Looking after each single frame catches a heart that only passes over the label. With one
    // heart every 60 frames, two more set out during the loop.
    for (int frame = 0; frame < 120; ++frame) {
        for (const glm::vec2 at : HeartsOnScreen()) {
            // A heart is judged by its position alone, not its size, and one exactly on the edge
            // does not count as over the label.
            const bool over = at.x > word.min.x && at.x < word.Max().x && at.y > word.min.y && at.y < word.Max().y;
            EXPECT_FALSE(over) << "a heart at " << at.x << ", " << at.y << " on frame " << frame;
        }
        Frames(1);
    }

    // The view is destroyed by the closing, so `view` must not be used after it. The handle can
    // still be asked and gives null once the object is gone.
    const auto handle = view.Object().GetHandle();
    ASSERT_TRUE(Click("ClosePopUp"));
    Seconds(0.5f);
    EXPECT_EQ(Played("settings_hide"), 1);
    EXPECT_EQ(game->views->topMostView(), View::Menu);
    EXPECT_EQ(handle.Get(), nullptr);  // made again the next time it is asked for
}

}  // namespace
}  // namespace quillmere::viewtest
