/*
 * Checks the count badge's geometry and look in a headless scene. The fixture gives a test its own
 * backend, frame loop and canvas; the test builds a badge through Badge::Create and reads back the
 * rectangles, sprite pieces and text of the finished objects. One test ties the shape to the
 * text's length, the other covers colours and resizing after a text change.
 */
#include <gtest/gtest.h>

#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "views/widgets/Badge.h"
#include "resources/UiSprites.h"

namespace quillmere {
namespace {

using platform::RectTransform;

class BadgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.RunFrame();  // a 1080 × 1920 screen: one pixel per canvas unit
        canvasObject.AddComponent<platform::Canvas>();
    }
    // Members are built in this order and lean on those above: the loop takes the backend, the
    // scene comes from the loop, the canvas object from the scene.
    platform::HeadlessBackend backend;
    platform::FrameLoop loop{backend};
    platform::Scene& scene = loop.GetScene();
    platform::SceneObject& canvasObject = scene.CreateObject("Canvas");
};

TEST_F(BadgeTest, IsACircleForOneOrTwoCharactersAndAPillBeyond) {
    // Beyond two characters each further one adds 36 units: "1250" has two more, so 100 + 2 × 36 =
    // 172. Counting bytes instead would make the last row 136.
    const struct {
        const char* text;
        float width;  // at 100 units tall
    } cases[] = {
        {"", 100.0f},     {"3", 100.0f},   {"12", 100.0f}, {"150", 136.0f},
        {"1250", 172.0f}, {"99+", 136.0f}, {"×9", 100.0f},  // two characters, three bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(Badge::Width(c.text, 100.0f), c.width);
        RectTransform& badge = Badge::Create(scene, canvasObject, "HammerCount", c.text, Badge::COLOR, 100.0f);
        EXPECT_EQ(badge.ScreenRect().size, glm::vec2(c.width, 100.0f));
        // The coloured fill keeps fully round ends: its corners are half its height.
        const auto* fill = badge.Object().Find("Fill")->GetComponent<platform::UiImage>();
        const platform::Rect fillRect = fill->Object().GetComponent<RectTransform>()->ScreenRect();
        EXPECT_FLOAT_EQ(fillRect.size.y, 84.0f);  // inside a white rim of 8
        const auto pieces = fill->Pieces(fillRect, 1.0f);
        ASSERT_FALSE(pieces.empty());
        // The first piece is a corner: the fill is 100 - 2 × 8 = 84 tall, so a corner takes 42
        // each way.
        EXPECT_FLOAT_EQ(pieces.front().rect.size.x, 42.0f);
        EXPECT_FLOAT_EQ(pieces.front().rect.size.y, 42.0f);
        scene.Destroy(badge.Object());
    }
}

TEST_F(BadgeTest, ShowsBoldWhiteTextOnItsColourAndRefitsWhenTheTextChanges) {
    const glm::vec4 blue{0.2f, 0.5f, 1.0f, 1.0f};
    RectTransform& badge = Badge::Create(scene, canvasObject, "ZapCount", "7", blue, 80.0f);
    const auto* count = badge.Object().Find("Count")->GetComponent<platform::UiText>();
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text, "7");
    EXPECT_EQ(count->weight, platform::FontWeight::Bold);
    EXPECT_EQ(count->color, glm::vec4(1.0f));
    EXPECT_EQ(badge.Object().Find("Fill")->GetComponent<platform::UiImage>()->color, blue);
    EXPECT_EQ(badge.Object().GetComponent<platform::UiImage>()->sprite, UiSprites::Disc());
    EXPECT_FALSE(badge.Object().GetComponent<platform::UiImage>()->raycastTarget);

    const struct {
        const char* text;
        float width;
    } steps[] = {{"125", Badge::Width("125", 80.0f)}, {"5", 80.0f}, {"10000", Badge::Width("10000", 80.0f)}};
    // The steps go wide, round, wide, so a SetText that left the old width in place fails at each
    // of them.
    float last = 80.0f;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        Badge::SetText(badge, s.text);
        // The pointer was fetched before the loop, so the text has to change in the same UiText.
        EXPECT_EQ(count->text, s.text);
        EXPECT_FLOAT_EQ(badge.ScreenRect().size.x, s.width);
        EXPECT_FLOAT_EQ(badge.ScreenRect().size.y, 80.0f);
        EXPECT_NE(badge.ScreenRect().size.x, last);
        last = badge.ScreenRect().size.x;
    }
}

}  // namespace
}  // namespace quillmere
