// The window's own event path: SDL events (as a window system or a pad
// sends them) into the game's input, with the game's area letterboxed in
// the window. Events are pushed into SDL's queue, so they take the same road
// as real ones; the pad is one of SDL's virtual joysticks, plugged in and
// out while the game runs.
#include <cstdlib>
#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/loop/FrameLoop.h"
#include "platform/render/Camera.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlClipboard.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace quillmere::platform {
namespace {

// Checks how the SDL backend fits the game's fixed shape into a window and carries mouse, touch,
// key and pad events into the game's Input. The fixture starts a backend on a hidden 1000 × 960
// window; its event tests queue SDL events, call Poll to move them into Input, then ask Input or
// the backend what came of them. Answers about "this frame" have to be read before the next Poll.
// Two tests run a FrameLoop on the backend instead and look at the pixels of a captured frame.
TEST(SdlWindowTest, TheGameKeepsItsShapeInAnyWindow) {
    const struct {
        glm::vec2 window;
        float aspect;
        glm::vec4 area;  // x, y from the top-left, width, height
    } cases[] = {
        {{540, 960}, SdlBackend::ASPECT, {0, 0, 540, 960}},
        {{1000, 960}, SdlBackend::ASPECT, {230, 0, 540, 960}},  // landscape: bars left and right
        {{540, 1200}, SdlBackend::ASPECT, {0, 120, 540, 960}},  // taller: bars above and below
        {{1920, 1080}, SdlBackend::ASPECT, {656, 0, 607, 1079}},  // whole points, the shape kept
        {{361, 641}, SdlBackend::ASPECT, {0, 0, 360, 640}},
        {{300, 300}, 0.0f, {0, 0, 300, 300}},  // no shape: the whole window
    };
    // The numbers for 1920 × 1080 follow from the shape 540 / 960 = 0.5625: 1080 × 0.5625 = 607.5,
    // cut to 607, and 607 / 0.5625 = 1079.1, cut to 1079. The bars share the rest, (1920 − 607) /
    // 2 = 656.5, cut to 656.
    for (const auto& c : cases) {
        EXPECT_EQ(SdlBackend::GameArea(c.window, c.aspect), c.area) << c.window.x << " x " << c.window.y;
    }
}

// Events wait in SDL's queue until a test calls Poll. If no backend can be made, backend stays
// null and the test body is skipped.
class SdlWindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Create: SDL chooses its video driver when video starts, so a later
        // change would not reach the running backend.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlBackend::Options options;
        options.width = 1000;  // the game's 540 × 960 area starts at x = 230
        options.height = 960;
        options.hidden = true;
        options.fixedFrameTime = 1.0f / 60.0f;
        backend = SdlBackend::Create(options);
        // GTEST_SKIP returns from SetUp, so the Poll below does not run on a null backend, and
        // googletest leaves out the test body.
        if (!backend) GTEST_SKIP() << "no offscreen GL ES 3.0 here";
        Poll();  // whatever SDL queued while starting
    }

    void Poll() {
        // BeginFrame goes first so that what Input reports for "this frame" belongs to the events
        // of this poll and not to those of the one before.
        input.BeginFrame();
        backend->PollEvents(input);
    }
    // SDL_PushEvent gives 1 for a queued event, 0 for a filtered one and a negative number on
    // failure. The ASSERT returns from Push, not from the calling test, which runs on but is
    // marked as failed.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // Takes window points counted from the top-left, as SDL does. The default which of 0 stands
    // for an ordinary mouse; SDL_TOUCH_MOUSEID marks mouse events that SDL makes up from a touch.
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the fields must be written through the member that belongs to
        // the type: motion for a move, button for a press or a release.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    // x and y are fractions of the whole window from its top-left, bars included, not of the
    // game's area: 0.5 across is point 500 of 1000.
    static void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void KeyEvent(Uint32 type, SDL_Keycode code) {
        SDL_Event e{};
        e.type = type;
        // The keycode is the one key field filled in; the scancode stays zero, so these tests hold
        // only while keys are looked up by keycode.
        e.key.keysym.sym = code;
        Push(e);
    }

    std::unique_ptr<SdlBackend> backend;
    Input input;
};

