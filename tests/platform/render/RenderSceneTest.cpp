/*
 * Checks cameras, box raycasts, blend shape weights and PNG coding through numbers alone, without
 * looking at a drawn picture. The scene tests share a fixture that pairs a headless backend with a
 * frame loop and runs one frame before each test. They then build objects straight into the loop's
 * scene and query them with no further frame, so the answers must follow position, scale and
 * active state at the moment of the call. The PNG test needs no scene and sends an image through
 * the encoder and back.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngWriter.h"

namespace quillmere::platform {
namespace {

class RenderSceneTest : public ::testing::Test {
protected:
    // Order matters: members are constructed top to bottom, so the backend exists before the loop
    // that takes it, and the scene reference is bound last.
    HeadlessBackend backend{1.0f / 60.0f, {1080.0f, 1920.0f}};
    FrameLoop loop{backend};
    Scene& scene = loop.GetScene();
    void SetUp() override { loop.RunFrame(); }  // the screen size reaches the input
};

TEST_F(RenderSceneTest, CameraMapsScreenToWorldBothWays) {
    SceneObject& object = scene.CreateObject("Main Camera");
    object.localPosition = {1.0f, 2.0f, -10.0f};
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographicSize = 8.0f;
    EXPECT_EQ(Camera::Main(scene), &camera);

    const struct {
        glm::vec2 screen;
        glm::vec2 world;
    } cases[] = {
        {{540.0f, 960.0f}, {1.0f, 2.0f}},  // centre
        {{0.0f, 0.0f}, {1.0f - 4.5f, -6.0f}},  // bottom-left: 8 × 1080/1920 = 4.5 wide
        {{1080.0f, 1920.0f}, {5.5f, 10.0f}},
    };
    for (const auto& c : cases) {
        const glm::vec3 world = camera.ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(world.x, c.world.x, 1e-4f);
        EXPECT_NEAR(world.y, c.world.y, 1e-4f);
        EXPECT_NEAR(world.z, -10.0f, 1e-4f);
        // The view is 2 × 8 = 16 units tall over 1920 pixels, 120 pixels a unit. An error of 1e-4
        // units is about 0.012 pixels, hence the looser limit on the way back.
        const glm::vec2 back = camera.WorldToScreenPoint({c.world, 0.0f});
        EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
    }
    const Camera::Ray ray = camera.ScreenPointToRay({540.0f, 960.0f});
    EXPECT_NEAR(ray.origin.x, 1.0f, 1e-4f);
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-6f);
    // An inactive object's camera no longer counts as the main one.
    object.SetActive(false);
    EXPECT_EQ(Camera::Main(scene), nullptr);
}

TEST_F(RenderSceneTest, RaysHitTheNearestActiveBox) {
    SceneObject& near = scene.CreateObject("Near");
    near.localPosition = {0.0f, 0.0f, 2.0f};
    near.AddComponent<BoxCollider>();
    SceneObject& far = scene.CreateObject("Far");
    far.localPosition = {0.0f, 0.0f, 6.0f};
    far.localScale = glm::vec3(4.0f);  // scaled boxes scale their hit area
    far.AddComponent<BoxCollider>();

    // The boxes are one unit a side before scaling. The near front face is at z = 2 − 0.5 = 1.5,
    // so 11.5 from the origin; the far one is at 6 − 2 = 4, so 14 away.
    const glm::vec3 origin(0.0f, 0.0f, -10.0f);
    const glm::vec3 forward(0.0f, 0.0f, 1.0f);
    auto hit = BoxCollider::Raycast(scene, origin, forward, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Object(), &near);
    EXPECT_NEAR(hit->distance, 11.5f, 1e-4f);

    // Off the small box but inside the big one.
    hit = BoxCollider::Raycast(scene, {1.5f, 0.0f, -10.0f}, forward, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Object(), &far);
    EXPECT_NEAR(hit->distance, 14.0f, 1e-4f);

    near.SetActive(false);
    hit = BoxCollider::Raycast(scene, origin, forward, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Object(), &far);
    // Ten units reach only z = 0, and the far box starts at 4.
    EXPECT_FALSE(BoxCollider::Raycast(scene, origin, forward, 10.0f));  // too short
    EXPECT_FALSE(BoxCollider::Raycast(scene, origin, -forward, 100.0f));  // behind
    EXPECT_FALSE(BoxCollider::Raycast(scene, {9.0f, 0.0f, -10.0f}, forward, 100.0f));
}

TEST_F(RenderSceneTest, BlendShapeWeightsOnlyForExistingShapes) {
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->indices = {0, 1, 2};
    mesh->blendShapes.push_back({"Open", {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}}, {}});
    MeshRenderer& renderer = scene.CreateObject("Model").AddComponent<MeshRenderer>();
    renderer.mesh = mesh;
    EXPECT_EQ(mesh->BlendShapeIndex("Open"), 0);
    EXPECT_EQ(mesh->BlendShapeIndex("Closed"), -1);
    renderer.SetBlendShapeWeight(0, 0.5f);
    renderer.SetBlendShapeWeight(3, 1.0f);  // no such shape: ignored
    EXPECT_EQ(renderer.GetBlendShapeWeight(0), 0.5f);
    EXPECT_EQ(renderer.GetBlendShapeWeight(3), 0.0f);
    // Setting index 3 must not grow the list: it keeps one weight for the mesh's one shape.
    EXPECT_EQ(renderer.BlendShapeWeights().size(), 1u);
}

TEST(PngWriterTest, WritesPixelsThatReadBackExactlyAndCompressed) {
    Image image;
    image.width = 540;
    image.height = 960;
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    // i / 4 is the pixel and / 540 its row, so all bytes across a row are equal and wrap after
    // 255: row 300 holds 44.
    for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<std::uint8_t>((i / 4 / 540) % 256);
    image.rgba[3] = 7;  // one translucent pixel
    const std::string png = PngWriter::Encode(image);
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // A smooth picture of 2 MB of pixels is far smaller compressed.
    EXPECT_LT(png.size(), image.rgba.size() / 20);
    const std::optional<Image> back = PngWriter::Decode(png);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 540);
    EXPECT_EQ(back->height, 960);
    EXPECT_EQ(back->rgba, image.rgba);
    EXPECT_FALSE(PngWriter::Decode("not a picture").has_value());
}

}  // namespace
}  // namespace quillmere::platform
