/*
 * Runs the UI on a headless backend and checks where rects land on the screen, how the canvas
 * scales, how pointer input becomes clicks, how sprite tags are split and what cloning copies. The
 * fixture builds a frame loop, its scene and one canvas, and the tests hang elements below that
 * canvas. Input goes to the backend first and reaches the UI when the loop runs a frame, so a test
 * moves or presses the pointer, calls RunFrame and only then looks at the result. Screen
 * coordinates start at the bottom left, with y pointing up.
 */
#include <gtest/gtest.h>

#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace quillmere::platform {
namespace {

class UiTest : public ::testing::Test {
protected:
    // On the default screen one canvas unit is one pixel, so sizes set in the tests can be
    // compared directly with screen rects. Derived fixtures pass another size to test scaling.
    explicit UiTest(glm::vec2 screen = {1080.0f, 1920.0f}) : backend(1.0f / 60.0f, screen) {}
    void SetUp() override { loop.RunFrame(); }  // the screen size reaches the input

    // Leaves anchors and pivot at their defaults, which place the element's centre at the centre
    // of its parent.
    RectTransform& Element(const char* name, SceneObject& parent) {
        SceneObject& object = scene.CreateObject(name, &parent);
        return object.AddComponent<RectTransform>();
    }
    void ExpectRect(const Rect& rect, glm::vec2 min, glm::vec2 size) {
        EXPECT_NEAR(rect.min.x, min.x, 1e-3f);
        EXPECT_NEAR(rect.min.y, min.y, 1e-3f);
        EXPECT_NEAR(rect.size.x, size.x, 1e-3f);
        EXPECT_NEAR(rect.size.y, size.y, 1e-3f);
    }

