#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextFit.h"

namespace quillmere::platform {
namespace {

// Every byte is half an em wide; lines are one em tall.
class HalfEmMetrics final : public FontMetrics {
public:
    float Width(std::string_view text, FontWeight /*weight*/) const override {
        return static_cast<float>(text.size()) * 0.5f;
    }
    float LineHeight(FontWeight /*weight*/) const override { return 1.0f; }
};

class TextFitTest : public ::testing::Test {
protected:
    void SetUp() override { loop.RunFrame(); }

    // A one-line text of size 40 (20 units a letter) in a rect of `size` at `position`.
    UiText& Text(const char* name, SceneObject& parent, const std::string& text, glm::vec2 size,
                 glm::vec2 position = glm::vec2(0.0f)) {
        SceneObject& object = scene.CreateObject(name, &parent);
        auto& rect = object.AddComponent<RectTransform>();
        rect.sizeDelta = size;
        rect.anchoredPosition = position;
        auto& ui = object.AddComponent<UiText>();
        ui.text = text;
        ui.fontSize = 40.0f;
        // Kept on one line, a text needs its letter count times 20 in width and 40 in height.
        ui.wrap = false;
        return ui;
    }
    SceneObject& Picture(const char* name, SceneObject& parent, glm::vec2 size, glm::vec2 position) {
        SceneObject& object = scene.CreateObject(name, &parent);
        auto& rect = object.AddComponent<RectTransform>();
        rect.sizeDelta = size;
        rect.anchoredPosition = position;
        object.AddComponent<UiImage>();
        return object;
    }
    std::vector<std::string> Clipped() { return ClippedTexts(scene, metrics); }

