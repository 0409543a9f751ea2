/*
 * Drives the UI controls through a whole FrameLoop on the headless backend: scroll lists, buttons
 * and input fields. The fixture makes a canvas and runs one frame; a test then hangs elements
 * under the canvas, feeds pointer, key or text input to the backend and runs frames so that the
 * controls take it in. Results are read from the components, from listeners that count clicks or
 * from the end-of-edit callback. Input given to the backend has no effect on a control until the
 * next RunFrame.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"

namespace quillmere::platform {
namespace {

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override { loop.RunFrame(); }
    // A new element sits at the centre of its parent until a test moves it. Under the canvas that
    // is (540, 960), so a 600 × 800 list covers x 240 to 840 and y 560 to 1360. The scene owns the
    // element; the reference is only borrowed.
    RectTransform& Element(const char* name, SceneObject& parent, glm::vec2 size) {
        RectTransform& rect = scene.CreateObject(name, &parent).AddComponent<RectTransform>();
        rect.sizeDelta = size;
        return rect;
    }
    // Press, move and release get a frame each, so the controls see the drag as separate steps.
    // With from equal to to it is a plain click, and some tests use it so.
    void Drag(glm::vec2 from, glm::vec2 to) {
        backend.PressPointer(from);
        loop.RunFrame();
        backend.MovePointer(to);
        loop.RunFrame();
        backend.ReleasePointer(to);
        loop.RunFrame();
    }

    // The order of these members counts: loop is built on backend, scene is taken from loop, and
    // the canvas is created in scene. Destruction runs the other way, so the loop goes before the
    // backend it refers to.
    HeadlessBackend backend;
    FrameLoop loop{backend};
    Scene& scene = loop.GetScene();
    SceneObject& canvasObject = [this]() -> SceneObject& {
        SceneObject& object = scene.CreateObject("Canvas");
        object.AddComponent<Canvas>();
        return object;
    }();
};

TEST_F(ControlsTest, ScrollListDragsItsContentWithinBounds) {
    RectTransform& view = Element("List", canvasObject, {600.0f, 800.0f});
    ScrollList& list = view.Object().AddComponent<ScrollList>();
    RectTransform& content = Element("Content", view.Object(), {600.0f, 2000.0f});
    // With anchor and pivot both at the top, an anchoredPosition.y of 0 puts the two tops together
    // and larger values move the content up. The range is 0 to 2000 − 800 = 1200.
    content.anchorMin = content.anchorMax = {0.5f, 1.0f};
    content.pivot = {0.5f, 1.0f};  // top aligned with the view's top
    list.content = &content;

    Drag({540.0f, 900.0f}, {540.0f, 1200.0f});  // up by 300: the list scrolls down
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 300.0f);
    // Starts from the 300 of the last drag: 300 + 1000 = 1300, held at 1200.
    Drag({540.0f, 900.0f}, {540.0f, 1900.0f});  // far: stops with the bottom at the view's bottom
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 1200.0f);
    Drag({540.0f, 1300.0f}, {540.0f, 100.0f});  // back past the top: the top stays at the view's top
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 0.0f);
    Drag({540.0f, 900.0f}, {800.0f, 900.0f});  // sideways does nothing on a vertical list
    EXPECT_FLOAT_EQ(content.anchoredPosition.x, 0.0f);
    // The point (100, 100) is left of and below the list. Had the drag counted, its 500 upwards
    // would show in y.
    Drag({100.0f, 100.0f}, {100.0f, 600.0f});  // a drag that starts outside does not scroll it
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 0.0f);
}

TEST_F(ControlsTest, AButtonScrolledOutOfAListIsOutOfReach) {
    RectTransform& view = Element("List", canvasObject, {600.0f, 800.0f});  // y 560 to 1360
    // No content is set, so nothing scrolls here; the list serves just to cut off what lies
    // outside it.
    view.Object().AddComponent<ScrollList>();
    RectTransform& row = Element("Row", view.Object(), {600.0f, 200.0f});
    row.anchoredPosition = {0.0f, 500.0f};  // y 1360 to 1560: just above the list
    int rowClicks = 0;
    row.Object().AddComponent<Button>().AddListener([&] { ++rowClicks; });
    RectTransform& header = Element("Header", canvasObject, {600.0f, 200.0f});
    header.anchoredPosition = {0.0f, 500.0f};
    header.Object().SetSiblingIndex(0);  // under the list: the row would be topmost there
    int headerClicks = 0;
    header.Object().AddComponent<Button>().AddListener([&] { ++headerClicks; });

    // The centre of both row and header. The row lies in front, so a click that reaches the header
    // shows that the cut-off row was passed over and did not swallow it.
    Drag({540.0f, 1460.0f}, {540.0f, 1460.0f});
    EXPECT_EQ(rowClicks, 0);
    EXPECT_EQ(headerClicks, 1);
    row.anchoredPosition = {0.0f, 0.0f};  // scrolled back into the list
    Drag({540.0f, 960.0f}, {540.0f, 960.0f});
    EXPECT_EQ(rowClicks, 1);
}

TEST_F(ControlsTest, ADragOverAButtonIsNoClick) {
    RectTransform& rect = Element("Item", canvasObject, {600.0f, 600.0f});
    rect.Object().AddComponent<UiImage>();
    int clicks = 0;
    rect.Object().AddComponent<Button>().AddListener([&] { ++clicks; });
    // Both drags stay within the button, which covers y 660 to 1260, so the distance decides and
    // not leaving it: 100 is a drag, about 7 is still a click.
    Drag({540.0f, 900.0f}, {540.0f, 1000.0f});
    EXPECT_EQ(clicks, 0);
    Drag({540.0f, 900.0f}, {545.0f, 905.0f});  // a small wobble still clicks
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, InputFieldTakesTypingWhileFocused) {
    RectTransform& rect = Element("Name", canvasObject, {600.0f, 120.0f});
    InputField& field = rect.Object().AddComponent<InputField>();
    field.characterLimit = 5;
    UiText& shown = Element("Text", rect.Object(), {600.0f, 120.0f}).Object().AddComponent<UiText>();
    std::vector<std::string> ended;
    field.onEndEdit = [&](const std::string& text) { ended.push_back(text); };

    // Text typed without focus is dropped, not kept for later: it does not turn up once the field
    // is focused.
    backend.TypeText("ignored");  // not focused yet
    loop.RunFrame();
    EXPECT_EQ(field.text, "");

    backend.PressPointer({540.0f, 960.0f});
    backend.ReleasePointer({540.0f, 960.0f});
    loop.RunFrame();
    EXPECT_TRUE(field.IsFocused());
    backend.TypeText("Zoë");  // three characters, four bytes
    loop.RunFrame();
    // Three characters are there and the limit is 5, so "ab" is taken and the rest cut off.
    backend.TypeText("abcdef");
    loop.RunFrame();
    EXPECT_EQ(field.text, "Zoëab");  // five characters at most
    // Each press is let go before the next so that it counts as a new one. The text goes from
    // "Zoëab" to "Zoëa", "Zoë" and "Zo".
    backend.PressKey(Key::Backspace);
    backend.ReleaseKey(Key::Backspace);
    loop.RunFrame();
    backend.PressKey(Key::Backspace);
    backend.ReleaseKey(Key::Backspace);
    loop.RunFrame();
    backend.PressKey(Key::Backspace);
    loop.RunFrame();
    EXPECT_EQ(field.text, "Zo");  // the two-byte ë went whole
    EXPECT_EQ(shown.text, "Zo");
    backend.ReleaseKey(Key::Backspace);
    backend.PressKey(Key::Enter);
    loop.RunFrame();
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Zo"}));

    // A press elsewhere also ends an edit.
    field.Focus();
    // Outside the field, which covers x 240 to 840 and y 900 to 1020. The press alone ends the
    // edit, and the callback runs again although the text is unchanged.
    backend.PressPointer({10.0f, 10.0f});
    loop.RunFrame();
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(ControlsTest, AFocusedInputFieldShowsABlinkingCaretAfterItsText) {
    RectTransform& rect = Element("Name", canvasObject, {600.0f, 120.0f});
    InputField& field = rect.Object().AddComponent<InputField>();
    UiText& shown = Element("Text", rect.Object(), {600.0f, 120.0f}).Object().AddComponent<UiText>();
    // Looked up anew on each call, because the caret may not exist before the first edit.
    auto caret = [&]() -> SceneObject* { return shown.Object().FindRecursive("Caret"); };
    loop.RunFrame();
    EXPECT_TRUE(caret() == nullptr || !caret()->ActiveInHierarchy()) << "no caret before the edit";
    field.Focus();
    loop.RunFrame();
    ASSERT_NE(caret(), nullptr);
    EXPECT_TRUE(caret()->ActiveInHierarchy());
    // It blinks: off and on again within a second and a half.
    bool off = false;
    bool onAgain = false;
    // 90 frames make the second and a half at 60 frames a second.
    for (int frame = 0; frame < 90; ++frame) {
        loop.RunFrame();
        if (!caret()->ActiveInHierarchy()) off = true;
        // Counts only after the caret has been off, so being lit from the start is not taken for a
        // blink.
        if (off && caret()->ActiveInHierarchy()) onAgain = true;
    }
    EXPECT_TRUE(off);
    EXPECT_TRUE(onAgain);
    EXPECT_EQ(shown.text, "") << "the caret is not part of the text";
    backend.PressKey(Key::Enter);
    loop.RunFrame();
    EXPECT_FALSE(caret()->ActiveInHierarchy()) << "the edit is over";
}

}  // namespace
}  // namespace quillmere::platform
