#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/loop/FrameLoop.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/TtfFonts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace quillmere::platform {
namespace {

// Drawn with SDL's offscreen video driver and Mesa's software renderer: no
// display needed. Skipped where the machine has no EGL at all.
class SdlRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlBackend::Options options;
        options.width = 90;
        options.height = 160;
        options.hidden = true;
        options.fixedFrameTime = 1.0f / 60.0f;
        backend = SdlBackend::Create(options);
        if (!backend) GTEST_SKIP() << "no offscreen GL ES 3.0 here";
        loop = std::make_unique<FrameLoop>(*backend);
    }

    // A black screen and a canvas of one pixel per unit over it.
    SceneObject& CanvasOverBlack() {
        Scene& scene = loop->GetScene();
        SceneObject& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.localPosition = {0.0f, 0.0f, -10.0f};
        cameraObject.AddComponent<Camera>().backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        SceneObject& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>().referenceResolution = {90.0f, 160.0f};
        return canvasObject;
    }

    // The world's camera, 10 units off: 16 units tall on the 160-pixel screen, 10 pixels a unit.
    Camera& WorldCamera(glm::vec4 background = {0.0f, 0.0f, 0.0f, 1.0f}) {
        SceneObject& cameraObject = loop->GetScene().CreateObject("Main Camera");
        cameraObject.localPosition = {0.0f, 0.0f, -10.0f};
        Camera& camera = cameraObject.AddComponent<Camera>();
        camera.orthographicSize = 8.0f;
        camera.backgroundColor = background;
        return camera;
    }

    glm::u8vec4 Pixel(int x, int yFromTop) const {
        const Image& image = backend->LastCapture();
        const std::size_t at =
            (static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) *
            4;
        return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
    }

    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<FrameLoop> loop;
};

std::shared_ptr<const Mesh> Cube() {
    auto mesh = std::make_shared<Mesh>();
    for (int i = 0; i < 8; ++i) {
        mesh->positions.push_back(
            {(i & 1) != 0 ? 0.5f : -0.5f, (i & 2) != 0 ? 0.5f : -0.5f, (i & 4) != 0 ? 0.5f : -0.5f});
    }
    mesh->indices = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                     2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    mesh->Facet();
    return mesh;
}

TEST_F(SdlRenderTest, DrawsBackgroundSpritesAndMeshes) {
    Scene& scene = loop->GetScene();
    Camera& camera = WorldCamera({0.0f, 0.0f, 1.0f, 1.0f});

    SceneObject& sprite = scene.CreateObject("Sprite");
    sprite.localPosition = {-2.5f, 4.0f, 0.0f};
    SpriteRenderer& quad = sprite.AddComponent<SpriteRenderer>();
    quad.color = {1.0f, 0.0f, 0.0f, 1.0f};
    quad.size = {2.0f, 2.0f};

    SceneObject& cube = scene.CreateObject("Cube");
    cube.localPosition = {2.0f, -4.0f, 0.0f};
    cube.localScale = glm::vec3(3.0f);
    MeshRenderer& renderer = cube.AddComponent<MeshRenderer>();
    renderer.mesh = Cube();
    renderer.material.SetColor("_Color", {0.0f, 1.0f, 0.0f, 1.0f});

    backend->RequestCapture();
    loop->RunFrame();
    const Image& image = backend->LastCapture();
    ASSERT_EQ(image.width, 90);
    ASSERT_EQ(image.height, 160);

    EXPECT_EQ(Pixel(5, 5), glm::u8vec4(0, 0, 255, 255));  // background corner
    // The sprite: world (−2.5, 4) is pixel (20, 40) from the top-left.
    const glm::u8vec4 red = Pixel(20, 40);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.b, 50);
    // The cube's lit front face around world (2, −4): pixel (65, 120); green, not background.
    const glm::u8vec4 green = Pixel(65, 120);
    EXPECT_GT(green.g, 60);
    EXPECT_LT(green.r, 120);
    EXPECT_LT(green.b, 200);

    // The camera converts the same way the picture shows it.
    const glm::vec3 world = camera.ScreenToWorldPoint({20.0f, 120.0f});
    EXPECT_NEAR(world.x, -2.5f, 1e-4f);
    EXPECT_NEAR(world.y, 4.0f, 1e-4f);
    const glm::vec2 screen = camera.WorldToScreenPoint({2.0f, -4.0f, 0.0f});
    EXPECT_NEAR(screen.x, 65.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 40.0f, 1e-3f);
}

