#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "resources/GameResources.h"
#include "resources/UiSprites.h"

namespace quillmere {
namespace {

using platform::SceneObject;

// The board's pools, by resource name.
const char* const POOLED[] = {
    "_Gems/1_crystal", "_Gems/2_tri",      "_Gems/3_quad",     "_Gems/4_penta",        "_Gems/5_gem",
    "_Gems/6_hex",     "_Gems/7_sapphire", "_Gems/8_drop",     "_Gems/9_circle",       "_Gems/10_diamond",
    "_Gems/11_heart",  "_Gems/12_spiral",  "_Gems/13_star",    "_Gems/14_octa",        "_Gems/15_eggem",
    "_Gems/0_coin",    "_Stone/Stone",     "_Ice/Ice",         "_Portal/PortalBlue",   "_Portal/PortalOrange",
    "_Bomb/Bomb",      "_Dynamite/DynamiteHorizontal",         "_Dynamite/DynamiteVertical",
    "_Lock/Lock",      "_Turtle/Turtle",   "_Stone/BlackStone", "_Ice/HardIce",        "_Boosters/hammer",
    "_Boosters/zap",   "_Boosters/shuffle", "_Tile/Tile",      "_Clouds/Cloud",        "_Effects/Heart",
    "_Effects/SleepZ", "_Tile/TileBackground", "_Tile/TileGlow", "_Fence/FenceHorizontal", "_Fence/FenceVertical",
};

class GameResourcesTest : public ::testing::Test {
protected:
    GameResourcesTest() { GameResources::RegisterAll(resources); }
    platform::Resources resources;
    platform::HeadlessBackend backend;
    platform::FrameLoop loop{backend};
    platform::Scene& scene = loop.GetScene();
};

// Something visible below the object: a mesh with triangles or a sprite.
bool Drawable(const SceneObject& object) {
    if (const auto* mesh = object.GetComponent<platform::MeshRenderer>()) {
        if (mesh->mesh && !mesh->mesh->indices.empty()) return true;
    }
    if (object.GetComponent<platform::SpriteRenderer>() != nullptr) return true;
    for (const SceneObject* child : object.Children()) {
        if (Drawable(*child)) return true;
    }
    return false;
}

TEST_F(GameResourcesTest, EveryPooledResourceInstantiatesSomethingVisible) {
    for (const char* name : POOLED) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(resources.Exists(name));
        SceneObject* object = resources.Instantiate(name, scene);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(Drawable(*object));
        const std::string leaf = std::string(name).substr(std::string(name).rfind('/') + 1);
        EXPECT_EQ(object->Name(), leaf);
    }
    EXPECT_EQ(GameResources::Names().size(), std::size(POOLED) + 1);  // and the sky
}

TEST_F(GameResourcesTest, HardIceHoldsAnIceChild) {
    SceneObject* hard = resources.Instantiate("_Ice/HardIce", scene);
    ASSERT_NE(hard, nullptr);
    SceneObject* ice = hard->Find("Ice");
    ASSERT_NE(ice, nullptr);
    EXPECT_NE(ice->GetComponent<platform::MeshRenderer>(), nullptr);
}

TEST_F(GameResourcesTest, GemsAreFifteenDistinctShapesTintedByMaterial) {
    std::set<const platform::Mesh*> shapes;
    std::set<std::size_t> vertexCounts;
    for (int i = 0; i < 15; ++i) {
        SceneObject* gem = resources.Instantiate(GameResources::Names()[static_cast<std::size_t>(i)], scene);
        ASSERT_NE(gem, nullptr);
        const auto* renderer = gem->GetComponent<platform::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        shapes.insert(renderer->mesh.get());
        vertexCounts.insert(renderer->mesh->positions.size());
        EXPECT_TRUE(renderer->material.HasProperty("_Color"));
    }
    EXPECT_EQ(shapes.size(), 15u);
    EXPECT_GE(vertexCounts.size(), 10u);  // different outlines, not one mesh recoloured
    // Copies share their mesh.
    SceneObject* a = resources.Instantiate("_Gems/1_crystal", scene);
    SceneObject* b = resources.Instantiate("_Gems/1_crystal", scene);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    const auto* first = a->GetComponent<platform::MeshRenderer>();
    const auto* second = b->GetComponent<platform::MeshRenderer>();
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_EQ(first->mesh.get(), second->mesh.get());
}

TEST_F(GameResourcesTest, UnknownNameIsALogLineNotACrash) {
    Log::Capture capture;
    EXPECT_EQ(resources.Instantiate("_Gems/99_nothing", scene), nullptr);
    EXPECT_TRUE(capture.Contains("Resource not found: _Gems/99_nothing"));
}

TEST_F(GameResourcesTest, LayoutsFindTheInterfaceShapesByName) {
    const struct {
        const char* name;
        std::shared_ptr<const platform::Image> image;
        bool sliced;
    } shapes[] = {
        {"PillEnd", UiSprites::Disc(), true},       {"RoundedRect", UiSprites::RoundedRect(), true},
        {"RoundedTop", UiSprites::RoundedTop(), true}, {"SoftShadow", UiSprites::SoftShadow(), true},
        {"Cross", UiSprites::Cross(), false},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        EXPECT_EQ(resources.Sprite(shape.name), shape.image);
        ASSERT_FALSE(shape.image->Empty());
        EXPECT_EQ(shape.image->border.Any(), shape.sliced);
        // The corners fit in the picture with a middle left to stretch.
        const platform::SliceBorder& b = shape.image->border;
        EXPECT_LT(b.left + b.right, static_cast<float>(shape.image->width) + 1e-3f);
        EXPECT_LT(b.bottom + b.top, static_cast<float>(shape.image->height) + 1e-3f);
    }
}

}  // namespace
}  // namespace quillmere
