/*
 * Checks how the keyboard's focus travels over a panel's buttons and how its outline is drawn. The
 * tests place buttons on a panel that fills a headless screen, then ask FocusRing for their order
 * or move the focus directly, without key events. Moving changes the focused button at once, while
 * the outline's place and the dropping of a button that can no longer be pressed are checked after
 * the loop has run a frame.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/RectTransform.h"

namespace quillmere::platform {
namespace {

// A pop-up's buttons on the 1080 × 1920 reference screen (one canvas unit a pixel).
class FocusRingTest : public ::testing::Test {
protected:
    // Anchored to the panel's bottom-left corner, so centre is a screen point and can be pressed
    // as it stands.
    Button& Add(const char* name, glm::vec2 centre, glm::vec2 size = {300.0f, 120.0f}) {
        SceneObject& object = scene.CreateObject(name, &panel);
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = glm::vec2(0.0f);
        rect.anchoredPosition = centre;
        rect.sizeDelta = size;
        return object.AddComponent<Button>();
    }
    static std::vector<std::string> Names(const std::vector<Button*>& buttons) {
        std::vector<std::string> names;
        for (const Button* b : buttons) names.push_back(std::string(b->Object().Name()));
        return names;
    }

    // The order of these members matters, since they are initialised from top to bottom: the loop
    // needs the backend, the scene comes from the loop, and the canvas and the panel are made in
    // that scene.
    HeadlessBackend backend;
    FrameLoop loop{backend};
    Scene& scene = loop.GetScene();
    SceneObject& canvas = [this]() -> SceneObject& {
        SceneObject& object = scene.CreateObject("Canvas");
        object.AddComponent<Canvas>();
        return object;
    }();
    SceneObject& panel = [this]() -> SceneObject& {
        SceneObject& object = scene.CreateObject("Panel", &canvas);
        object.AddComponent<RectTransform>().Stretch();
        return object;
    }();
};

TEST_F(FocusRingTest, ButtonsGoInReadingOrderAndOnlyThoseThatTakePresses) {
    // Added out of order; rows are told apart by height, a row read from the left.
    Add("Play", {700.0f, 400.0f});
    Add("Close", {300.0f, 420.0f});  // a little higher, the same row
    Add("Settings", {900.0f, 1700.0f}, {120.0f, 120.0f});
    Add("Shop", {200.0f, 1000.0f});
    Add("Greyed", {500.0f, 1000.0f}).interactable = false;
    Add("Hidden", {800.0f, 1000.0f}).Object().SetActive(false);
    // Highest first: Settings at 1700, Shop at 1000, then the row near 400. Close and Play are 20
    // apart in height, far less than a button's 120, so they share a row and x decides, 300 before
    // 700.
    EXPECT_EQ(Names(FocusRing::Order(panel)), (std::vector<std::string>{"Settings", "Shop", "Close", "Play"}));
}

TEST_F(FocusRingTest, TabAndShiftTabGoRoundAndTheOutlineFollowsTheButton) {
    Button& close = Add("Close", {300.0f, 400.0f});
    Button& play = Add("Play", {700.0f, 400.0f});
    FocusRing& ring = FocusRing::Of(scene);
    EXPECT_EQ(&FocusRing::Of(scene), &ring) << "one ring a scene";
    EXPECT_EQ(ring.Focused(), nullptr);
    EXPECT_EQ(ring.Move(panel, false), &close) << "from none, the first";
    EXPECT_EQ(ring.Move(panel, false), &play);
    EXPECT_EQ(ring.Move(panel, false), &close) << "round again";
    EXPECT_EQ(ring.Move(panel, true), &play) << "backwards, round the other way";
    ring.Clear();
    EXPECT_EQ(ring.Move(panel, true), &play) << "from none backwards, the last";

    loop.RunFrame();
    const SceneObject* outline = ring.Object().FindRecursive("Outline");
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->ActiveInHierarchy());
    const Rect around = outline->GetComponent<RectTransform>()->ScreenRect();
    const Rect button = play.Object().GetComponent<RectTransform>()->ScreenRect();
    // The outline leaves a margin and then its own width on each side, so it starts one gap before
    // the button and is two gaps larger.
    const float gap = FocusRing::MARGIN + FocusRing::WIDTH;
    EXPECT_FLOAT_EQ(around.min.x, button.min.x - gap);
    EXPECT_FLOAT_EQ(around.min.y, button.min.y - gap);
    EXPECT_FLOAT_EQ(around.size.x, button.size.x + 2.0f * gap);
    EXPECT_FLOAT_EQ(around.size.y, button.size.y + 2.0f * gap);
    // The button moves (a pop-up sliding in): the ring goes with it.
    play.Object().GetComponent<RectTransform>()->anchoredPosition.y += 200.0f;
    // The outline is placed during a frame, so the move shows only after this. button was copied
    // before the move, hence the 200 added below.
    loop.RunFrame();
    EXPECT_FLOAT_EQ(outline->GetComponent<RectTransform>()->ScreenRect().min.y, button.min.y + 200.0f - gap);
}

TEST_F(FocusRingTest, TheFocusGoesWithItsButtonAndNeverTakesThePointer) {
    Button& play = Add("Play", {540.0f, 400.0f});
    FocusRing& ring = FocusRing::Of(scene);
    ring.Focus(&play);
    loop.RunFrame();
    // The outline lies over the button, yet a click there is the button's.
    int clicks = 0;
    play.AddListener([&clicks] { ++clicks; });
    // Press and release go into separate frames, with the outline in place during both.
    backend.PressPointer({540.0f, 400.0f});
    loop.RunFrame();
    backend.ReleasePointer({540.0f, 400.0f});
    loop.RunFrame();
    EXPECT_EQ(clicks, 1);

    // A button that stops taking presses loses the focus within a frame, and the outline is
    // switched off with it.
    play.interactable = false;
    loop.RunFrame();
    EXPECT_EQ(ring.Focused(), nullptr);
    EXPECT_FALSE(ring.Object().FindRecursive("Outline")->ActiveInHierarchy());
    play.interactable = true;
    ring.Focus(&play);
    // play refers to a destroyed object from here on and must not be used again; the ring has to
    // let go of it too.
    scene.Destroy(play.Object());
    loop.RunFrame();
    EXPECT_EQ(ring.Focused(), nullptr);
    EXPECT_EQ(ring.Move(panel, false), nullptr) << "no buttons, no focus";
}

}  // namespace
}  // namespace quillmere::platform