TEST_F(SdlRenderTest, TexturedSpritesAndTextShowTheirPictures) {
    Scene& scene = loop->GetScene();
    WorldCamera();
    // A picture: yellow on its left half, transparent on its right.
    auto image = std::make_shared<Image>();
    image->width = 2;
    image->height = 1;
    image->rgba = {255, 255, 0, 255, 0, 0, 0, 0};
    SceneObject& object = scene.CreateObject("Picture");
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sprite = image;
    sprite.size = {8.0f, 4.0f};
    backend->RequestCapture();
    loop->RunFrame();
    const glm::u8vec4 left = Pixel(15, 80);  // world (−3, 0)
    const glm::u8vec4 right = Pixel(75, 80);  // world (3, 0)
    EXPECT_GT(left.r, 200);
    EXPECT_GT(left.g, 200);
    EXPECT_LT(left.b, 40);
    EXPECT_LT(right.r + right.g + right.b, 40);  // see-through: the black background
}

TEST_F(SdlRenderTest, APictureWithWideTransparentMarginsShowsItsOpaqueTexelsWhereTheyAre) {
    Scene& scene = loop->GetScene();
    WorldCamera();
    // 8 × 8 texels, transparent but for a red one in column 6, row 1 and a green one in column 4, row 4.
    auto image = std::make_shared<Image>();
    image->width = image->height = 8;
    image->rgba.assign(8 * 8 * 4, 0);
    const auto texel = [&](int x, int y) { return &image->rgba[static_cast<std::size_t>(y * 8 + x) * 4]; };
    texel(6, 1)[0] = texel(6, 1)[3] = 255;
    texel(4, 4)[1] = texel(4, 4)[3] = 255;
    SceneObject& object = scene.CreateObject("Picture");
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sprite = image;
    sprite.size = {8.0f, 8.0f};  // pixels 5…85 across, 40…120 down: a texel each 10
    backend->RequestCapture();
    loop->RunFrame();
    EXPECT_GT(Pixel(70, 55).r, 200);
    EXPECT_GT(Pixel(50, 85).g, 200);
    EXPECT_LT(Pixel(20, 55).r + Pixel(70, 105).g + Pixel(50, 55).g, 20);
    // The same picture as a UI element: the same texels, on the canvas's pixels.
    object.SetActive(false);
    SceneObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>().referenceResolution = {90.0f, 160.0f};
    SceneObject& element = scene.CreateObject("Element", &canvasObject);
    RectTransform& rect = element.AddComponent<RectTransform>();
    rect.sizeDelta = {80.0f, 80.0f};
    element.AddComponent<UiImage>().sprite = image;
    backend->RequestCapture();
    loop->RunFrame();
    EXPECT_GT(Pixel(70, 55).r, 200);
    EXPECT_GT(Pixel(50, 85).g, 200);
    EXPECT_LT(Pixel(20, 55).r + Pixel(70, 105).g + Pixel(50, 55).g, 20);
}

