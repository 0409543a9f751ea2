/*
 * Checks the pop-up panel as screens use it: its parts found by name, its layout, its close button
 * and its button row. The fixture builds one panel through PopupPanel::Create and keeps the
 * returned parts, so tests can set lookups by name against those pointers. Input goes through the
 * headless backend and takes effect when a frame runs. The last test builds a second pop-up from
 * JSON under the same canvas.
 */
#include <gtest/gtest.h>

#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/core/TextAssets.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "views/widgets/PopupPanel.h"
#include "views/widgets/WidgetKinds.h"
#include "resources/UiSprites.h"

namespace quillmere {
namespace {

using platform::RectTransform;

// A 900 × 1000 pop-up on a 1080 × 1920 screen (one pixel per canvas unit):
// the panel spans x 90 to 990 and y 460 to 1460.
class PopupPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.RunFrame();
        canvas = &canvasObject.AddComponent<platform::Canvas>();
        PopupPanel::Options options;
        options.header = "Level 12";
        options.bodyName = "LevelText";
        options.body = "Reach the goals in 20 moves.";
        parts = PopupPanel::Create(scene, canvasObject, "LevelStart", options);
        // The listener just counts and leaves the panel standing, so a test can go on tapping it
        // after a click.
        parts.close->AddListener([this] { ++closes; });
    }
    // Looks the part up anew and returns its current rectangle, so call it again after a change
    // such as an added button. The name must exist below the root, since the result is
    // dereferenced unchecked.
    platform::Rect Screen(const char* name) const {
        return parts.root->FindRecursive(name)->GetComponent<RectTransform>()->ScreenRect();
    }
    // Press and release each get a frame of their own, so the loop sees the pointer down before it
    // sees it go up.
    void Tap(glm::vec2 at) {
        backend.PressPointer(at);
        loop.RunFrame();
        backend.ReleasePointer(at);
        loop.RunFrame();
    }

    // The order of these members matters: the loop is built on the backend, the scene is taken
    // from the loop and the canvas object from the scene. The panel's parts are filled in later,
    // by SetUp.
    platform::HeadlessBackend backend;
    platform::FrameLoop loop{backend};
    platform::Scene& scene = loop.GetScene();
    platform::SceneObject& canvasObject = scene.CreateObject("Canvas");
    platform::Canvas* canvas = nullptr;
    PopupPanel::Parts parts;
    int closes = 0;
};

TEST_F(PopupPanelTest, TheScreensFindItsPartsByName) {
    ASSERT_NE(parts.root, nullptr);
    EXPECT_EQ(parts.root->Name(), "LevelStart");
    // Expected values are object addresses, not names, so a second object of the same name found
    // first would fail the test.
    const struct {
        const char* name;
        const platform::SceneObject* expected;
    } names[] = {
        {"Popup", &parts.popup->Object()},
        {"PopUpHeader", parts.header->Object().Parent()},
        {"PopUpHeaderText", &parts.header->Object()},
        {"ClosePopUp", &parts.close->Object()},
        {"LevelText", &parts.body->Object()},
        {"Buttons", &parts.buttons->Object()},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        const platform::SceneObject* found = parts.root->FindRecursive(n.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found, n.expected);
    }
    // The header's text sits in the header, the close button in the pop-up.
    EXPECT_EQ(parts.header->Object().Parent()->Name(), "PopUpHeader");
    EXPECT_NE(parts.popup->Object().FindRecursive("ClosePopUp"), nullptr);
    EXPECT_EQ(parts.header->text, "Level 12");
    EXPECT_EQ(parts.header->weight, platform::FontWeight::Bold);
    EXPECT_EQ(parts.header->color, glm::vec4(1.0f));
    EXPECT_EQ(parts.body->text, "Reach the goals in 20 moves.");
}

