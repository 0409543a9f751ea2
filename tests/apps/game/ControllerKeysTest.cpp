// The controller's keys and its motion on the real controller and view
// manager, headless: the desktop's keys (a gamepad's buttons arrive as the
// same keys) on a pop-up built like the game's, and less motion asked for.
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "game/CameraAnimation.h"
#include "game/GameFixture.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/RectTransform.h"

namespace quillmere::gametest {
namespace {

using platform::Key;

// A pop-up as the screens build theirs: the close button "ClosePopUp" at
// the top right and the row "Buttons" at the foot, every press written down.
class PopUpView final : public BaseView {
public:
    // Belongs to the test and may be null, in which case presses are not written down. The
    // listeners read it at the press, so it can be set after the buttons are made.
    std::vector<std::string>* pressed = nullptr;

    void Create() override {
        platform::SceneObject& root = Object();
        if (root.GetComponent<platform::RectTransform>() == nullptr)
            root.AddComponent<platform::RectTransform>().Stretch();
        Add(root, "ClosePopUp", {900.0f, 1500.0f});
        platform::SceneObject& row = GetScene().CreateObject("Buttons", &root);
        row.AddComponent<platform::RectTransform>().Stretch();
        Add(row, "Retry", {300.0f, 500.0f});
        Add(row, "GiveUp", {780.0f, 500.0f});
    }
    platform::Button& ButtonNamed(std::string_view name) {
        return *FindRecursive(name)->GetComponent<platform::Button>();
    }

private:
    // Both anchors sit on the parent's (0, 0) corner, so `centre` counts from there. The listener
    // keeps the bare `name` pointer: pass string literals, which outlive the button.
    void Add(platform::SceneObject& parent, const char* name, glm::vec2 centre) {
        platform::SceneObject& object = GetScene().CreateObject(name, &parent);
        auto& rect = object.AddComponent<platform::RectTransform>();
        rect.anchorMin = rect.anchorMax = glm::vec2(0.0f);
        rect.anchoredPosition = centre;
        rect.sizeDelta = {300.0f, 120.0f};
        object.AddComponent<platform::Button>().AddListener([this, name] {
            if (pressed != nullptr) pressed->push_back(name);
        });
    }
};

class ControllerKeysTest : public GameFixture {
protected:
    // Puts the pop-up in for two views before the game starts, LevelFailed to open now and RateUs
    // to lay over it later, then runs one frame before any key is pressed. Both write to the same
    // `pressed` list.
    PopUpView& OpenPopUp() {
        for (View view : {View::LevelFailed, View::RateUs}) {
            services.views[view] = [this](platform::SceneObject& object) -> BaseView& {
                auto& v = object.AddComponent<PopUpView>();
                v.pressed = &pressed;
                return v;
            };
        }
        Game& started = Start({View::Menu});
        auto* popUp = dynamic_cast<PopUpView*>(started.views->Open(View::LevelFailed, false));
        loop.RunFrame();
        return *popUp;
    }
    // The keys go down together before the first frame and come up after it, so Shift and Tab are
    // seen held at once. The second frame sees them up, so the same key in the next call is a new
    // press.
    void Press(std::initializer_list<Key> keys) {
        for (Key key : keys) backend.PressKey(key);
        loop.RunFrame();
        for (Key key : keys) backend.ReleaseKey(key);
        loop.RunFrame();
    }
    // Null stands for two cases: there is no ring yet, or the ring is on no button.
    platform::Button* Focused() {
        auto* ring = loop.GetScene().FindComponent<platform::FocusRing>();
        return ring != nullptr ? ring->Focused() : nullptr;
    }

