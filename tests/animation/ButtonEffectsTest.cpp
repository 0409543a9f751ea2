/*
 * Checks how ButtonDownOnClick sinks, repeats and hops, and how ButtonGlow sweeps, on a button in
 * a canvas. Press and Release hand a pointer event to the backend and run one frame, in which the
 * button takes it; the tests then read positions from the rect and clicks from the frames the
 * listener logged. Tests that use the pointer add the effect, set its options and run at least one
 * frame before the first press.
 */
#include <cmath>
#include <vector>

#include "EffectFixture.h"
#include "animation/ButtonDownOnClick.h"
#include "animation/ButtonGlow.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace quillmere {
namespace {

using platform::RectTransform;
using platform::SceneObject;

// A 1080 × 1920 screen and canvas (one pixel per canvas unit) with a button
// 200 × 100 at (100, 300) from the centre: its middle is pixel (640, 1260).
// Frames of 1/64 s.
class ButtonEffectsTest : public EffectFixture {
protected:
    ButtonEffectsTest() : EffectFixture(1.0f / 64.0f) {
        canvas.AddComponent<platform::Canvas>();
        scene.CreateObject("Before", &canvas).AddComponent<RectTransform>();
        // The member initialisers made the button before this body ran, so it has to be moved
        // behind Before; After then follows. That puts the button at sibling index 1, which the
        // wrapping test relies on.
        buttonObject.SetAsLastSibling();
        rect.sizeDelta = {200.0f, 100.0f};
        rect.anchoredPosition = {100.0f, 300.0f};
        buttonObject.AddComponent<platform::UiImage>();
        buttonObject.AddComponent<platform::Button>().AddListener([this] { clicks.push_back(FrameCount()); });
        scene.CreateObject("After", &canvas).AddComponent<RectTransform>();
    }

    void Press(glm::vec2 at = MIDDLE) {
        backend.PressPointer(at);
        Frames(1);
    }
    void Release(glm::vec2 at = MIDDLE) {
        backend.ReleasePointer(at);
        Frames(1);
    }

    static constexpr glm::vec2 MIDDLE{640.0f, 1260.0f};

    // These use the base's scene and are initialised in this order, each object needing the one
    // before it as parent or owner.
    SceneObject& canvas = scene.CreateObject("Canvas");
    SceneObject& buttonObject = scene.CreateObject("Play", &canvas);
    RectTransform& rect = buttonObject.AddComponent<RectTransform>();
    std::vector<std::int64_t> clicks;  // frames on which the button clicked
};

TEST_F(ButtonEffectsTest, SinksWhileHeldAndComesBackWhenLetGoOrLeft) {
    ButtonDownOnClick& sink = buttonObject.AddComponent<ButtonDownOnClick>();
    Frames(1);
    Press();
    EXPECT_TRUE(sink.isPressed);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(100.0f, 295.0f));
    Release();
    EXPECT_FALSE(sink.isPressed);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(100.0f, 300.0f));
    EXPECT_EQ(clicks.size(), 1u);

    Press();
    // Leaving lifts the button but does not end the press: coming back over it sinks it again
    // without a new press.
    backend.MovePointer({10.0f, 10.0f});  // off the button, still down
    Frames(1);
    EXPECT_FALSE(sink.isPressed);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(100.0f, 300.0f));
    backend.MovePointer(MIDDLE);  // back over it
    Frames(1);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(100.0f, 295.0f));
    Release({10.0f, 10.0f});
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(100.0f, 300.0f));
    EXPECT_EQ(clicks.size(), 1u);  // let go elsewhere: no click
}

TEST_F(ButtonEffectsTest, HeldWithAutoRepeatItClicksAfterASecondThenEveryFiftiethOfOne) {
    buttonObject.AddComponent<ButtonDownOnClick>().multipleTriggersIfHeldDown = true;
    Frames(1);
    for (int round = 0; round < 2; ++round) {  // the second press starts counting from 1 s again
        SCOPED_TRACE(round);
        clicks.clear();
        Press();
        const std::int64_t pressed = FrameCount();  // held for its first 1/64 s
        // The press frame P counts as 1/64 s, so the hold reaches exactly 1 s on P + 63 and passes
        // it on P + 64. The wait then starts over at each click: 3 frames are 0.047 s and 4 are
        // 0.0625 s, so clicks stay 4 frames apart and the surplus is not carried on.
        Frames(80);
        // Held 64 frames is 1 s: the next one is past it; 0.05 s later is the 4th frame after.
        EXPECT_EQ(clicks,
                  (std::vector<std::int64_t>{pressed + 64, pressed + 68, pressed + 72, pressed + 76, pressed + 80}));
        Release();
        EXPECT_EQ(clicks.back(), pressed + 81);  // the ordinary click on release
        Frames(10);
    }
}