TEST_F(SdlRenderTest, TheBackdropIsUnderEveryModelAndSpriteAndFollowsItsChanges) {
    Scene& scene = loop->GetScene();
    WorldCamera();
    auto sprite = [&](const char* name, glm::vec3 at, glm::vec4 color, int order, bool backdrop) -> SceneObject& {
        SceneObject& object = scene.CreateObject(name);
        object.localPosition = at;
        SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
        renderer.color = color;
        renderer.size = {3.0f, 3.0f};
        renderer.sortingOrder = order;
        renderer.backdrop = backdrop;
        return object;
    };
    // A white cell behind a half see-through red cube: the cube shows the cell through, not the black clear colour.
    SceneObject& cell = sprite("Cell", {-2.0f, 4.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 0, true);
    SceneObject& cube = scene.CreateObject("Cube");
    cube.localPosition = {-2.0f, 4.0f, 0.0f};
    cube.localScale = glm::vec3(2.0f);
    MeshRenderer& renderer = cube.AddComponent<MeshRenderer>();
    renderer.mesh = Cube();
    renderer.material.SetColor("_Color", {1.0f, 0.0f, 0.0f, 0.5f});
    // A yellow cube hidden behind an opaque grey one.
    const auto opaqueCube = [&](const char* name, glm::vec3 at, float side, glm::vec4 color) -> SceneObject& {
        SceneObject& object = scene.CreateObject(name);
        object.localPosition = at;
        object.localScale = glm::vec3(side);
        MeshRenderer& mesh = object.AddComponent<MeshRenderer>();
        mesh.mesh = Cube();
        mesh.material.SetColor("_Color", color);
        return object;
    };
    SceneObject& wall = opaqueCube("Wall", {-2.0f, -4.0f, 0.0f}, 2.0f, {0.5f, 0.5f, 0.5f, 1.0f});
    opaqueCube("Behind", {-2.0f, -4.0f, 3.0f}, 1.5f, {1.0f, 1.0f, 0.0f, 1.0f});
    // A blue sprite sorted before the green backdrop sprite it overlaps still goes over it.
    sprite("Under", {2.5f, -4.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, -50, false);
    sprite("Plate", {2.5f, -4.0f, 0.5f}, {0.0f, 1.0f, 0.0f, 1.0f}, 0, true);

    backend->RequestCapture();
    loop->RunFrame();
    const glm::u8vec4 through = Pixel(25, 40);  // world (−2, 4)
    EXPECT_GT(through.r, 200);
    EXPECT_GT(through.g, 60);  // the white cell under the red
    EXPECT_GT(through.b, 60);
    const glm::u8vec4 over = Pixel(70, 120);  // world (2.5, −4)
    EXPECT_LT(over.g, 40);
    EXPECT_GT(over.b, 200);

    // Drawn once and kept: a frame later the same; moved, it is drawn again where it went.
    backend->RequestCapture();
    loop->RunFrame();
    EXPECT_EQ(Pixel(25, 40), through);
    EXPECT_EQ(Pixel(70, 120), over);
    cell.localPosition = {2.0f, 4.0f, 1.0f};
    backend->RequestCapture();
    loop->RunFrame();
    const glm::u8vec4 moved = Pixel(65, 40);  // world (2, 4)
    EXPECT_GT(moved.r + moved.g + moved.b, 700);
    const glm::u8vec4 left = Pixel(25, 40);  // the cube over the black now
    EXPECT_GT(left.r, 60);
    EXPECT_LT(left.g, 40);
    const glm::u8vec4 gone = Pixel(12, 40);  // world (−3.3, 4): in the cell before, beside the cube
    EXPECT_LT(gone.r + gone.g + gone.b, 30);
    const glm::u8vec4 hidden = Pixel(25, 120);  // world (−2, −4)
    EXPECT_LT(std::abs(hidden.r - hidden.b), 30) << "grey, not yellow";
    // The wall gone, what it hid shows: nothing of the last frame's depth is left.
    wall.SetActive(false);
    backend->RequestCapture();
    loop->RunFrame();
    const glm::u8vec4 uncovered = Pixel(25, 120);
    EXPECT_GT(uncovered.r, 150);
    EXPECT_GT(uncovered.g, 150);
    EXPECT_LT(uncovered.b * 2, uncovered.r) << "yellow";
}

TEST_F(SdlRenderTest, OnlyAnOpaquePageOverTheWholeScreenHidesWhatIsUnderIt) {
    Scene& scene = loop->GetScene();
    WorldCamera();
    // A red strip across the whole world, the screen's height.
    SceneObject& red = scene.CreateObject("Red");
    SpriteRenderer& sprite = red.AddComponent<SpriteRenderer>();
    sprite.color = {1.0f, 0.0f, 0.0f, 1.0f};
    sprite.size = {2.0f, 16.0f};
    SceneObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>().referenceResolution = {90.0f, 160.0f};  // one point per pixel
    SceneObject& page = scene.CreateObject("Page", &canvasObject);
    RectTransform& pageRect = page.AddComponent<RectTransform>();
    pageRect.Stretch();
    UiImage& pageImage = page.AddComponent<UiImage>();
    const struct {
        float alpha;
        float inset;  // points short of the top and the bottom
        char centre, top;
    } cases[] = {
        {1.0f, 0.0f, 'b', 'b'},  // opaque over the whole screen
        {0.5f, 0.0f, 'm', 'm'},  // see-through: the red shows through
        {1.0f, 10.0f, 'b', 'r'},  // short of the edges: the red shows above it
    };
    auto colorAt = [&](int x, int y) {
        const glm::u8vec4 p = Pixel(x, y);
        if (p.r > 240 && p.b < 10) return 'r';
        if (p.b > 240 && p.r < 10) return 'b';
        if (p.r > 90 && p.b > 90) return 'm';
        return '?';
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha + c.inset);
        pageImage.color = {0.0f, 0.0f, 1.0f, c.alpha};
        pageRect.sizeDelta = {0.0f, -2.0f * c.inset};
        backend->RequestCapture();
        loop->RunFrame();
        EXPECT_EQ(colorAt(45, 80), c.centre);
        EXPECT_EQ(colorAt(45, 4), c.top);
    }
}

TEST_F(SdlRenderTest, UnderANearlyOpaqueVeilTheWorldShowsFaintlyAndFollowsItsChanges) {
    Scene& scene = loop->GetScene();
    WorldCamera();
    SceneObject& red = scene.CreateObject("Red");  // pixels 35…55 across, the screen's height
    SpriteRenderer& sprite = red.AddComponent<SpriteRenderer>();
    sprite.color = {1.0f, 0.0f, 0.0f, 1.0f};
    sprite.size = {2.0f, 16.0f};
    SceneObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>().referenceResolution = {90.0f, 160.0f};
    SceneObject& veil = scene.CreateObject("Veil", &canvasObject);
    veil.AddComponent<RectTransform>().Stretch();
    veil.AddComponent<UiImage>().color = {0.0f, 0.0f, 0.0f, 0.94f};
    auto frame = [&] {
        backend->RequestCapture();
        loop->RunFrame();
    };
    frame();
    EXPECT_NEAR(Pixel(45, 80).r, 15, 4);  // the red through the veil
    EXPECT_LT(Pixel(15, 80).r, 3);

    // What is over the veil shows at once.
    SceneObject& square = scene.CreateObject("Square", &canvasObject);
    RectTransform& squareRect = square.AddComponent<RectTransform>();
    squareRect.sizeDelta = {10.0f, 10.0f};
    squareRect.anchoredPosition = {0.0f, 40.0f};  // pixels 40…50, 35…45
    square.AddComponent<UiImage>();
    frame();
    EXPECT_GT(Pixel(45, 40).g, 240);
    EXPECT_NEAR(Pixel(45, 80).r, 15, 4);

    // What is under it moves there within a few frames.
    red.localPosition = {-3.0f, 0.0f, 0.0f};  // pixels 5…25
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_NEAR(Pixel(15, 80).r, 15, 4);
    EXPECT_LT(Pixel(45, 80).r, 3);
    // And a veil fading out shows it at once.
    veil.GetComponent<UiImage>()->color.a = 0.5f;
    frame();
    EXPECT_GT(Pixel(15, 80).r, 110);
}

TEST_F(SdlRenderTest, WorldObjectsNearerThanTheCanvasPlaneDrawOverIt) {
    Scene& scene = loop->GetScene();
    WorldCamera();
    auto sprite = [&](const char* name, glm::vec3 at, glm::vec4 color) {
        SceneObject& object = scene.CreateObject(name);
        object.localPosition = at;
        SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
        renderer.color = color;
        renderer.size = {2.0f, 2.0f};
    };
    sprite("Near", {-2.5f, 4.0f, -8.0f}, {1.0f, 0.0f, 0.0f, 1.0f});  // 2 units from the camera: pixels 10…30, 30…50
    sprite("Far", {2.5f, 4.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 1.0f});  // 10 units: pixels 60…80, 30…50

    // A full-screen green panel, and above it a canvas with a white square
    // over the left half of the near sprite.
    SceneObject& mainObject = scene.CreateObject("Canvas");
    Canvas& main = mainObject.AddComponent<Canvas>();
    main.referenceResolution = {90.0f, 160.0f};  // one pixel per unit
    SceneObject& panel = scene.CreateObject("Panel", &mainObject);
    panel.AddComponent<RectTransform>().Stretch();
    panel.AddComponent<UiImage>().color = {0.0f, 1.0f, 0.0f, 1.0f};
    SceneObject& topObject = scene.CreateObject("Dialog");
    Canvas& top = topObject.AddComponent<Canvas>();
    top.referenceResolution = {90.0f, 160.0f};
    top.sortingOrder = 1;
    SceneObject& square = scene.CreateObject("Square", &topObject);
    RectTransform& squareRect = square.AddComponent<RectTransform>();
    squareRect.sizeDelta = {10.0f, 10.0f};
    squareRect.anchoredPosition = {-30.0f, 40.0f};  // pixels 10…20, 35…45
    square.AddComponent<UiImage>();

    auto colorAt = [&](int x, int y) {
        const glm::u8vec4 p = Pixel(x, y);
        if (p.r > 200 && p.g > 200 && p.b > 200) return 'w';
        if (p.r > 200 && p.g < 50 && p.b < 50) return 'r';
        if (p.g > 200 && p.r < 50 && p.b < 50) return 'g';
        if (p.b > 200 && p.r < 50 && p.g < 50) return 'b';
        return '?';
    };
    const struct {
        float planeDistance;
        char near, far, underSquare;
    } cases[] = {
        {0.0f, 'g', 'g', 'w'},  // by default the whole world is under the interface
        {5.0f, 'r', 'g', 'w'},  // the near sprite over the panel, under the higher canvas
        {12.0f, 'r', 'b', 'w'},  // both nearer than the plane
        {1.5f, 'g', 'g', 'w'},  // neither
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.planeDistance);
        main.planeDistance = c.planeDistance;
        backend->RequestCapture();
        loop->RunFrame();
        EXPECT_EQ(colorAt(25, 40), c.near);
        EXPECT_EQ(colorAt(70, 40), c.far);
        EXPECT_EQ(colorAt(15, 40), c.underSquare);
        EXPECT_EQ(colorAt(45, 120), 'g');  // the panel elsewhere
    }
}