    std::vector<std::string> pressed;
};

TEST_F(ControllerKeysTest, EnterPressesThePrimaryButtonAndEscapeTheCloseButton) {
    PopUpView& popUp = OpenPopUp();
    Press({Key::Enter});
    Press({Key::Back});
    EXPECT_EQ(pressed, (std::vector<std::string>{"Retry", "ClosePopUp"}));
    // A primary button that takes no presses is passed over, one hidden too.
    pressed.clear();
    // Retry stops taking presses, so the first Enter falls to GiveUp. With GiveUp hidden as well,
    // the second Enter finds nothing to press, and the list ends with one entry.
    popUp.ButtonNamed("Retry").interactable = false;
    Press({Key::Enter});
    popUp.ButtonNamed("GiveUp").Object().SetActive(false);
    Press({Key::Enter});
    EXPECT_EQ(pressed, (std::vector<std::string>{"GiveUp"}));
}

// The round is ClosePopUp, Retry, GiveUp. Three Tabs reach GiveUp, Shift+Tab goes back to Retry,
// and two more pass ClosePopUp and wrap to GiveUp. Enter then presses the focused button, not the
// primary one.
TEST_F(ControllerKeysTest, TabMovesTheFocusAndEnterPressesWhatHasIt) {
    PopUpView& popUp = OpenPopUp();
    EXPECT_EQ(Focused(), nullptr) << "no ring before the first Tab";
    Press({Key::Tab});
    EXPECT_EQ(Focused(), &popUp.ButtonNamed("ClosePopUp")) << "reading order: the top row first";
    Press({Key::Tab});
    Press({Key::Tab});
    EXPECT_EQ(Focused(), &popUp.ButtonNamed("GiveUp"));
    Press({Key::Shift, Key::Tab});
    EXPECT_EQ(Focused(), &popUp.ButtonNamed("Retry"));
    Press({Key::Shift, Key::Tab});
    Press({Key::Shift, Key::Tab});
    EXPECT_EQ(Focused(), &popUp.ButtonNamed("GiveUp")) << "round the other way";
    Press({Key::Enter});
    EXPECT_EQ(pressed, (std::vector<std::string>{"GiveUp"}));
    // Another view on top: the focus was the old view's.
    controller->views->Open(View::RateUs, false);
    loop.RunFrame();
    EXPECT_EQ(Focused(), nullptr);
}

// The menu gets the very same buttons, the row "Buttons" included, so it is the kind of view and
// not its layout that keeps Enter from pressing Retry.
TEST_F(ControllerKeysTest, OnAViewThatIsNoPopUpEnterPressesOnlyAFocusedButton) {
    services.views[View::Menu] = [this](platform::SceneObject& object) -> BaseView& {
        auto& v = object.AddComponent<PopUpView>();
        v.pressed = &pressed;
        return v;
    };
    Game& started = Start({});
    auto* menu = dynamic_cast<PopUpView*>(started.views->Change(View::Menu, false));
    ASSERT_NE(menu, nullptr);
    loop.RunFrame();
    Press({Key::Enter});
    EXPECT_TRUE(pressed.empty()) << "the menu's buttons are no pop-up's";
    Press({Key::Tab});
    Press({Key::Enter});
    EXPECT_EQ(pressed, (std::vector<std::string>{"ClosePopUp"}));
}

// A camera move, shake and zoom-out, with and without less motion.
TEST(ControllerMotionTest, LessMotionJumpsCameraMovesAndLeavesOutShakesAndZooms) {
    for (const bool reduced : {false, true}) {
        platform::HeadlessBackend backend{0.1f};
        platform::FrameLoop loop{backend};
        platform::Scene& scene = loop.GetScene();
        scene.GetInput().SetReducedMotion(reduced);
        platform::SceneObject& object = scene.CreateObject("Main Camera");
        auto& camera = object.AddComponent<platform::Camera>();
        auto& animation = object.AddComponent<CameraAnimation>();
        const float size = camera.orthographicSize;

        animation.Shake();
        loop.Run(1);
        EXPECT_EQ(object.localPosition.x != 0.0f, !reduced) << "shake, reduced " << reduced;
        loop.Run(5);
        animation.ZoomOut(0.3f, 1.0f, 0.0f);
        loop.Run(5);
        EXPECT_EQ(camera.orthographicSize > size, !reduced) << "zoom-out, reduced " << reduced;
        loop.Run(10);

        // A 2 s move after 0.5 s: with less motion, still not before its delay.
        animation.SetTo({0.0f, 0.0f, -20.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), size);
        animation.AnimateTo({4.0f, 0.0f, -20.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), size, 2.0f, 0.5f);
        // Frames last 0.1 s, so this is 0.4 s, short of the delay, and neither run has moved.
        // Three more make 0.7 s: with less motion the camera is already at exactly 4, otherwise it
        // is 0.2 s into its move. The last 20 pass the end at 2.5 s for both.
        loop.Run(4);
        EXPECT_FLOAT_EQ(object.localPosition.x, 0.0f) << "reduced " << reduced;
        loop.Run(3);
        EXPECT_EQ(object.localPosition.x == 4.0f, reduced) << "reduced " << reduced;
        loop.Run(20);
        EXPECT_FLOAT_EQ(object.localPosition.x, 4.0f) << "reduced " << reduced;
    }
}

// The zoom-out of a completed level is the camera's running tween: a move
// or a placing stops it and leaves the size it asks for.
TEST(ControllerMotionTest, AMoveOrAPlacingStopsTheZoomOut) {
    for (const bool place : {false, true}) {
        platform::HeadlessBackend backend{0.1f};
        platform::FrameLoop loop{backend};
        platform::Scene& scene = loop.GetScene();
        platform::SceneObject& object = scene.CreateObject("Main Camera");
        auto& camera = object.AddComponent<platform::Camera>();
        auto& animation = object.AddComponent<CameraAnimation>();
        loop.Run(1);
        const float size = animation.OrtographicSize();
        animation.ZoomOut(0.3f, 4.0f, 0.0f);
        loop.Run(10);
        ASSERT_GT(camera.orthographicSize, size);
        // Where the camera stands already: only the size comes back.
        if (place) {
            animation.SetTo(object.localPosition, object.localRotation, 0.0f);
        } else {
            animation.AnimateTo(object.localPosition, object.localRotation, 0.0f, 0.5f, 0.0f);
        }
        loop.Run(40);
        EXPECT_FLOAT_EQ(camera.orthographicSize, size) << (place ? "SetTo" : "AnimateTo");
    }
}

// The same level played the same way, with and without less motion: the
// same moves, the same result, the controller's calls on the same frames.
class SameGameTest : public GameFixture {
protected:
    std::vector<std::string> Play(bool reduced) {
        Random::Shared().InitState(11);
        loop.GetScene().GetInput().SetReducedMotion(reduced);
        // The controller's camera animator takes the scene's main camera.
        camera = &loop.GetScene().CreateObject("Main Camera").AddComponent<platform::Camera>();
        Start({View::Menu, View::Level, View::Goals, View::LevelCompleted, View::LevelFailed});
        controller->PlayLevel(true);
        std::vector<std::string> seen;
        for (int frame = 0; frame < 2400; ++frame) {
            const Level& level = controller->currentLevel();
            if (frame % 20 == 0 && !level.AllGoalsCompleted() && !level.Failed()) {
                controller->MoveToDirection(level.GetBestDirection());
            }
            const std::size_t before = log.size();
            loop.RunFrame();
            for (std::size_t i = before; i < log.size(); ++i) seen.push_back(std::to_string(frame) + " " + log[i]);
        }
        const Level& level = controller->currentLevel();
        seen.push_back("level " + std::to_string(controller->data.level) + ", coins " +
                       std::to_string(controller->data.coins) + ", score " + std::to_string(level.score) + ", moves " +
                       std::to_string(level.playback.size()));
        return seen;
    }

    platform::Camera* camera = nullptr;
};

TEST_F(SameGameTest, LessMotionChangesNoTimingAndNoResult) {
    const std::vector<std::string> full = Play(false);
    const float zoomed = camera->orthographicSize;
    TearDown();
    log.clear();
    SetUp();
    const std::vector<std::string> calm = Play(true);
    EXPECT_EQ(calm, full);
    EXPECT_LT(camera->orthographicSize, zoomed) << "only the full run zoomed out at the level's end";
    EXPECT_NE(
        std::find_if(full.begin(), full.end(),
                     [](const std::string& line) { return line.find("LevelCompleted.Show") != std::string::npos; }),
        full.end())
        << "the level was played to its end";
}

}  // namespace
}  // namespace quillmere::gametest
