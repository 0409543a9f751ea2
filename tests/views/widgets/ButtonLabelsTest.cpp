/*
 * Builds the game's JSON layouts one by one in a headless scene and checks that neighbouring
 * button labels come out at the same font size. For a layout, the whole tree is switched on, one
 * frame is run, and the labels marked as sharing a group size are collected. Pairs of them are
 * then measured with the real fonts at three text scales; PanelOf and ButtonOf decide which pairs
 * belong together.
 */
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/TextAssets.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/sdl/TtfFonts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "views/widgets/WidgetKinds.h"

namespace quillmere {
namespace {

using platform::RectTransform;
using platform::SceneObject;
using platform::UiText;

// Switches on the object and then its whole subtree, so labels on panels that start hidden are
// measured too.
void ShowAll(SceneObject& object) {
    object.SetActive(true);
    for (SceneObject* child : object.Children()) ShowAll(*child);
}

// Appends matching texts parent first, and goes on below a match as well; texts without the
// shared-size flag are passed over.
void Labels(SceneObject& object, std::vector<const UiText*>& out) {
    if (const UiText* text = object.GetComponent<UiText>(); text != nullptr && text->sharesGroupSize)
        out.push_back(text);
    for (SceneObject* child : object.Children()) Labels(*child, out);
}

// The pop-up panel a label is on: the ancestor that carries the ribbon "PopUpHeader".
const SceneObject* PanelOf(const SceneObject& object) {
    // The search starts at the parent and stops at the nearest ancestor with the ribbon as a
    // direct child. Null means the label is on no pop-up, which the test treats as being on the
    // screen itself.
    for (const SceneObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
        for (const SceneObject* child : up->Children()) {
            if (child->Name() == "PopUpHeader") return up;
        }
    }
    return nullptr;
}

// The button a label belongs to (the one with the pointer).
const RectTransform& ButtonOf(const UiText& label) {
    // Starts at the label's own object and ends at the topmost one if no Button is met. The object
    // it ends on must have a RectTransform, as the result is dereferenced.
    const SceneObject* up = &label.Object();
    while (up->Parent() != nullptr && up->GetComponent<platform::Button>() == nullptr) up = up->Parent();
    return *up->GetComponent<RectTransform>();
}

// Every layout of the game, as its resource name ("_Views/Settings").
std::vector<std::string> LayoutNames(const platform::Layouts& layouts) {
    std::vector<std::string> names;
    const std::filesystem::path& root = layouts.Folder();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        // The path is made relative and loses its extension, and generic_string keeps forward
        // slashes on every platform, as resource names need.
        names.push_back(std::filesystem::relative(entry.path(), root).replace_extension().generic_string());
    }
    return names;
}

// Buttons side by side in a pop-up, or in a row on a screen, are labelled at
// one size, whatever their labels' lengths and at every text size: the
// labels that shrink to fit their pill take their neighbours down with them.
TEST(ButtonLabelsTest, APopUpsButtonsAndARowsButtonsShareOneLabelSize) {
    const TextAssets assets;
    const platform::Layouts layouts(assets, WidgetKinds());
    const platform::TtfFonts fonts;
    ASSERT_TRUE(fonts.Loaded(platform::FontWeight::Bold));
    const std::vector<std::string> names = LayoutNames(layouts);
    // Guards against a pass on an empty or wrong folder, where the loop below would compare
    // nothing.
    ASSERT_GT(names.size(), 20u);
    int compared = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        platform::HeadlessBackend backend{1.0f / 60.0f, {1080.0f, 1920.0f}};
        platform::FrameLoop loop{backend};
        platform::Scene& scene = loop.GetScene();
        SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<platform::Canvas>();
        SceneObject* layout = layouts.Instantiate(name, scene, &canvas);
        ASSERT_NE(layout, nullptr);
        ShowAll(*layout);
        loop.RunFrame();
        std::vector<const UiText*> labels;
        Labels(*layout, labels);
        for (const float scale : {1.0f, 1.5f, 2.0f}) {
            scene.GetInput().SetTextScale(scale);
            // Lays the label out in its own rectangle and returns the size it settled on after
            // shrinking. The scale passed here must match the one set on the scene's input.
            const auto size = [&](const UiText& text) {
                return text.Layout(fonts, text.Object().GetComponent<RectTransform>()->LocalRect().size, scale)
                    .fontSize;
            };
            for (std::size_t i = 0; i < labels.size(); ++i) {
                // Starting at i + 1 takes a pair once: four labels give six pairs per scale.
                for (std::size_t j = i + 1; j < labels.size(); ++j) {
                    const SceneObject* panel = PanelOf(labels[i]->Object());
                    const platform::Rect a = ButtonOf(*labels[i]).ScreenRect();
                    const platform::Rect b = ButtonOf(*labels[j]).ScreenRect();
                    // True when the vertical spans overlap. Buttons at y 100 to 200 and 150 to 250
                    // count as a row; 100 to 200 and 200 to 300 merely touch and do not.
                    const bool sideBySide = a.min.y < b.Max().y && b.min.y < a.Max().y;
                    // Labels on the same pop-up are compared wherever they stand; off a pop-up
                    // they must also share a row.
                    if (panel != PanelOf(labels[j]->Object()) || (panel == nullptr && !sideBySide)) continue;
                    ++compared;
                    EXPECT_FLOAT_EQ(size(*labels[i]), size(*labels[j]))
                        << "\"" << labels[i]->text << "\" and \"" << labels[j]->text << "\" at text size " << scale;
                }
            }
        }
    }
    // Fails if the flag or the pairing rules stop matching, which would otherwise leave the test
    // with little to check.
    EXPECT_GT(compared, 100);
}

}  // namespace
}  // namespace quillmere
