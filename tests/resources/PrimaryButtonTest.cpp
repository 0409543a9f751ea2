/*
 * Checks a pill-shaped button's layout in pixels and how its face moves under a pointer, on a
 * headless backend. The fixture builds one button on a canvas and keeps pointers to its face and
 * edge, which the tests measure by their screen rectangles. Pointer events go in through the
 * backend and are judged after the next frame of the loop, so a step is an event, a frame and then
 * the checks.
 */
#include <gtest/gtest.h>

#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "resources/PrimaryButton.h"

namespace quillmere {
namespace {

using platform::RectTransform;

// A 480 × 150 button in the middle of a 1080 × 1920 screen (one pixel per
// canvas unit): its rect spans y 885 to 1035; the edge shows 12 units and
// the face sinks 7.
class PrimaryButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.RunFrame();
        canvasObject.AddComponent<platform::Canvas>();
        button = &PrimaryButton::Create(scene, canvasObject, "Play", "Play", PrimaryButton::Kind::Go);
        button->AddListener([this] { ++clicks; });
        face = button->Object().Find("Face")->GetComponent<RectTransform>();
        edge = button->Object().Find("Edge")->GetComponent<RectTransform>();
    }
    float FaceBottom() const { return face->ScreenRect().min.y; }
    // Screen y grows upwards and the edge's bottom stays at 885, so this is 897 − 885 = 12 at rest
    // and 890 − 885 = 5 with the face sunk.
    float EdgeShowing() const { return face->ScreenRect().min.y - edge->ScreenRect().min.y; }

    // Members are initialised in the order they are declared, and the loop needs the backend, the
    // scene the loop and the canvas object the scene, so these four must keep their order.
    platform::HeadlessBackend backend;
    platform::FrameLoop loop{backend};
    platform::Scene& scene = loop.GetScene();
    platform::SceneObject& canvasObject = scene.CreateObject("Canvas");
    platform::Button* button = nullptr;
    RectTransform* face = nullptr;
    RectTransform* edge = nullptr;
    int clicks = 0;
};

TEST_F(PrimaryButtonTest, IsAPillWithBoldWhiteTextOverADarkerEdge) {
    EXPECT_FLOAT_EQ(PrimaryButton::EdgeHeight({480.0f, 150.0f}), 12.0f);
    EXPECT_FLOAT_EQ(PrimaryButton::SinkDepth({480.0f, 150.0f}), 7.0f);
    EXPECT_FLOAT_EQ(FaceBottom(), 897.0f);
    EXPECT_FLOAT_EQ(face->ScreenRect().size.y, 138.0f);
    // Round ends: discs as tall as the pill at both sides, a bar between their centres.
    const RectTransform* left = face->Object().Find("Left")->GetComponent<RectTransform>();
    const RectTransform* middle = face->Object().Find("Middle")->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(left->ScreenRect().min.x, 300.0f);
    EXPECT_FLOAT_EQ(left->ScreenRect().size.x, 138.0f);
    // The left disc starts at 300 and is 138 wide, so its centre is at 300 + 69 = 369; the bar
    // runs from there to the right disc's centre, 480 − 138 = 342 further on.
    EXPECT_FLOAT_EQ(middle->ScreenRect().min.x, 369.0f);
    EXPECT_FLOAT_EQ(middle->ScreenRect().size.x, 342.0f);
    EXPECT_EQ(left->Object().GetComponent<platform::UiImage>()->sprite, PrimaryButton::Disc());
    const auto* label = face->Object().Find("Label")->GetComponent<platform::UiText>();
    EXPECT_EQ(label->weight, platform::FontWeight::Bold);
    EXPECT_EQ(label->color, glm::vec4(1.0f));
    // The edge is the face's hue, darker.
    const glm::vec4 go = PrimaryButton::FaceColor(PrimaryButton::Kind::Go);
    const glm::vec4 shade = PrimaryButton::EdgeColor(PrimaryButton::Kind::Go);
    EXPECT_LT(shade.g, go.g);
    // Scaling red and green by one factor leaves their ratio as it was, which is how the hue is
    // compared.
    EXPECT_NEAR(shade.r / shade.g, go.r / go.g, 1e-5f);
    EXPECT_EQ(edge->Object().Find("Left")->GetComponent<platform::UiImage>()->color, shade);
}

TEST_F(PrimaryButtonTest, SinksWhileHeldAndComesBackOnRelease) {
    const glm::vec2 on(540.0f, 960.0f);
    const glm::vec2 off(540.0f, 1500.0f);
    // The steps share one button and one pointer, so each starts from the state the last one left.
    // After the press elsewhere, moving over the button and letting go there must neither sink it
    // nor click it: the face stays at 897 and the count at 1.
    const struct {
        const char* step;
        void (platform::HeadlessBackend::*event)(glm::vec2);
        glm::vec2 at;
        float faceBottom;
        float edgeShowing;
        int clicks;
    } script[] = {
        {"pressed over it", &platform::HeadlessBackend::PressPointer, on, 890.0f, 5.0f, 0},
        {"held", &platform::HeadlessBackend::MovePointer, on, 890.0f, 5.0f, 0},
        {"slid off", &platform::HeadlessBackend::MovePointer, off, 897.0f, 12.0f, 0},
        {"slid back", &platform::HeadlessBackend::MovePointer, on, 890.0f, 5.0f, 0},
        {"released", &platform::HeadlessBackend::ReleasePointer, on, 897.0f, 12.0f, 1},
        {"a press elsewhere", &platform::HeadlessBackend::PressPointer, off, 897.0f, 12.0f, 1},
        {"then over it", &platform::HeadlessBackend::MovePointer, on, 897.0f, 12.0f, 1},
        {"and let go", &platform::HeadlessBackend::ReleasePointer, on, 897.0f, 12.0f, 1},
    };
    for (const auto& s : script) {
        SCOPED_TRACE(s.step);
        (backend.*s.event)(s.at);
        loop.RunFrame();
        EXPECT_FLOAT_EQ(FaceBottom(), s.faceBottom);
        EXPECT_FLOAT_EQ(EdgeShowing(), s.edgeShowing);
        EXPECT_EQ(button->IsHeld(), s.faceBottom < 897.0f);
        EXPECT_EQ(clicks, s.clicks);
    }
    // A button that cannot be used does not sink.
    button->interactable = false;
    backend.PressPointer(on);
    loop.RunFrame();
    EXPECT_FLOAT_EQ(FaceBottom(), 897.0f);
    backend.ReleasePointer(on);
    loop.RunFrame();
}

}  // namespace
}  // namespace quillmere