TEST_F(SdlRenderTest, CaptureWritesAPng) {
    Scene& scene = loop->GetScene();
    scene.CreateObject("Main Camera").AddComponent<Camera>();
    const std::string path = ::testing::TempDir() + "quillmere_capture.png";
    backend->RequestCapture(path);
    loop->RunFrame();
    EXPECT_TRUE(backend->CaptureWritten());
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    unsigned char signature[8] = {};
    EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
    std::fclose(file);
    EXPECT_EQ(signature[1], 'P');
    EXPECT_EQ(signature[2], 'N');
    EXPECT_EQ(signature[3], 'G');
    std::remove(path.c_str());
}

TEST_F(SdlRenderTest, AChangingTextDoesNotKeepEveryValueItShowed) {
    Scene& scene = loop->GetScene();
    scene.CreateObject("Main Camera").AddComponent<Camera>();
    SceneObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    SceneObject& label = scene.CreateObject("Score", &canvasObject);
    label.AddComponent<RectTransform>().Stretch();
    UiText& score = label.AddComponent<UiText>();
    SceneObject& title = scene.CreateObject("Title", &canvasObject);
    title.AddComponent<RectTransform>().Stretch();
    title.AddComponent<UiText>().text = "Level 3";
    const long frames = GlRenderer::TEXT_KEEP_FRAMES * 5;
    for (long frame = 0; frame < frames; ++frame) {
        score.text = "Score " + std::to_string(frame);
        loop->RunFrame();
    }
    // At most the values of the last two sweeps, and the title that is still shown.
    EXPECT_LE(backend->Renderer().CachedTextCount(), static_cast<std::size_t>(2 * GlRenderer::TEXT_KEEP_FRAMES + 1));
    EXPECT_GE(backend->Renderer().CachedTextCount(), 2u);
    // What is still drawn still draws.
    backend->RequestCapture();
    loop->RunFrame();
    EXPECT_EQ(backend->LastCapture().width, 90);
}