TEST_F(SdlWindowEvents, TheMouseIsSeenInTheGamesAreaFromItsBottomLeft) {
    EXPECT_EQ(input.ScreenSize(), glm::vec2(540, 960));
    // The area starts at (1000 − 540) / 2 = 230, so x is 240 − 230 = 10; y is turned over, 960 −
    // 940 = 20.
    Mouse(SDL_MOUSEBUTTONDOWN, 240, 940);
    Poll();
    EXPECT_TRUE(input.PointerPressedThisFrame());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(10, 20));
    // Move and release share one poll: 700 − 230 = 470 and 960 − 100 = 860.
    Mouse(SDL_MOUSEMOTION, 700, 100);
    Mouse(SDL_MOUSEBUTTONUP, 700, 100);
    Poll();
    EXPECT_TRUE(input.PointerReleasedThisFrame());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(470, 860));
}

TEST_F(SdlWindowEvents, ACopiedTextIsOnTheWindowSystemsClipboard) {
    // The fixture matters although backend is not named here: SDL's clipboard calls need video to
    // be started.
    SdlClipboard clipboard;
    ASSERT_TRUE(clipboard.SetText("Player ID: 7f3a"));
    char* text = SDL_GetClipboardText();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Player ID: 7f3a");
    // SDL hands out a copy that the caller owns, to be given back with SDL_free and not with free
    // or delete.
    SDL_free(text);
}

TEST_F(SdlWindowEvents, OnlyTheGamesAreaIsDrawnAndReadBack) {
    FrameLoop loop(*backend);
    loop.SetSetup([](Scene& scene) {
        scene.CreateObject("Main Camera").AddComponent<Camera>().backgroundColor = {1.0f, 0.0f, 0.0f, 1.0f};
    });
    // The capture is asked for before the frame it should hold, and read after RunFrame has drawn
    // it.
    backend->RequestCapture();
    loop.RunFrame();
    const Image& picture = backend->LastCapture();
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);
    // Four bytes a pixel, so the last one starts at 540 × 960 × 4 − 4 = 2073596. The two pixels
    // are opposite corners of the picture; both must show the camera's red, with no strip of a bar
    // taken in.
    for (const std::size_t at : {std::size_t{0}, picture.rgba.size() - 4}) {  // the first and the last pixel
        EXPECT_EQ(picture.rgba[at], 255);
        EXPECT_EQ(picture.rgba[at + 1], 0);
    }
    EXPECT_EQ(loop.GetScene().GetInput().ScreenSize(), glm::vec2(540, 960));
}

