/*
 * Runs the swipe-detecting coroutine against a simulated pointer and keyboard and checks which
 * directions it reports. SetUp builds a canvas with one button and starts the coroutine on a
 * component in the same scene; its two callbacks count the checks made before a move and collect
 * the directions in `seen`. Input set on the backend is noticed only when a frame runs, so the
 * tests alternate backend calls with Frames(), and time passes at 1/60 s a frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/GameInput.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace quillmere {
namespace {

using ::testing::ElementsAre;

// Has no behaviour of its own: the coroutine needs a component to run on.
class Host final : public platform::Component {};

// Swipe detection on a 1080 × 1920 screen (threshold 81 pixels), with a
// button in the bottom-left corner.
class GameInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Scene& scene = loop.GetScene();
        auto& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<platform::Canvas>();
        auto& button = scene.CreateObject("Button", &canvas);
        auto& rect = button.AddComponent<platform::RectTransform>();
        // With anchors and pivot at zero the button covers x 0 to 300 and y 200 to 500, so a press
        // at (100, 300) lands on it.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.0f};
        rect.anchoredPosition = {0.0f, 200.0f};
        rect.sizeDelta = {300.0f, 300.0f};
        button.AddComponent<platform::UiImage>();
        button.AddComponent<platform::Button>();
        host = &scene.CreateObject("Board").AddComponent<Host>();
        host->StartRoutine(GameInput::DetectInputCoroutine(
            scene,
            [this]() {
                ++checks;
                return allow;
            },
            [this](Direction d) { seen.push_back(d); }));
        // Twelve frames come to 0.2 s, so the thirteenth gets clear of the boundary.
        Frames(13);  // past the first 0.2 s
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
    // A press, a drag through `points` one frame each, and a release.
    void Drag(glm::vec2 start, std::vector<glm::vec2> points) {
        backend.PressPointer(start);
        Frames(1);
        glm::vec2 last = start;
        for (glm::vec2 p : points) {
            backend.MovePointer(p);
            Frames(1);
            last = p;
        }
        // Released where the last move ended; the two frames let the coroutine finish with this
        // press before the next one starts.
        backend.ReleasePointer(last);
        Frames(2);
    }

    platform::HeadlessBackend backend{1.0f / 60.0f, {1080.0f, 1920.0f}};
    // Built from the backend, which must therefore be declared above it.
    platform::FrameLoop loop{backend};
    Host* host = nullptr;
    std::vector<Direction> seen;
    int checks = 0;
    bool allow = true;
};

TEST_F(GameInputTest, TheFirstDirectionPastTheThresholdCountsHorizontalFirst) {
    const glm::vec2 c{540.0f, 960.0f};
    Drag(c, {c + glm::vec2(82.0f, 82.0f)});  // diagonal: horizontal wins
    Drag(c, {c + glm::vec2(0.0f, -82.0f), c + glm::vec2(300.0f, -82.0f)});  // vertical first, then sideways
    Drag(c, {c + glm::vec2(-81.0f, 0.0f)});  // exactly the threshold: none
    Drag(c, {c + glm::vec2(-82.0f, 0.0f), c + glm::vec2(-500.0f, 0.0f), c + glm::vec2(0.0f, 500.0f)});  // one only
    // One entry per drag: the one that stops at the threshold still reports, as Direction::None,
    // while the last drag adds nothing after Left.
    EXPECT_THAT(seen, ElementsAre(Direction::Right, Direction::Down, Direction::None, Direction::Left));
}

TEST_F(GameInputTest, PressesNearTheEdgesOrOnAControlAreNotSwipes) {
    const struct {
        glm::vec2 at;
        bool counts;
    } cases[] = {
        {{10.0f, 960.0f}, false},   {{11.0f, 960.0f}, true},  // 1 % of the width
        {{540.0f, 143.0f}, false},  {{540.0f, 144.0f}, true},  // 7.5 % of the height
        {{540.0f, 1776.0f}, false}, {{540.0f, 1775.0f}, true}, {{100.0f, 300.0f}, false},  // over the button
    };
    for (const auto& c : cases) {
        seen.clear();
        Drag(c.at, {c.at + glm::vec2(200.0f, 0.0f)});
        // A rejected press brings no callback at all, not even Direction::None, so the count tells
        // the cases apart. 1 % of 1080 is 10.8, hence 10 against 11.
        EXPECT_EQ(seen.size(), c.counts ? 1u : 0u) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(GameInputTest, TheCheckBeforeAMoveRunsEvenForAPressNearTheEdgeButNotOverAControl) {
    allow = false;
    Drag({5.0f, 960.0f}, {{300.0f, 960.0f}});
    EXPECT_EQ(checks, 1);
    Drag({100.0f, 300.0f}, {{400.0f, 300.0f}});
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(seen.empty());
}

TEST_F(GameInputTest, KeysSwipeThroughTheSameCheck) {
    backend.PressKey(platform::Key::A);
    Frames(1);
    backend.ReleaseKey(platform::Key::A);
    backend.PressKey(platform::Key::Up);
    Frames(1);
    backend.ReleaseKey(platform::Key::Up);
    allow = false;
    // Held for two frames, yet the total of three checks below shows that a key is checked once
    // per press, not once per frame.
    backend.PressKey(platform::Key::Right);
    Frames(2);
    EXPECT_THAT(seen, ElementsAre(Direction::Left, Direction::Up));
    EXPECT_EQ(checks, 3);
}

TEST_F(GameInputTest, PressesInTheFirstFifthOfASecondAreLost) {
    // SetUp's routine is already past its wait and would report the early drag, so a fresh one
    // replaces it.
    host->StopAllRoutines();
    host->StartRoutine(GameInput::DetectInputCoroutine(
        loop.GetScene(), []() { return true; }, [this](Direction d) { seen.push_back(d); }));
    Drag({540.0f, 960.0f}, {{800.0f, 960.0f}});  // within 0.2 s of starting
    EXPECT_TRUE(seen.empty());
    // The drag took 4 frames; 12 more make 16, about 0.27 s.
    Frames(12);
    Drag({540.0f, 960.0f}, {{800.0f, 960.0f}});
    EXPECT_THAT(seen, ElementsAre(Direction::Right));
}

}  // namespace
}  // namespace quillmere