// Characters the typeface lacks (Hangul, emoji) draw as one replacement
// glyph each, never as a box or nothing.
TEST(TtfFontsTest, MissingGlyphsBecomeOneReplacementEach) {
    const TtfFonts fonts;
    if (!fonts.Loaded(FontWeight::Regular)) GTEST_SKIP() << "no font";
    const float base = fonts.Width("A", FontWeight::Regular);
    const float hangul = fonts.Width("A\xea\xb9\x80", FontWeight::Regular) - base;  // a Hangul syllable
    const float emoji = fonts.Width("A\xf0\x9f\x90\x89", FontWeight::Regular) - base;
    const float two = fonts.Width("A\xea\xb9\x80\xea\xb9\x80", FontWeight::Regular) - base;
    EXPECT_GT(hangul, 0.1f) << "a missing glyph still takes room";
    EXPECT_NEAR(hangul, emoji, 0.01f) << "every missing glyph is the same replacement";
    EXPECT_NEAR(two, 2.0f * hangul, 0.02f) << "one replacement per character";
}

TEST(TtfFontsTest, BothWeightsMeasureWhatTheyDraw) {
    const TtfFonts fonts;
    for (const FontWeight weight : {FontWeight::Regular, FontWeight::Bold}) {
        ASSERT_TRUE(fonts.Loaded(weight));
        const auto image = fonts.Render("Level 12", weight);
        ASSERT_NE(image, nullptr);
        EXPECT_NEAR(static_cast<float>(image->width), fonts.Width("Level 12", weight) * TtfFonts::PIXELS, 1.0f);
        EXPECT_EQ(static_cast<float>(image->height), fonts.LineHeight(weight) * TtfFonts::PIXELS);
        EXPECT_GT(fonts.Width("Level 12", weight), fonts.Width("Level 1", weight));
    }
    // The bold strokes are heavier and so the same text runs wider.
    EXPECT_GT(fonts.Width("Level 12", FontWeight::Bold), fonts.Width("Level 12", FontWeight::Regular));
}