// A big window draws its texts from pictures of their drawn size, so a
// letter's edge is as sharp as at the reference size: the grey between ink
// and paper along a line across a letter "I" spans about a pixel a side.
TEST(SdlWindowTest, TextInABigWindowIsSharp) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlBackend::Options options;
    // Twice 540 × 960, the same shape, so the game's area fills the window and the picture is the
    // full 1080 wide.
    options.width = 1080;
    options.height = 1920;
    options.hidden = true;
    options.fixedFrameTime = 1.0f / 60.0f;
    auto backend = SdlBackend::Create(options);
    if (!backend) GTEST_SKIP() << "no offscreen GL ES 3.0 here";
    FrameLoop loop(*backend);
    loop.SetSetup([](Scene& scene) {
        scene.CreateObject("Main Camera").AddComponent<Camera>().backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& label = scene.CreateObject("Label", &canvas);
        label.AddComponent<RectTransform>().sizeDelta = {600.0f, 400.0f};
        UiText& text = label.AddComponent<UiText>();
        text.text = "I";
        text.fontSize = 180.0f;  // 180 pixels per em here, over three times the reference raster
    });
    backend->RequestCapture();
    loop.RunFrame();
    const Image& picture = backend->LastCapture();
    ASSERT_EQ(picture.width, 1080);
    // Byte offset of the middle row: 960 × 1080 × 4 = 4147200. The label sits in the middle of the
    // canvas, so this row crosses the stem.
    const std::size_t row = static_cast<std::size_t>(picture.height / 2) * static_cast<std::size_t>(picture.width) * 4;
    int ink = 0;
    int between = 0;
    for (int x = 0; x < picture.width; ++x) {
        // The red byte is enough, as ink, paper and the blend between them are greys. Values up to
        // 40 count as paper, 41 to 215 as edge and those above 215 as ink.
        const int value = picture.rgba[row + static_cast<std::size_t>(x) * 4];
        if (value > 215) ++ink;
        if (value > 40 && value <= 215) ++between;
    }
    // Checked first, because a row without any letter would have no edge pixels either and would
    // pass the next line. The limit of 4 there allows two pixels for each of the two edges.
    ASSERT_GT(ink, 8) << "the stem of the I is on the middle row";
    EXPECT_LE(between, 4) << "both edges of the stem";
}

TEST_F(SdlWindowEvents, TheFirstFingerIsThePointerAndTheOthersAreNotRead) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    // It lands on the finger's own point, 0.5 × 1000 = 500 and 0.5 × 960 = 480, which is (270,
    // 480) in the game's area.
    Mouse(SDL_MOUSEBUTTONDOWN, 500, 480, SDL_TOUCH_MOUSEID);  // SDL's own copy of the finger
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f);
    Poll();
    EXPECT_TRUE(input.PointerPressedThisFrame());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(270, 480));
    // If finger 8 were followed, its lift would end the hold and its move would put the pointer
    // elsewhere. Finger 7 alone gives 0.6 × 1000 − 230 = 370.
    Finger(SDL_FINGERMOTION, 8, 0.1f, 0.9f);
    Finger(SDL_FINGERUP, 8, 0.1f, 0.9f);
    Finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f);
    Poll();
    EXPECT_TRUE(input.PointerHeld()) << "the second finger's lift is not the pointer's";
    EXPECT_EQ(input.PointerPosition(), glm::vec2(370, 480));
    // No move to this height comes before the lift, so the position has to be taken from the lift
    // event itself: 960 − 0.25 × 960 = 720.
    Finger(SDL_FINGERUP, 7, 0.6f, 0.25f);
    Poll();
    EXPECT_TRUE(input.PointerReleasedThisFrame());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(370, 720));
    // The next finger down is the pointer again.
    Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
    Poll();
    EXPECT_TRUE(input.PointerPressedThisFrame());
}

TEST_F(SdlWindowEvents, KeysOfTheDesktop) {
    const struct {
        SDL_Keycode code;
        Key key;
    } cases[] = {
        {SDLK_ESCAPE, Key::Back}, {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter},
        {SDLK_TAB, Key::Tab},     {SDLK_LSHIFT, Key::Shift}, {SDLK_UP, Key::Up},
        {SDLK_d, Key::D},
    };
    // Each key is let go before the next case. Return and the keypad's Enter share Key::Enter, so
    // the second counts as a new press only once the first is up.
    for (const auto& c : cases) {
        KeyEvent(SDL_KEYDOWN, c.code);
        Poll();
        EXPECT_TRUE(input.KeyPressedThisFrame(c.key)) << SDL_GetKeyName(c.code);
        KeyEvent(SDL_KEYUP, c.code);
        Poll();
        EXPECT_FALSE(input.KeyHeld(c.key)) << SDL_GetKeyName(c.code);
    }
}