TEST_F(PopupPanelTest, DimsTheScreenUnderARoundedPanelWithItsRibbonOnTop) {
    const platform::Rect screen = parts.root->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_EQ(screen.size, glm::vec2(1080.0f, 1920.0f));
    const auto* dim = parts.root->GetComponent<platform::UiImage>();
    // Strictly between 0 and 1: the background must darken the screen and still let it show
    // through.
    EXPECT_LT(dim->color.a, 1.0f);
    EXPECT_GT(dim->color.a, 0.0f);

    const platform::Rect popup = parts.popup->ScreenRect();
    EXPECT_EQ(popup.min, glm::vec2(90.0f, 460.0f));
    const platform::Rect header = Screen("PopUpHeader");
    // Y grows upwards here, so Max() is the top right corner. Sharing it, and the full width of
    // 900, puts the ribbon along the panel's top edge.
    EXPECT_EQ(header.Max(), popup.Max());
    EXPECT_FLOAT_EQ(header.size.x, 900.0f);
    EXPECT_FLOAT_EQ(header.size.y, PopupPanel::HEADER_HEIGHT);
    // The close button is in the header's right end, all of it inside the ribbon.
    const platform::Rect close = Screen("ClosePopUp");
    EXPECT_GT(close.min.x, header.Center().x);
    EXPECT_GE(close.min.y, header.min.y);
    EXPECT_LE(close.Max().x, header.Max().x);
    EXPECT_LE(close.Max().y, header.Max().y);
    // The body lies between the ribbon and the button row, which is at the foot.
    const platform::Rect body = Screen("LevelText");
    const platform::Rect row = Screen("Buttons");
    // From the top down the order is ribbon, margin, body, margin, button row, margin, panel edge.
    // The body takes whatever height is left, so a taller ribbon or row shrinks it.
    EXPECT_FLOAT_EQ(body.Max().y, header.min.y - PopupPanel::MARGIN);
    EXPECT_FLOAT_EQ(body.min.y, row.Max().y + PopupPanel::MARGIN);
    EXPECT_FLOAT_EQ(row.min.y, popup.min.y + PopupPanel::MARGIN);

    // Panel and ribbon are sliced with the same round corners; the ribbon's
    // lower corners are square, where it meets the white.
    const auto* panel = parts.popup->Object().Find("Panel")->GetComponent<platform::UiImage>();
    const auto* ribbon = parts.popup->Object().Find("PopUpHeader")->GetComponent<platform::UiImage>();
    EXPECT_EQ(panel->type, platform::UiImage::Type::Sliced);
    EXPECT_EQ(ribbon->type, platform::UiImage::Type::Sliced);
    // The slice border has to equal the corner radius, so that the curve stays in the unstretched
    // corner pieces when the image is drawn at panel size.
    EXPECT_FLOAT_EQ(panel->Border().top, PopupPanel::CORNER_RADIUS);
    EXPECT_FLOAT_EQ(ribbon->Border().top, PopupPanel::CORNER_RADIUS);
    const platform::Image& top = *UiSprites::RoundedTop();
    // Pixels are four bytes each, stored row by row with alpha last. In an image 10 wide, pixel
    // (2, 1) has its alpha at (1 × 10 + 2) × 4 + 3 = 51. Row 0 is the top here, unlike screen
    // coordinates, where y grows upwards.
    auto alpha = [&](int x, int y) { return top.rgba[(static_cast<std::size_t>(y * top.width + x)) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);  // top-left corner cut away
    EXPECT_EQ(alpha(top.width - 1, 0), 0);  // top-right too
    // Bottom corners square (softened only like the straight sides), the
    // lower edge solid so no seam shows where it meets the panel.
    EXPECT_GT(alpha(0, top.height - 1), 200);
    EXPECT_GT(alpha(top.width - 1, top.height - 1), 200);
    EXPECT_EQ(alpha(top.width / 2, top.height - 1), 255);
    EXPECT_GT(alpha(top.width / 2, 0), 200);  // a straight top edge
}

TEST_F(PopupPanelTest, TheCloseButtonClicksAndTapsBesideThePanelReachNothingBelow) {
    const glm::vec2 onClose = Screen("ClosePopUp").Center();
    const RectTransform* face = parts.close->Object().Find("Face")->GetComponent<RectTransform>();
    // Taken before the press, as the resting height that the sunk and the released face are both
    // measured against.
    const float rest = face->ScreenRect().min.y;
    backend.PressPointer(onClose);
    loop.RunFrame();
    EXPECT_FLOAT_EQ(face->ScreenRect().min.y, rest - PopupPanel::CLOSE_SINK);  // held: pushed in
    // Holding the button is not yet a click; the count goes up on release.
    EXPECT_EQ(closes, 0);
    backend.ReleasePointer(onClose);
    loop.RunFrame();
    EXPECT_FLOAT_EQ(face->ScreenRect().min.y, rest);
    EXPECT_EQ(closes, 1);
    // Beside the panel the dimmed background takes the tap.
    const glm::vec2 beside(40.0f, 40.0f);
    // The point (40, 40) is left of the panel, which begins at x 90. The control found there must
    // be the root, so a tap does not fall through to the screen underneath.
    EXPECT_EQ(canvas->ControlAt(beside), parts.root->GetComponent<RectTransform>());
    Tap(beside);
    // The ribbon's text is no close control either: after both taps the count still stands at the
    // one real click.
    Tap(Screen("PopUpHeaderText").Center());
    EXPECT_EQ(closes, 1);
}

TEST_F(PopupPanelTest, ButtonsShareTheFootRowSideBySide) {
    // No frame is run in this test, so the row must already be arranged when the rectangles are
    // read straight after AddButton.
    platform::Button& first = PopupPanel::AddButton(scene, parts, "PlayButton", "Play", PrimaryButton::Kind::Go);
    const platform::Rect row = Screen("Buttons");
    const platform::Rect alone = first.Object().GetComponent<RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(alone.size.x, 480.0f);  // one button: its full width, centred
    EXPECT_FLOAT_EQ(alone.Center().x, row.Center().x);

    PopupPanel::AddButton(scene, parts, "ShopButton", "Shop", PrimaryButton::Kind::Buy);
    // Both rectangles are read after the second button was added, because the first one moves to
    // make room for it.
    const platform::Rect left = Screen("PlayButton");
    const platform::Rect right = Screen("ShopButton");
    EXPECT_FLOAT_EQ(left.size.x, right.size.x);
    EXPECT_GE(left.min.x, row.min.x);
    EXPECT_LE(right.Max().x, row.Max().x);
    EXPECT_GT(right.min.x, left.Max().x);  // a gap between them
    // The space left over at both ends agrees to within a pixel, so the pair is centred in the
    // row: with 20 on the left, the right may have 19 to 21.
    EXPECT_NEAR(left.min.x - row.min.x, row.Max().x - right.Max().x, 1.0f);
    EXPECT_FLOAT_EQ(left.min.y, row.min.y);
    EXPECT_FLOAT_EQ(left.size.y, row.size.y);
}

TEST_F(PopupPanelTest, ALayoutMayNameThePanelAndAButtonsLabel) {
    const TextAssets assets;
    const platform::Layouts layouts(assets, WidgetKinds());
    // "panelName" replaces the panel's usual name "Popup", and "labelName" names the text object
    // inside the button. The button itself goes in through "content", not through AddButton.
    const std::optional<Json> layout = json::Parse(R"({"name": "HowToPlay", "kind": "Popup", "panelName": "PopUp",
        "content": [{"name": "SoundButton", "kind": "PrimaryButton", "label": "Sounds On",
                     "labelName": "SoundButtonText", "rect": {"size": [600, 120]}}]})");
    ASSERT_TRUE(layout);
    platform::SceneObject* root = layouts.Build(*layout, scene, &canvasObject);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->Find("PopUp"), nullptr);
    // Names are matched by case, so "PopUp" does not answer to "Popup". The fixture's own panel
    // has a "Popup" as well, but the search starts at the new root and does not reach it.
    EXPECT_EQ(root->FindRecursive("Popup"), nullptr);
    const platform::SceneObject* label = root->FindRecursive("SoundButtonText");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Parent()->Name(), "Face");  // it sinks with the face
    EXPECT_EQ(label->GetComponent<platform::UiText>()->text, "Sounds On");
}

}  // namespace
}  // namespace quillmere