    // The order of these members matters, since they are initialised from top to bottom: the loop
    // needs the backend, the scene comes from the loop, and the canvas is created in the scene.
    HeadlessBackend backend;
    FrameLoop loop{backend};
    Scene& scene = loop.GetScene();
    SceneObject& canvasObject = scene.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
};

TEST_F(UiTest, AnchorsPivotAndSizeLayOutInTheParent) {
    RectTransform& centred = Element("Centred", canvasObject);
    centred.sizeDelta = {200.0f, 100.0f};
    centred.anchoredPosition = {10.0f, 20.0f};
    // The screen's centre is (540, 960), so the left edge is 540 + 10 − 100 = 450 and the bottom
    // 960 + 20 − 50 = 930.
    ExpectRect(centred.ScreenRect(), {450.0f, 930.0f}, {200.0f, 100.0f});

    // A bar across the top, 80 narrower than the screen, hanging 60 below the top edge.
    RectTransform& bar = Element("Bar", canvasObject);
    bar.anchorMin = {0.0f, 1.0f};
    bar.anchorMax = {1.0f, 1.0f};
    bar.pivot = {0.5f, 1.0f};
    bar.anchoredPosition = {0.0f, -60.0f};
    // Where the anchors are apart, the size is added to the distance between them: 1080 − 80 =
    // 1000 wide. Vertically they coincide, so 200 is the height itself, and the bottom edge is
    // 1920 − 60 − 200 = 1660.
    bar.sizeDelta = {-80.0f, 200.0f};
    ExpectRect(bar.ScreenRect(), {40.0f, 1660.0f}, {1000.0f, 200.0f});

    // A child in the bar's bottom-right corner.
    RectTransform& corner = Element("Corner", bar.Object());
    corner.anchorMin = corner.anchorMax = {1.0f, 0.0f};
    corner.pivot = {1.0f, 0.0f};
    corner.sizeDelta = {50.0f, 40.0f};
    // The bar's right edge is at 1040, and the pivot puts the child's own right edge there: 1040 −
    // 50 = 990.
    ExpectRect(corner.ScreenRect(), {990.0f, 1660.0f}, {50.0f, 40.0f});

    RectTransform& full = Element("Full", canvasObject);
    full.Stretch();
    ExpectRect(full.ScreenRect(), {0.0f, 0.0f}, {1080.0f, 1920.0f});
    // The canvas is found through the bar, two levels up, and not only on the direct parent.
    EXPECT_EQ(corner.GetCanvas(), &canvas);
}

TEST_F(UiTest, LocalScaleScalesAroundThePivotWithTheChildren) {
    RectTransform& popup = Element("PopUp", canvasObject);
    popup.sizeDelta = {400.0f, 200.0f};
    popup.Object().localScale = glm::vec3(0.5f);
    // The pivot stays at (540, 960) while the size halves, so the left edge is 540 − 100 = 440 and
    // the bottom 960 − 50 = 910.
    ExpectRect(popup.ScreenRect(), {440.0f, 910.0f}, {200.0f, 100.0f});
    RectTransform& close = Element("Close", popup.Object());
    close.anchorMin = close.anchorMax = {1.0f, 1.0f};
    close.sizeDelta = {40.0f, 40.0f};
    // Its centre sits on the pop-up's top-right corner, which moved with the scale.
    const Rect rect = close.ScreenRect();
    EXPECT_NEAR(rect.Center().x, 640.0f, 1e-3f);
    EXPECT_NEAR(rect.Center().y, 1010.0f, 1e-3f);
    // The child has no scale of its own; its 40 units are halved by the parent's.
    EXPECT_NEAR(rect.size.x, 20.0f, 1e-3f);
}

class SmallScreenUiTest : public UiTest {
protected:
    SmallScreenUiTest() : UiTest({1080.0f, 1080.0f}) {}
};

TEST_F(SmallScreenUiTest, CanvasScalesFromTheReferenceScreen) {
    // Half by width (1) and half by height (0.5625): the geometric mean.
    EXPECT_NEAR(canvas.ScaleFactor(), 0.75f, 1e-5f);
    // At 0 only the width ratio counts and at 1 only the height ratio, 1080 / 1920 = 0.5625. The
    // untouched setting above gave the square root of 1 × 0.5625, which is 0.75.
    canvas.matchWidthOrHeight = 0.0f;
    EXPECT_NEAR(canvas.ScaleFactor(), 1.0f, 1e-5f);
    canvas.matchWidthOrHeight = 1.0f;
    EXPECT_NEAR(canvas.ScaleFactor(), 0.5625f, 1e-5f);
    RectTransform& full = Element("Full", canvasObject);
    full.Stretch();
    // The scale is still 0.5625 here, yet a stretched element covers the screen exactly: the
    // canvas is measured in scaled units, 1080 / 0.5625 = 1920 on each side.
    ExpectRect(full.ScreenRect(), {0.0f, 0.0f}, {1080.0f, 1080.0f});
}

TEST_F(UiTest, ButtonsClickOnPressAndReleaseOverThemselves) {
    RectTransform& rect = Element("Play", canvasObject);
    rect.sizeDelta = {300.0f, 120.0f};
    rect.Object().AddComponent<UiImage>();
    Button& button = rect.Object().AddComponent<Button>();
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    // The button covers 390 to 690 across and 900 to 1020 up, so this is its centre.
    const glm::vec2 inside(540.0f, 960.0f);
    const glm::vec2 outside(100.0f, 100.0f);

    const struct {
        const char* name;
        glm::vec2 press;
        glm::vec2 release;
        bool interactable;
        int clicks;
    } cases[] = {
        {"press and release inside", inside, inside, true, 1},
        {"released outside", inside, outside, true, 0},
        {"pressed outside", outside, inside, true, 0},
        {"not interactable", inside, inside, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one button and one counter, so each starts from zero. The order is useful
        // too: if the button still held the press of "released outside", the next row would count
        // a click.
        clicks = 0;
        button.interactable = c.interactable;
        backend.PressPointer(c.press);
        // Press and release go into separate frames, so the UI sees the pointer held down before
        // it is let go.
        loop.RunFrame();
        backend.MovePointer(c.release);
        backend.ReleasePointer(c.release);
        loop.RunFrame();
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(UiTest, PointerOverControlSeesOnlyActiveTargets) {
    RectTransform& panel = Element("Panel", canvasObject);
    panel.sizeDelta = {400.0f, 400.0f};
    UiImage& image = panel.Object().AddComponent<UiImage>();
    RectTransform& label = Element("Label", canvasObject);
    label.anchoredPosition = {0.0f, 600.0f};
    label.sizeDelta = {400.0f, 100.0f};
    label.Object().AddComponent<UiText>().text = "Hello";

    // Hands over the position, lets a frame carry it into the input and only then asks.
    auto over = [&](glm::vec2 at) {
        backend.MovePointer(at);
        loop.RunFrame();
        return Canvas::IsPointerOverControl(scene);
    };
    EXPECT_TRUE(over({540.0f, 960.0f}));
    EXPECT_FALSE(over({540.0f, 1560.0f}));  // text does not take the pointer by default
    EXPECT_FALSE(over({10.0f, 10.0f}));
    // From here on one thing is switched off at a time and put back before the next, so each false
    // answer has a single cause. The panel stays active here and only stops taking the pointer.
    image.raycastTarget = false;
    EXPECT_FALSE(over({540.0f, 960.0f}));
    image.raycastTarget = true;
    panel.Object().SetActive(false);
    EXPECT_FALSE(over({540.0f, 960.0f}));
    panel.Object().SetActive(true);
    // The panel itself is active again; its inactive ancestor is enough to take it out.
    canvasObject.SetActive(false);
    EXPECT_FALSE(over({540.0f, 960.0f}));
}

TEST(UiTextTest, SpriteTagsSplitTheText) {
    const struct {
        const char* text;
        // The text and sprite index of each run: text has the index −1, and a sprite has an empty
        // text.
        std::vector<std::pair<std::string, int>> runs;
    } cases[] = {
        {"plain", {{"plain", -1}}},
        {"<sprite=5>", {{"", 5}}},
        {"Get <sprite=0> 250", {{"Get ", -1}, {"", 0}, {" 250", -1}}},
        {"<sprite=1><sprite=12>!", {{"", 1}, {"", 12}, {"!", -1}}},
        {"<sprite=x> <sprite=3", {{"<sprite=x> <sprite=3", -1}}},  // malformed tags stay text
        {"<sprite=>", {{"<sprite=>", -1}}},
    };
    for (const auto& c : cases) {
        const std::vector<UiText::Run> runs = UiText::Runs(c.text);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first) << c.text;
            EXPECT_EQ(runs[i].sprite, c.runs[i].second) << c.text;
        }
    }
}

// A component that cannot be copied (it does not override CloneInto).
class Behaviour final : public Component {};

TEST_F(UiTest, ACloneCopiesTheTreeAndEveryCopyableComponentWithAllItsSettings) {
    RectTransform& panel = Element("Panel", canvasObject);
    panel.anchorMin = {0.1f, 0.2f};
    panel.pivot = {0.0f, 1.0f};
    panel.anchoredPosition = {12.0f, -34.0f};
    panel.sizeDelta = {300.0f, 80.0f};
    panel.Object().localScale = glm::vec3(1.5f);
    UiImage& image = panel.Object().AddComponent<UiImage>();
    image.color = {0.2f, 0.4f, 0.6f, 0.8f};
    image.type = UiImage::Type::Sliced;
    image.raycastTarget = false;
    image.SetEnabled(false);
    panel.Object().AddComponent<Behaviour>();
    RectTransform& label = Element("Label", panel.Object());
    UiText& text = label.Object().AddComponent<UiText>();
    text.text = "Level 7";
    text.fontSize = 30.0f;
    text.richText = false;  // a setting nobody copied by hand
    text.shrinkToFit = true;
    Element("Hidden", panel.Object()).Object().SetActive(false);

    // The copy gets the same parent as the original, so their screen rects can be compared
    // directly below.
    SceneObject& copy = scene.Clone(panel.Object(), &canvasObject);
    ASSERT_NE(&copy, &panel.Object());
    EXPECT_EQ(copy.Name(), "Panel");
    EXPECT_EQ(copy.Parent(), &canvasObject);
    EXPECT_EQ(copy.localScale, glm::vec3(1.5f));
    const auto* rect = copy.GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchorMin, panel.anchorMin);
    EXPECT_EQ(rect->pivot, panel.pivot);
    ExpectRect(rect->ScreenRect(), panel.ScreenRect().min, panel.ScreenRect().size);
    const auto* copiedImage = copy.GetComponent<UiImage>();
    ASSERT_NE(copiedImage, nullptr);
    EXPECT_EQ(copiedImage->color, image.color);
    EXPECT_EQ(copiedImage->type, UiImage::Type::Sliced);
    EXPECT_FALSE(copiedImage->raycastTarget);
    EXPECT_FALSE(copiedImage->Enabled());
    EXPECT_EQ(copy.GetComponent<Behaviour>(), nullptr);  // left out

    ASSERT_EQ(copy.Children().size(), 2u);
    // Looks the child up before using it, so a missing label fails the assertion below instead of
    // crashing the test.
    const auto* copiedText = copy.Find("Label") != nullptr ? copy.Find("Label")->GetComponent<UiText>() : nullptr;
    ASSERT_NE(copiedText, nullptr);
    EXPECT_EQ(copiedText->text, "Level 7");
    EXPECT_EQ(copiedText->fontSize, 30.0f);
    EXPECT_FALSE(copiedText->richText);
    EXPECT_TRUE(copiedText->shrinkToFit);
    // Inactive children are copied too and stay inactive.
    EXPECT_FALSE(copy.Find("Hidden")->ActiveSelf());

    // The copy is its own: changing it leaves the original alone.
    copy.Find("Label")->GetComponent<UiText>()->text = "changed";
    EXPECT_EQ(text.text, "Level 7");
    // The copy was added beside the panel, not inside it.
    EXPECT_EQ(panel.Object().Children().size(), 2u);
}

}  // namespace
}  // namespace quillmere::platform