TEST_F(SdlWindowEvents, F11TogglesFullscreenAndTheWindowedPlaceIsKept) {
    ASSERT_FALSE(backend->IsFullscreen());
    KeyEvent(SDL_KEYDOWN, SDLK_F11);
    Poll();
    EXPECT_TRUE(backend->IsFullscreen());
    // While fullscreen, the placement carries the flag together with the windowed size, not the
    // size of the screen, so a saved placement can bring the window back.
    const SdlBackend::Placement full = backend->CurrentPlacement();
    EXPECT_TRUE(full.fullscreen);
    EXPECT_EQ(full.width, 1000) << "the size it goes back to";
    EXPECT_EQ(full.height, 960);
    // The key goes up before it goes down again, so the second F11 is a press of its own and not a
    // held key.
    KeyEvent(SDL_KEYUP, SDLK_F11);
    KeyEvent(SDL_KEYDOWN, SDLK_F11);
    Poll();
    EXPECT_FALSE(backend->IsFullscreen());
    EXPECT_FALSE(backend->CurrentPlacement().fullscreen);
}

TEST_F(SdlWindowEvents, AGamepadPluggedInWhileRunningSwipesPressesAndCloses) {
    // The hidden window never has the focus, without which SDL holds pads back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Sets one bit for each button or axis the pad has, from bit 0 up: six axes give (1 << 6) − 1
    // = 63. SDL takes from these masks which controls of a game controller exist.
    pad.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;
    pad.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
    pad.name = "Test pad";
    const int device = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The test needs a handle of its own, since the virtual buttons and axes are set through an
    // SDL_Joystick and not through the device index.
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    // Plugging in reaches the backend as an event, so the pad is counted only after a poll.
    Poll();
    ASSERT_EQ(backend->GamepadCount(), 1);

    // The order matters: setting a virtual button just stores its state, SDL_JoystickUpdate turns
    // the change into events, and Poll brings those into Input.
    const auto button = [&](SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0);
        SDL_JoystickUpdate();
        Poll();
    };
    const struct {
        SDL_GameControllerButton button;
        Key key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, Key::Enter},
        {SDL_CONTROLLER_BUTTON_B, Key::Back},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
    };
    for (const auto& c : cases) {
        button(c.button, true);
        EXPECT_TRUE(input.KeyPressedThisFrame(c.key)) << c.button;
        button(c.button, false);
        EXPECT_FALSE(input.KeyHeld(c.key)) << c.button;
    }
    // The directional pad feeds two answers: the cases above read it as arrow keys, this one as a
    // swipe.
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    EXPECT_EQ(input.SwipeThisFrame(), SwipeKey::Down);
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);

    // The stick swipes once when pushed far, and again only after it came back.
    const auto axis = [&](SDL_GameControllerAxis a, Sint16 value) {
        SDL_JoystickSetVirtualAxis(stick, a, value);
        SDL_JoystickUpdate();
        Poll();
    };
    // Axis values run from −32768 to 32767, so 12000 is a little over a third of the way and 30000
    // about nine tenths.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 12000);
    EXPECT_EQ(input.SwipeThisFrame(), SwipeKey::None) << "a small push is no swipe";
    axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    EXPECT_EQ(input.SwipeThisFrame(), SwipeKey::Right);
    // Easing back to 25000 is not enough to arm the stick again, so the full push that follows
    // gives no second swipe.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 25000);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_EQ(input.SwipeThisFrame(), SwipeKey::None) << "still the same push";
    // Back at the centre, the stick can swipe again.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
    EXPECT_EQ(input.SwipeThisFrame(), SwipeKey::Up) << "the stick's y grows downwards";
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);

    // The test's handle is closed before the device is detached, as stick must not be used once
    // the pad is gone. The poll after that lets the backend see the removal.
    SDL_JoystickClose(stick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    Poll();
    EXPECT_EQ(backend->GamepadCount(), 0);
}

}  // namespace
}  // namespace quillmere::platform
