/*
 * Drives a button through a headless backend and frame loop, checking where its face and edge land
 * on screen and when its click listener fires. The fixture builds a fresh scene for each test and
 * keeps pointers to the button's two moving parts. One test reads the resting geometry, sprites
 * and colours; the other feeds pointer events to the backend, runs a frame after each so that the
 * button can react, then compares positions, held state and click count. Expected numbers are
 * absolute screen pixels with y growing upwards, so they depend on the button's size and centring.
 */
#include <gtest/gtest.h>

#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "views/widgets/PrimaryButton.h"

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
        // The child names must match those PrimaryButton::Create gives its parts, since the lookup
        // result is used directly.
        face = button->Object().Find("Face")->GetComponent<RectTransform>();
        edge = button->Object().Find("Edge")->GetComponent<RectTransform>();
    }
    float FaceBottom() const { return face->ScreenRect().min.y; }
    // Measured between the two bottoms, so it shrinks as the face sinks: 897 - 885 = 12 at rest,
    // 890 - 885 = 5 when held.
    float EdgeShowing() const { return face->ScreenRect().min.y - edge->ScreenRect().min.y; }

    platform::HeadlessBackend backend;
    // Declaration order matters from here: the loop takes the backend, the scene comes from the
    // loop, and the canvas object is created in that scene.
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
    // No frame has run since Create, so the rects must already be right when read. The face starts
    // 12 above the button's bottom, 885 + 12 = 897, and is 150 - 12 = 138 high.
    EXPECT_FLOAT_EQ(FaceBottom(), 897.0f);
    EXPECT_FLOAT_EQ(face->ScreenRect().size.y, 138.0f);
    // Round ends: one sliced disc whose corner pieces are half the pill's
    // height each way (the disc's quarters), with the straight part between.
    const auto* faceImage = face->Object().GetComponent<platform::UiImage>();
    ASSERT_NE(faceImage, nullptr);
    EXPECT_EQ(faceImage->sprite, PrimaryButton::Disc());
    EXPECT_EQ(faceImage->type, platform::UiImage::Type::Sliced);
    const auto pieces = faceImage->Pieces(face->ScreenRect(), 1.0f);
    // Two rows of three, bottom row first: indices 0 to 2 run left to right, and 5 is the top
    // right corner.
    ASSERT_EQ(pieces.size(), 6u);  // the disc's quarters meet: no middle row
    // The button's left side is 540 - 240 = 300, and each corner is 138 / 2 = 69. The middle piece
    // therefore starts at 369 and is 480 - 2 * 69 = 342 wide.
    EXPECT_FLOAT_EQ(pieces[0].rect.min.x, 300.0f);
    EXPECT_FLOAT_EQ(pieces[0].rect.size.x, 69.0f);
    EXPECT_FLOAT_EQ(pieces[0].rect.size.y, 69.0f);
    EXPECT_FLOAT_EQ(pieces[0].uvMax.x, 0.5f);
    EXPECT_FLOAT_EQ(pieces[1].rect.min.x, 369.0f);
    EXPECT_FLOAT_EQ(pieces[1].rect.size.x, 342.0f);
    EXPECT_FLOAT_EQ(pieces[2].rect.Max().x, 780.0f);
    EXPECT_FLOAT_EQ(pieces[2].uvMin.x, 0.5f);
    // The upper row starts at the face's mid-height, 897 + 69 = 966, and ends level with the
    // button's top.
    EXPECT_FLOAT_EQ(pieces[5].rect.min.y, 966.0f);
    EXPECT_FLOAT_EQ(pieces[5].rect.Max().y, 1035.0f);
    const auto* label = face->Object().Find("Label")->GetComponent<platform::UiText>();
    EXPECT_EQ(label->weight, platform::FontWeight::Bold);
    EXPECT_EQ(label->color, glm::vec4(1.0f));
    // The edge is the face's hue, darker.
    const glm::vec4 go = PrimaryButton::FaceColor(PrimaryButton::Kind::Go);
    const glm::vec4 shade = PrimaryButton::EdgeColor(PrimaryButton::Kind::Go);
    EXPECT_LT(shade.g, go.g);
    // Darkening red and green by the same factor leaves their ratio unchanged; the tolerance
    // absorbs rounding.
    EXPECT_NEAR(shade.r / shade.g, go.r / go.g, 1e-5f);
    const auto* edgeImage = edge->Object().GetComponent<platform::UiImage>();
    ASSERT_NE(edgeImage, nullptr);
    EXPECT_EQ(edgeImage->color, shade);
    EXPECT_EQ(edgeImage->type, platform::UiImage::Type::Sliced);
}

TEST_F(PrimaryButtonTest, SinksWhileHeldAndComesBackOnRelease) {
    const glm::vec2 on(540.0f, 960.0f);
    const glm::vec2 off(540.0f, 1500.0f);
    // Each row is one pointer event plus the state expected a frame later. Rows build on each
    // other, so their order matters and clicks is a running total.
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
        // The held state is derived from the expected position: any face bottom below the resting
        // 897 means held. Sliding off must clear it, and sliding back must restore it while the
        // same press lasts.
        EXPECT_EQ(button->IsHeld(), s.faceBottom < 897.0f);
        // Only a press that both starts and ends on the button counts, so the second press, begun
        // elsewhere, leaves the total at 1.
        EXPECT_EQ(clicks, s.clicks);
    }
    // A button that cannot be used does not sink.
    button->interactable = false;
    backend.PressPointer(on);
    loop.RunFrame();
    EXPECT_FLOAT_EQ(FaceBottom(), 897.0f);
    // Lets go of the pointer so the fixture is not torn down in the middle of a press.
    backend.ReleasePointer(on);
    loop.RunFrame();
}

}  // namespace
}  // namespace quillmere