TEST_F(SdlRenderTest, CanvasTextWrapsToItsRectAndIsLaidOutOnce) {
    Scene& scene = loop->GetScene();
    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.localPosition = {0.0f, 0.0f, -10.0f};
    cameraObject.AddComponent<Camera>().backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    SceneObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    SceneObject& label = scene.CreateObject("Label", &canvasObject);
    label.AddComponent<RectTransform>().Stretch();
    UiText& text = label.AddComponent<UiText>();
    text.text = "WWW WWW";  // each word over half the width at this size
    text.fontSize = 200.0f;

    // Bands of rows with white ink, top to bottom.
    auto bands = [&] {
        backend->RequestCapture();
        loop->RunFrame();
        const Image& image = backend->LastCapture();
        int count = 0;
        bool inBand = false;
        for (int y = 0; y < image.height; ++y) {
            bool ink = false;
            for (int x = 0; x < image.width && !ink; ++x) ink = Pixel(x, y).r > 128;
            if (ink && !inBand) ++count;
            inBand = ink;
        }
        return count;
    };
    EXPECT_EQ(bands(), 2);
    EXPECT_EQ(bands(), 2);
    EXPECT_EQ(text.LayoutCount(), 1);  // two frames, one layout
    text.wrap = false;
    EXPECT_EQ(bands(), 1);
    EXPECT_EQ(text.LayoutCount(), 2);
}

