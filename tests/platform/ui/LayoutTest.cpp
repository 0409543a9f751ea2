/*
 * Checks how layout files and JSON nodes become scene objects with their components. Layouts takes
 * the text assets, and optionally a table of extra kinds and the sprites; Instantiate builds a
 * named layout under a parent, and Build does the same from a parsed node. Values or kinds it
 * can't use turn into defaults and a log line, while a missing or refused name gives null, so the
 * tests hold a Log::Capture around the call and check both the tree and the log.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/TextAssets.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/render/Image.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

namespace quillmere::platform {
namespace {

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override { loop.RunFrame(); }

    const TextAssets assets{std::filesystem::path(QUILLMERE_TEST_DATA) / "assets"};

    HeadlessBackend backend;
    FrameLoop loop{backend};
    Scene& scene = loop.GetScene();
    // Created by an initialiser that uses scene, so it has to stay below scene, as scene has to
    // stay below loop and loop below backend.
    SceneObject& canvas = [this]() -> SceneObject& {
        SceneObject& object = scene.CreateObject("Canvas");
        object.AddComponent<Canvas>();
        return object;
    }();
};

TEST_F(LayoutTest, BuildsTheTreeWithItsControls) {
    Resources sprites;
    auto coin = std::make_shared<Image>();
    coin->width = coin->height = 1;
    coin->rgba = {255, 200, 0, 255};
    // Registered before the layout is built, under the name by which the close button's image
    // finds it. The check on sprite further down compares pointers, so the image must share this
    // very picture.
    sprites.RegisterSprite("CoinIcon", coin);
    // Has to be alive before Instantiate, as the lines checked later are written while the tree is
    // built.
    Log::Capture capture;
    SceneObject* view = Layouts(assets, {}, &sprites).Instantiate("_Views/Sample", scene, &canvas);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Name(), "SampleView");

    SceneObject* close = view->FindRecursive("ClosePopUp");
    ASSERT_NE(close, nullptr);
    ASSERT_NE(close->GetComponent<Button>(), nullptr);
    EXPECT_EQ(close->GetComponent<UiImage>()->sprite, coin);
    EXPECT_NE(close->Find("Cross"), nullptr);
    // In screen points from the bottom-left, so y 1800 is near the top. The same rectangle later
    // gives the point to click.
    const Rect closeRect = close->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(closeRect.Center().x, 960.0f, 1e-3f);
    EXPECT_NEAR(closeRect.Center().y, 1800.0f, 1e-3f);

    SceneObject* title = view->Find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<UiText>()->text, "Shop");
    EXPECT_EQ(title->GetComponent<UiText>()->fontSize, 72.0f);
    EXPECT_EQ(view->Find("Background")->GetComponent<UiImage>()->color, glm::vec4(0.2f, 0.3f, 0.5f, 0.9f));

    // Sliced images with their corners; a bad border or scale leaves the sprite's own, with a line.
    const auto* panel = view->Find("Panel")->GetComponent<UiImage>();
    EXPECT_EQ(panel->type, UiImage::Type::Sliced);
    // An ASSERT, since the next line reads through the optional. The four sizes are left 4, bottom
    // 6, right 8 and top 10.
    ASSERT_TRUE(panel->border.has_value());
    EXPECT_EQ(*panel->border, (SliceBorder{4.0f, 6.0f, 8.0f, 10.0f}));
    EXPECT_FLOAT_EQ(panel->pixelsPerUnit, 2.0f);
    const auto* ribbon = view->Find("Ribbon")->GetComponent<UiImage>();
    EXPECT_EQ(ribbon->type, UiImage::Type::Sliced);
    // A refused border leaves the optional empty while the image stays sliced, so the sprite's own
    // border applies.
    EXPECT_FALSE(ribbon->border.has_value());
    EXPECT_FLOAT_EQ(ribbon->pixelsPerUnit, 1.0f);
    EXPECT_TRUE(capture.Contains("Layout border of Ribbon is not four sizes of 0 or more"));
    EXPECT_EQ(view->Find("Background")->GetComponent<UiImage>()->type, UiImage::Type::Simple);

    // Bad values fall back to defaults; unknown kinds become panels, with a line.
    SceneObject* hidden = view->Find("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_EQ(hidden->GetComponent<RectTransform>()->sizeDelta, glm::vec2(100.0f));
    EXPECT_TRUE(capture.Contains("Unknown layout kind \"Wobble\""));

    // The button clicks through the canvas.
    int clicks = 0;
    close->GetComponent<Button>()->AddListener([&] { ++clicks; });
    // Press and release get a frame each, and the listener runs once for the pair.
    backend.PressPointer(closeRect.Center());
    loop.RunFrame();
    backend.ReleasePointer(closeRect.Center());
    loop.RunFrame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(LayoutTest, MissingOrUnsafeNamesAreLogLines) {
    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"_Views/Nothing", "Layout not found: _Views/Nothing"},
        {"../../etc/passwd", "Not a layout name: ../../etc/passwd"},
        {"/etc/passwd", "Not a layout name: /etc/passwd"},
        {"_Views/Shop;rm", "Not a layout name: _Views/Shop;rm"},
    };
    const Layouts layouts(assets);
    for (const auto& c : cases) {
        // A fresh capture for each case, so a line logged for one name cannot satisfy the check of
        // another. The text also tells a well-formed name with no layout behind it from one
        // refused for its form.
        Log::Capture capture;
        EXPECT_EQ(layouts.Instantiate(c.name, scene, &canvas), nullptr) << c.name;
        EXPECT_TRUE(capture.Contains(c.line)) << c.name;
    }
}

// A kind is the table's of the loader that builds the layout: two loaders
// side by side build the same element each with its own kinds, and one
// without the kind makes a plain panel.
TEST_F(LayoutTest, EachLoaderBuildsTheKindsOfItsOwnTable) {
    const Json node = Json::parse(R"({"name": "Root", "children": [{"name": "Star", "kind": "Star"}]})");
    LayoutKinds stars;
    // The builder receives an object that already exists and only adds to it; the node, the scene
    // and the loader are there for kinds that need them.
    stars.Add("Star", [](const Json&, SceneObject& object, Scene&, const Layouts&) { object.AddComponent<UiText>(); });
    // The table is moved into the loader, so stars is not to be used after this.
    const Layouts withStars(assets, std::move(stars));
    const Layouts plain(assets);

    SceneObject* built = withStars.Build(node, scene, &canvas);
    ASSERT_NE(built, nullptr);
    EXPECT_NE(built->FindRecursive("Star")->GetComponent<UiText>(), nullptr);
    // Opened after the first build, so the line found below comes from the loader without the
    // kind.
    Log::Capture capture;
    SceneObject* fallback = plain.Build(node, scene, &canvas);
    ASSERT_NE(fallback, nullptr);
    // The child is still made under its name, which is why it can be looked up; it just lacks the
    // component the kind would have added.
    EXPECT_EQ(fallback->FindRecursive("Star")->GetComponent<UiText>(), nullptr);
    EXPECT_TRUE(capture.Contains("Unknown layout kind \"Star\" for Star; made a panel."));
}

}  // namespace
}  // namespace quillmere::platform