TEST_F(ButtonEffectsTest, WithoutAutoRepeatHoldingClicksOnlyOnRelease) {
    buttonObject.AddComponent<ButtonDownOnClick>();
    Frames(1);
    Press();
    // 200 frames are 3.125 s, well past the second after which auto-repeat would begin.
    Frames(200);
    EXPECT_TRUE(clicks.empty());
    Release();
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ButtonEffectsTest, WrappedInAParentItKeepsItsPlaceAndMovesAboutZero) {
    rect.anchorMin = rect.anchorMax = {0.25f, 0.75f};
    // The anchor is at (270, 1440), and 270 + 370 = 640, 1440 - 180 = 1260.
    rect.anchoredPosition = {370.0f, -180.0f};  // the same middle, pixel (640, 1260)
    const platform::Rect before = rect.ScreenRect();
    ButtonDownOnClick& sink = buttonObject.AddComponent<ButtonDownOnClick>();
    sink.createParentTransform = true;
    Frames(1);

    SceneObject* wrapper = buttonObject.Parent();
    ASSERT_NE(wrapper, &canvas);
    EXPECT_EQ(wrapper->Name(), "Play");
    EXPECT_EQ(wrapper->Parent(), &canvas);
    EXPECT_EQ(wrapper->SiblingIndex(), 1);  // between "Before" and "After", as the button was
    EXPECT_EQ(scene.Find("Canvas/Play/Play"), &buttonObject);
    const auto* holder = wrapper->GetComponent<RectTransform>();
    ASSERT_NE(holder, nullptr);
    // The wrapper takes over the button's anchors and offset and has no size; the button sits at
    // zero inside it, so nothing shifts on screen and sinking goes from 0 to -5.
    EXPECT_EQ(holder->anchorMin, glm::vec2(0.25f, 0.75f));
    EXPECT_EQ(holder->anchorMax, glm::vec2(0.25f, 0.75f));
    EXPECT_EQ(holder->anchoredPosition, glm::vec2(370.0f, -180.0f));
    EXPECT_EQ(holder->sizeDelta, glm::vec2(0.0f));
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(0.0f));
    EXPECT_EQ(sink.startPosition, glm::vec2(0.0f));
    EXPECT_EQ(rect.ScreenRect().min, before.min);
    EXPECT_EQ(rect.ScreenRect().size, before.size);

    Press();
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(0.0f, -5.0f));
    EXPECT_EQ(rect.ScreenRect().min, before.min + glm::vec2(0.0f, -5.0f));
}

TEST_F(ButtonEffectsTest, AJumpingButtonHopsUntilPressedOrStopped) {
    ButtonDownOnClick& sink = buttonObject.AddComponent<ButtonDownOnClick>();
    sink.jump = true;
    sink.jumpTimeOffset = 0.5f;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        const double t = scene.GetTime().runningTime;
        // The offset is added inside the sine as it is, not as seconds. The absolute value keeps
        // the hop at or above the rest height, between 300 and 305: at t = 0 the formula gives 300
        // + 5 × sin 0.5, about 302.4.
        EXPECT_NEAR(rect.anchoredPosition.y, 300.0f + 5.0f * std::fabs(std::sin(2.5 * t + 0.5)), 1e-4f) << frame;
        EXPECT_EQ(rect.anchoredPosition.x, 100.0f);
    }
    // A hop lifts the button by 5 units at most and it reaches 50 to each side of its middle, so
    // the press still lands on it.
    Press();
    Frames(5);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(100.0f, 295.0f));  // sunk, not hopping
    Release();
    // Stopping has to put the button back at once: no frame runs before the check.
    sink.SetJump(false);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(100.0f, 300.0f));
    Frames(20);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(100.0f, 300.0f));
}