    // Members are built in the order declared: the loop takes the backend, the scene comes from
    // the loop and the canvas lambda uses the scene. Moving one above what it depends on would use
    // an unbuilt member.
    HalfEmMetrics metrics;
    HeadlessBackend backend{1.0f / 60.0f, {1080.0f, 1920.0f}};
    FrameLoop loop{backend};
    Scene& scene = loop.GetScene();
    SceneObject& canvas = [this]() -> SceneObject& {
        SceneObject& object = scene.CreateObject("Canvas");
        object.AddComponent<Canvas>();
        return object;
    }();
};

TEST_F(TextFitTest, FindsTextsTooBigForTheirRectOrPastTheScreenOrUnderAPictureOfTheirButton) {
    Text("Fits", canvas, "Play", {100.0f, 50.0f}, {0.0f, 300.0f});  // 80 x 40
    Text("TooWide", canvas, "Continue", {100.0f, 50.0f});
    Text("TooLow", canvas, "Go", {100.0f, 30.0f});
    // The 80 units of text fit this rect, but its centre lies at 540 + 560 = 1100 on a screen 1080
    // wide.
    Text("OffScreen", canvas, "Away", {100.0f, 50.0f}, {560.0f, 0.0f});
    // A button whose label runs under a lamp drawn after it, and one whose lamp stays clear.
    for (const float lampX : {30.0f, 80.0f}) {
        SceneObject& button = scene.CreateObject(lampX < 50.0f ? "Crowded" : "Roomy", &canvas);
        button.AddComponent<RectTransform>().sizeDelta = {240.0f, 60.0f};
        button.AddComponent<Button>();
        Picture("Face", button, {240.0f, 60.0f}, {0.0f, 0.0f});  // the background, drawn first
        // The five letters take 100 units, from -50 to 50 around the button's centre. The lamp at
        // 30 covers 15 to 45 and hits them; the one at 80 covers 65 to 95, inside the label's
        // 200-wide rect but clear of the letters.
        Text(lampX < 50.0f ? "CrowdedLabel" : "RoomyLabel", button, "Sound", {200.0f, 60.0f});
        Picture(lampX < 50.0f ? "CrowdedLamp" : "RoomyLamp", button, {30.0f, 30.0f}, {lampX, 0.0f});
    }
    // The comparison fixes the order of the messages too, which here is the order of creation.
    const std::vector<std::string> expected = {
        "TooWide \"Continue\": needs 160 x 40 in 100 x 50",
        "TooLow \"Go\": needs 40 x 40 in 100 x 30",
        "OffScreen \"Away\": reaches past the screen's edge",
        "CrowdedLabel \"Sound\": runs into CrowdedLamp",
    };
    EXPECT_EQ(Clipped(), expected);
}

TEST_F(TextFitTest, ALargerTextSizeGrowsTextsOnlyAsFarAsTheirRectsHoldThem) {
    UiText& roomy = Text("Roomy", canvas, "Play", {400.0f, 200.0f});
    // The rect is exactly the 80 x 40 the text needs at size 40, so growing at all would overflow
    // it.
    UiText& tight = Text("Tight", canvas, "Play", {80.0f, 40.0f});
    UiText& overflowing = Text("Overflowing", canvas, "Continue", {100.0f, 50.0f});
    const auto size = [this](const UiText& text) {
        const glm::vec2 area = text.Object().GetComponent<RectTransform>()->LocalRect().size;
        return text.Layout(metrics, area, scene.GetInput().TextScale()).fontSize;
    };
    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        scene.GetInput().SetTextScale(scale);
        EXPECT_FLOAT_EQ(size(roomy), 40.0f * scale) << scale;
        EXPECT_FLOAT_EQ(size(tight), 40.0f) << "no room to grow at " << scale;
        EXPECT_FLOAT_EQ(size(overflowing), 40.0f) << "never smaller than without the text size, at " << scale;
        // What does not fit at its own size is reported at every size; nothing else is.
        EXPECT_EQ(Clipped(), std::vector<std::string>{"Overflowing \"Continue\": needs 160 x 40 in 100 x 50"}) << scale;
    }
}

TEST_F(TextFitTest, TextsSharingAGroupTakeTheSmallestSizeAnyShownOneFitsAt) {
    // A pop-up's labels: "Keep playing" (6 em) shrinks to 20 in its 120-unit
    // button, so "Go" beside it follows; a hidden one and one in a nested
    // group do not pull the others down; a text that does not share keeps its own.
    SceneObject& popup = scene.CreateObject("Popup", &canvas);
    popup.AddComponent<RectTransform>().sizeDelta = {1000.0f, 1000.0f};
    popup.AddComponent<UiTextGroup>();
    const auto label = [&](const char* name, SceneObject& parent, const std::string& text, float width) -> UiText& {
        UiText& ui = Text(name, parent, text, {width, 50.0f});
        ui.shrinkToFit = true;
        ui.minFontSize = 10.0f;
        ui.sharesGroupSize = true;
        return ui;
    };
    UiText& go = label("Go", popup, "Go", 200.0f);
    SceneObject& face = scene.CreateObject("Face", &popup);
    face.AddComponent<RectTransform>().sizeDelta = {200.0f, 60.0f};
    UiText& keep = label("Keep", face, "Keep playing", 120.0f);
    UiText& hidden = label("Hidden", popup, "A long label, hidden", 100.0f);
    hidden.Object().SetActive(false);
    SceneObject& inner = scene.CreateObject("Inner", &popup);
    inner.AddComponent<RectTransform>().sizeDelta = {400.0f, 400.0f};
    inner.AddComponent<UiTextGroup>();
    UiText& nested = label("Nested", inner, "Play", 200.0f);
    UiText& plain = Text("Header", popup, "Header", {300.0f, 50.0f});
    const auto size = [this](const UiText& text) {
        const glm::vec2 area = text.Object().GetComponent<RectTransform>()->LocalRect().size;
        return text.Layout(metrics, area, scene.GetInput().TextScale()).fontSize;
    };
    EXPECT_FLOAT_EQ(size(keep), 20.0f);
    EXPECT_FLOAT_EQ(size(go), 20.0f);
    EXPECT_FLOAT_EQ(size(nested), 40.0f);
    EXPECT_FLOAT_EQ(size(plain), 40.0f);
    // Shown, the hidden one is the smallest (10) and the others follow; a
    // shorter text lets them grow back.
    hidden.Object().SetActive(true);
    EXPECT_FLOAT_EQ(size(go), 10.0f);
    EXPECT_FLOAT_EQ(size(keep), 10.0f);
    hidden.Object().SetActive(false);
    keep.text = "Keep";
    EXPECT_FLOAT_EQ(size(go), 40.0f);
    EXPECT_FLOAT_EQ(size(keep), 40.0f);
}

}  // namespace
}  // namespace quillmere::platform
