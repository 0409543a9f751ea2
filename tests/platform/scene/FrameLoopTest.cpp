/*
 * Checks the frame loop's clock, scene reload, shutdown and input against a scripted headless
 * backend. Events are scripted on the backend first and are looked for in the scene's Input after
 * the next RunFrame, so the order of script call, frame and check matters. Flags for a press,
 * release or focus change go with the following frame, while held state lasts. The key table
 * drives an Input directly, with no loop.
 */
#include <gtest/gtest.h>

#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"

namespace quillmere::platform {
namespace {

TEST(FrameLoopTest, ClockCountsFramesAndTime) {
    // A quarter second is exact in binary, so six frames add up to 1.5 without rounding.
    HeadlessBackend backend(0.25f);
    FrameLoop loop(backend);
    loop.Run(6);
    const Time& time = loop.GetScene().GetTime();
    EXPECT_EQ(time.frameCount, 6);
    EXPECT_FLOAT_EQ(time.frameTime, 0.25f);
    EXPECT_DOUBLE_EQ(time.runningTime, 1.5);
    EXPECT_EQ(backend.FramesRendered(), 6);
}

TEST(FrameLoopTest, ReloadDiscardsEveryObjectAfterTheFrameAndBuildsAgain) {
    HeadlessBackend backend;
    FrameLoop loop(backend);
    int builds = 0;
    // The setup runs at once, not at the first frame: Game is looked up below before any frame has
    // run. That is build one, and the reload makes it two.
    loop.SetSetup([&](Scene& scene) {
        ++builds;
        scene.CreateObject("Game");
    });
    Scene& scene = loop.GetScene();
    const Handle<SceneObject> first = scene.Find("Game")->GetHandle();

    class Reloader final : public Component {
    public:
        explicit Reloader(FrameLoop& loop) : loop_(loop) {}
        // The request comes from a component of the very scene to be discarded, so tearing it down
        // at once would destroy this object inside its own Update.
        void Update() override {
            loop_.ReloadScene();
            // The scene is still whole during the frame that asked.
            EXPECT_NE(GetScene().Find("Extra"), nullptr);
        }

    private:
        FrameLoop& loop_;
    };
    scene.CreateObject("Extra").AddComponent<Reloader>(loop);
    loop.RunFrame();
    EXPECT_EQ(builds, 2);
    // The handle belongs to the old Game and stays empty though a new object has the same name.
    // The scene reference itself remains usable.
    EXPECT_FALSE(first);
    EXPECT_EQ(scene.Find("Extra"), nullptr);
    ASSERT_NE(scene.Find("Game"), nullptr);
    // Extra was made outside the setup, so the rebuild does not bring it back.
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST(FrameLoopTest, QuitEndsTheRun) {
    HeadlessBackend backend;
    FrameLoop loop(backend);
    loop.Run(3);
    backend.Close();
    loop.Run(100);
    EXPECT_EQ(loop.GetScene().GetTime().frameCount, 4);  // the closing frame still runs
    EXPECT_FALSE(loop.RunFrame());
}

TEST(FrameLoopTest, ScriptedPointerAndKeysReachTheFrame) {
    HeadlessBackend backend;
    FrameLoop loop(backend);
    const Input& input = loop.GetScene().GetInput();

    backend.PressPointer({100.0f, 200.0f});
    backend.MovePointer({150.0f, 260.0f});
    loop.RunFrame();
    EXPECT_TRUE(input.PointerPressedThisFrame());
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_FALSE(input.PointerReleasedThisFrame());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(150.0f, 260.0f));

    loop.RunFrame();  // flags last one frame
    EXPECT_FALSE(input.PointerPressedThisFrame());
    EXPECT_TRUE(input.PointerHeld());

    backend.ReleasePointer({160.0f, 270.0f});
    // A stands for a left swipe. Up comes later in the same frame and does not replace it; Back
    // gives no swipe but is tracked as held.
    backend.PressKey(Key::A);
    backend.PressKey(Key::Up);  // the first key of the frame wins
    backend.PressKey(Key::Back);
    loop.RunFrame();
    EXPECT_TRUE(input.PointerReleasedThisFrame());
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.SwipeThisFrame(), SwipeKey::Left);
    EXPECT_TRUE(input.BackKeyHeld());
    EXPECT_EQ(input.ScreenSize(), glm::vec2(1080.0f, 1920.0f));

    // Pressed and released within one frame: both flags.
    backend.PressPointer({1.0f, 1.0f});
    backend.ReleasePointer({1.0f, 1.0f});
    loop.RunFrame();
    EXPECT_TRUE(input.PointerPressedThisFrame());
    EXPECT_TRUE(input.PointerReleasedThisFrame());
    EXPECT_EQ(input.SwipeThisFrame(), SwipeKey::None);
    EXPECT_TRUE(input.BackKeyHeld());  // still held

    EXPECT_TRUE(input.HasFocus());
    backend.SetFocus(false);
    loop.RunFrame();
    EXPECT_FALSE(input.HasFocus());
    EXPECT_TRUE(input.FocusChangedThisFrame());
    loop.RunFrame();
    EXPECT_FALSE(input.FocusChangedThisFrame());
}

TEST(FrameLoopTest, KeyboardSwipeTable) {
    const struct {
        Key key;
        SwipeKey swipe;
    } cases[] = {
        {Key::Up, SwipeKey::Up},     {Key::W, SwipeKey::Up},      {Key::Right, SwipeKey::Right},
        {Key::D, SwipeKey::Right},   {Key::Down, SwipeKey::Down}, {Key::S, SwipeKey::Down},
        {Key::Left, SwipeKey::Left}, {Key::A, SwipeKey::Left},    {Key::Back, SwipeKey::None},
    };
    for (const auto& c : cases) {
        Input input;
        input.KeyDown(c.key);
        EXPECT_EQ(input.SwipeThisFrame(), c.swipe) << static_cast<int>(c.key);
        // The new frame clears the first swipe. No key release comes between, so the second
        // KeyDown counts as a repeat.
        input.BeginFrame();
        input.KeyDown(c.key);  // held: a repeat is no new swipe
        EXPECT_EQ(input.SwipeThisFrame(), SwipeKey::None);
    }
}

}  // namespace
}  // namespace quillmere::platform