// A white disc, `side` pixels across, with its rim smoothed over a pixel and a half.
std::shared_ptr<Image> Disc(int side) {
    auto image = std::make_shared<Image>();
    image->width = image->height = side;
    image->rgba.resize(static_cast<std::size_t>(side * side) * 4);
    const float radius = static_cast<float>(side) * 0.5f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - radius;
            const float dy = static_cast<float>(y) + 0.5f - radius;
            const float coverage = std::clamp((radius - std::sqrt(dx * dx + dy * dy)) / 1.5f + 0.5f, 0.0f, 1.0f);
            std::uint8_t* p = &image->rgba[static_cast<std::size_t>(y * side + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    }
    image->border = {radius, radius, radius, radius};
    return image;
}

TEST_F(SdlRenderTest, AStretchedNineSliceImageKeepsRoundCorners) {
    Scene& scene = loop->GetScene();
    SceneObject& canvasObject = CanvasOverBlack();
    SceneObject& box = scene.CreateObject("Box", &canvasObject);
    box.AddComponent<RectTransform>().sizeDelta = {80.0f, 40.0f};  // x 5..85, y 60..100 from the top
    UiImage& image = box.AddComponent<UiImage>();
    image.sprite = Disc(32);  // 16-pixel corners
    auto white = [&](int x, int y) { return Pixel(x, y).r > 200; };
    auto black = [&](int x, int y) { return Pixel(x, y).r < 40; };

    // Stretched whole, the disc is an ellipse: the point near the corner is outside it.
    backend->RequestCapture();
    loop->RunFrame();
    EXPECT_TRUE(black(11, 64));
    EXPECT_TRUE(white(45, 80));

    image.type = UiImage::Type::Sliced;
    backend->RequestCapture();
    loop->RunFrame();
    EXPECT_TRUE(black(5, 60));  // the rect's very corner is cut away,
    EXPECT_TRUE(black(7, 62));
    EXPECT_TRUE(white(11, 64));  // inside the 16-pixel round corner,
    EXPECT_TRUE(white(45, 61));  // the top edge is straight and full,
    EXPECT_TRUE(white(6, 80));  // the left edge too,
    EXPECT_TRUE(white(45, 80));  // and the centre is filled
    EXPECT_TRUE(black(45, 57));  // nothing outside the rect
    EXPECT_TRUE(black(2, 80));
}

TEST_F(SdlRenderTest, AnImageTurnedAboutZSpinsAboutItsPivot) {
    Scene& scene = loop->GetScene();
    SceneObject& canvasObject = CanvasOverBlack();
    SceneObject& bar = scene.CreateObject("Bar", &canvasObject);
    bar.AddComponent<RectTransform>().sizeDelta = {80.0f, 10.0f};  // x 5..85, y 75..85 from the top
    bar.AddComponent<UiImage>();
    auto white = [&](int x, int y) { return Pixel(x, y).r > 200; };

    backend->RequestCapture();
    loop->RunFrame();
    EXPECT_TRUE(white(10, 80));
    EXPECT_FALSE(white(45, 50));

    // A quarter turn about the centre: the bar stands upright, y 40..120.
    bar.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    backend->RequestCapture();
    loop->RunFrame();
    EXPECT_FALSE(white(10, 80));
    EXPECT_TRUE(white(45, 50));
    EXPECT_TRUE(white(45, 110));
    EXPECT_TRUE(white(45, 80));
}

TEST_F(SdlRenderTest, ATextScaledToNothingIsNotDrawn) {
    Scene& scene = loop->GetScene();
    SceneObject& canvasObject = CanvasOverBlack();
    SceneObject& label = scene.CreateObject("Label", &canvasObject);
    label.AddComponent<RectTransform>().sizeDelta = {90.0f, 60.0f};
    UiText& text = label.AddComponent<UiText>();
    text.text = "MMMM";
    text.fontSize = 40.0f;
    text.weight = FontWeight::Bold;
    auto lit = [&]() {
        int count = 0;
        for (int y = 50; y < 110; ++y) {
            for (int x = 0; x < 90; ++x) count += Pixel(x, y).r > 128 ? 1 : 0;
        }
        return count;
    };

    backend->RequestCapture();
    loop->RunFrame();
    EXPECT_GT(lit(), 100);

    label.localScale = glm::vec3(0.0f);
    backend->RequestCapture();
    loop->RunFrame();
    EXPECT_EQ(lit(), 0);
}

TEST_F(SdlRenderTest, ATurnedElementTurnsItsChildrenAboutItsPivot) {
    Scene& scene = loop->GetScene();
    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.localPosition = {0.0f, 0.0f, -10.0f};
    cameraObject.AddComponent<Camera>().backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    SceneObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>().referenceResolution = {90.0f, 160.0f};  // one pixel per unit
    // A white bar 40 wide and 10 tall on the screen's centre (45, 80), and a
    // red square beyond its right end.
    SceneObject& bar = scene.CreateObject("Bar", &canvasObject);
    bar.AddComponent<RectTransform>().sizeDelta = {40.0f, 10.0f};
    bar.AddComponent<UiImage>();
    SceneObject& tip = scene.CreateObject("Tip", &bar);
    RectTransform& tipRect = tip.AddComponent<RectTransform>();
    tipRect.sizeDelta = {8.0f, 8.0f};
    tipRect.anchoredPosition = {30.0f, 0.0f};
    tip.AddComponent<UiImage>().color = {1.0f, 0.0f, 0.0f, 1.0f};

    backend->RequestCapture();
    loop->RunFrame();
    EXPECT_GT(Pixel(60, 80).r, 200);  // upright: the bar lies across
    EXPECT_GT(Pixel(75, 80).r, 200);
    EXPECT_LT(Pixel(75, 80).g, 40);
    EXPECT_LT(Pixel(45, 65).r, 40);

    // A quarter turn about z (counterclockwise on the screen): the bar stands
    // up and the square goes with it, above the centre.
    bar.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    backend->RequestCapture();
    loop->RunFrame();
    EXPECT_LT(Pixel(60, 80).r, 40);
    EXPECT_GT(Pixel(45, 65).r, 200);  // 15 above the centre, from the top: 80 − 15
    EXPECT_GT(Pixel(45, 50).r, 200);
    EXPECT_LT(Pixel(45, 50).g, 40);
    EXPECT_LT(Pixel(75, 80).r, 40);
}

}  // namespace
}  // namespace quillmere::platform