TEST_F(ButtonEffectsTest, StoppedBeforeItsFirstFrameItStaysWhereTheLayoutPutIt) {
    ButtonDownOnClick& sink = buttonObject.AddComponent<ButtonDownOnClick>();
    sink.SetJump(false);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(100.0f, 300.0f));
    Frames(2);
    EXPECT_EQ(sink.startPosition, glm::vec2(100.0f, 300.0f));
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(100.0f, 300.0f));
}

TEST_F(ButtonEffectsTest, ItRestsWhereTheLayoutMovesItAndAHiddenHeldButtonIsLetUp) {
    ButtonDownOnClick& sink = buttonObject.AddComponent<ButtonDownOnClick>();
    Frames(1);
    rect.anchoredPosition = {100.0f, 200.0f};  // moved by a layout: middle now at (640, 1160)
    // One frame is enough for the rest position to follow a move made while the button is up.
    Frames(1);
    EXPECT_EQ(sink.startPosition, glm::vec2(100.0f, 200.0f));
    Press({640.0f, 1160.0f});
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(100.0f, 195.0f));

    buttonObject.SetActive(false);  // hidden while held: no release will come
    // Checked without running a frame: hiding alone lets the button up and restores its place.
    EXPECT_FALSE(sink.isPressed);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(100.0f, 200.0f));
    backend.ReleasePointer({640.0f, 1160.0f});
    Frames(1);
    buttonObject.SetActive(true);
    Frames(2);
    EXPECT_EQ(sink.startPosition, glm::vec2(100.0f, 200.0f));
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(100.0f, 200.0f));
}

TEST_F(ButtonEffectsTest, AGlowSweepsAcrossOnceEachTimeItIsShown) {
    SceneObject& glowObject = scene.CreateObject("Glow", &buttonObject);
    RectTransform& glow = glowObject.AddComponent<RectTransform>();
    glow.anchoredPosition = {0.0f, 7.0f};
    glowObject.AddComponent<ButtonGlow>(0.25f);
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        // Drawn once per showing, as each sweep has a length of its own.
        const float seconds = expected.Range(0.6f, 0.8f);
        // Steps of 1/64 s from the one run when shown; the tween's time starts at −0.25.
        const auto lastMoving = static_cast<int>(std::floor((seconds + 0.25f) * 64.0f)) - 1;
        // With 0.7 s, 0.95 × 64 = 60.8 gives lastMoving 59, one step early so that a sweep ending
        // exactly on a step is still moving there. Step 59 is at 0.672 s; step 61, at 0.703 s, is
        // past the end, and the loop runs to 62.
        for (int step = 1; step <= lastMoving + 3; ++step) {
            // Step 1 already ran when the glow was added or shown again, so only later steps need
            // a frame.
            if (step > 1) Frames(1);
            EXPECT_EQ(glow.anchoredPosition.y, 7.0f);
            if (step <= 16) {
                EXPECT_EQ(glow.anchoredPosition.x, -500.0f) << step;  // waiting out the delay
            }
            // Step 16 falls on time 0, still the start value; 17 is the first that moves.
            if (step == 17 || step == lastMoving) {
                EXPECT_GT(glow.anchoredPosition.x, -500.0f) << step;
                EXPECT_LT(glow.anchoredPosition.x, 500.0f) << step;
            }
        }
        EXPECT_EQ(glow.anchoredPosition.x, 500.0f);
        if (showing == 0) {
            glowObject.SetActive(false);
            EXPECT_EQ(glow.anchoredPosition.x, -500.0f);  // hidden, it waits at the start
            glowObject.SetActive(true);
        }
    }
}

TEST_F(ButtonEffectsTest, AGlowHiddenMidSweepStopsAtTheStart) {
    SceneObject& glowObject = scene.CreateObject("Glow", &buttonObject);
    RectTransform& glow = glowObject.AddComponent<RectTransform>();
    glowObject.AddComponent<ButtonGlow>();
    Frames(20);
    ASSERT_GT(glow.anchoredPosition.x, -500.0f);
    ASSERT_LT(glow.anchoredPosition.x, 500.0f);
    // The button is hidden here, not the glow itself: an inactive parent is enough to reset it.
    buttonObject.SetActive(false);
    EXPECT_EQ(glow.anchoredPosition.x, -500.0f);
    // 60 frames are 0.94 s, enough for a sweep that was still running to show itself.
    Frames(60);
    EXPECT_EQ(glow.anchoredPosition.x, -500.0f);
}

}  // namespace
}  // namespace quillmere
