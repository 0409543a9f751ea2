/*
 * Checks the registry of game resources as a whole, then the models and pictures with rules of
 * their own. The list of loaded names is instantiated one by one and compared with what is
 * registered, so a resource added or dropped on one side only makes a test fail. Further tests
 * measure mesh vertices to confirm where the lock hinges, how the ice shards fill their block and
 * that a count stands in front of its model. The sprite tests compare gem pictures with their
 * outlines pixel by pixel and look up interface shapes by name.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "board/Tile.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "resources/GameResources.h"
#include "resources/GemShapes.h"
#include "resources/ResourceKit.h"
#include "resources/UiSprites.h"
#include "resources/ResourcesTest.h"

namespace quillmere {
namespace {

using platform::SceneObject;

// Every resource the game loads by name.
const char* const LOADED[] = {
    "_Gems/1_crystal",
    "_Gems/2_tri",
    "_Gems/3_quad",
    "_Gems/4_penta",
    "_Gems/5_gem",
    "_Gems/6_hex",
    "_Gems/7_sapphire",
    "_Gems/8_drop",
    "_Gems/9_circle",
    "_Gems/10_diamond",
    "_Gems/11_heart",
    "_Gems/12_spiral",
    "_Gems/13_star",
    "_Gems/14_octa",
    "_Gems/15_eggem",
    "_Gems/0_coin",
    "_Stone/Stone",
    "_Ice/Ice",
    "_Portal/PortalBlue",
    "_Portal/PortalOrange",
    "_Bomb/Bomb",
    "_Dynamite/DynamiteHorizontal",
    "_Dynamite/DynamiteVertical",
    "_Lock/Lock",
    "_Turtle/Turtle",
    "_Stone/BlackStone",
    "_Ice/HardIce",
    "_Boosters/hammer",
    "_Boosters/zap",
    "_Boosters/shuffle",
    "_Tile/Tile",
    "_Clouds/Cloud",
    "_Effects/Heart",
    "_Effects/SleepZ",
    "_Tile/TileBackground",
    "_Tile/TileGlow",
    "_Fence/FenceHorizontal",
    "_Fence/FenceVertical",
    "_Sky/Sky",
    "_Ice/IcePieces",
    "_Eggs/1_egg",
    "_Eggs/2_egg",
    "_Eggs/3_egg",
    "_Eggs/4_egg",
    "_Eggs/5_egg",
    "_Eggs/6_egg",
    "_Eggs/7_egg",
    "_Eggs/8_egg",
    "_Eggs/9_egg",
    "_Eggs/10_egg",
    "_Eggs/egg_shattered",
    "_Effects/Shadow",
    "_Goal/ProgressBar",
    "_Dragons/1_dragon",
    "_Dragons/2_dragon",
    "_Dragons/3_dragon",
    "_Dragons/4_dragon",
    "_Dragons/5_dragon",
    "_Dragons/6_dragon",
    "_Dragons/7_dragon",
    "_Dragons/8_dragon",
    "_Dragons/9_dragon",
    "_Dragons/10_dragon",
    "_Effects/CollectedGlow",
    "_Effects/CollectedSparkle",
    "_Effects/Explosion",
    "_Effects/Smoke",
    "_Portal/PortalBurstParticles",
    "_Effects/ZapCharge",
    "_Effects/ZapHit",
    "_Effects/GoalSparkle",
    "_Effects/Confettis",
    "_Effects/Sparkle",
    "_Effects/PlayBurst",
    "_Effects/ScoreAdded",
    "_Views/SwipeHint",
};

using GameResourcesTest = ResourcesTest;

// Something that shows below the object: a mesh with triangles, a sprite
// with a picture, a particle effect with one or a text.
bool Drawable(const SceneObject& object) {
    if (const auto* mesh = object.GetComponent<platform::MeshRenderer>()) {
        if (mesh->mesh && !mesh->mesh->indices.empty()) return true;
    }
    if (const auto* sprite = object.GetComponent<platform::SpriteRenderer>()) {
        if (sprite->sprite && !sprite->sprite->Empty()) return true;
    }
    if (const auto* effect = object.GetComponent<platform::ParticleSystem>()) {
        if (effect->sprite && !effect->sprite->Empty()) return true;
    }
    if (object.GetComponent<platform::TextRenderer>() != nullptr) return true;
    // A renderer with nothing to draw does not end the search: the children are still looked at,
    // so an object that only groups its parts passes by way of one of them.
    for (const SceneObject* child : object.Children()) {
        if (Drawable(*child)) return true;
    }
    return false;
}

// The lowest z (nearest the camera, which looks along +z) of the meshes under
// `object`, in world space.
float NearestZ(const SceneObject& object) {
    // A subtree without meshes returns this start value, which loses against the z of a real
    // vertex in the caller's min.
    float nearest = 1e9f;
    if (const auto* renderer = object.GetComponent<platform::MeshRenderer>()) {
        // Vertices are taken to world space one by one, so turned and scaled children count with
        // the place they really take up.
        for (const glm::vec3& p : renderer->mesh->positions) nearest = std::min(nearest, object.TransformPoint(p).z);
    }
    for (const SceneObject* child : object.Children()) nearest = std::min(nearest, NearestZ(*child));
    return nearest;
}

TEST_F(GameResourcesTest, EveryResourceTheGameLoadsIsRegisteredAndShowsSomething) {
    for (const char* name : LOADED) {
        SCOPED_TRACE(name);
        SceneObject& object = Make(name);
        EXPECT_TRUE(Drawable(object));
        // The object is named after what follows the last slash: "_Gems/1_crystal" gives
        // "1_crystal". A name without a slash would be kept whole, as npos + 1 wraps round to 0.
        const std::string leaf = std::string(name).substr(std::string(name).rfind('/') + 1);
        EXPECT_EQ(object.Name(), leaf);
    }
    // Nothing registered beyond them, and the board's come first for the gallery's first page.
    std::vector<std::string> all = GameResources::AllNames();
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()),
              std::set<std::string>(std::begin(LOADED), std::end(LOADED)));
    // Sets merge duplicates, so a name registered twice would pass the comparison above and is
    // caught by the count here.
    EXPECT_EQ(all.size(), std::size(LOADED));
    const std::vector<std::string>& board = GameResources::Names();
    // Names() has to be the beginning of AllNames(), in the same order. This form of equal reads
    // as many entries from the second list as the first one has, so the full list must not be the
    // shorter.
    EXPECT_TRUE(std::equal(board.begin(), board.end(), all.begin()));
    EXPECT_NE(std::find(board.begin(), board.end(), "_Ice/IcePieces"), board.end());
}

TEST_F(GameResourcesTest, BoardItemsCarryTheirCountInFrontOfThemAndTheirNamedParts) {
    const struct {
        const char* resource;
        const char* part;  // a further child the board turns, or none
    } items[] = {
        {"_Bomb/Bomb", nullptr},
        {"_Dynamite/DynamiteHorizontal", nullptr},
        {"_Dynamite/DynamiteVertical", nullptr},
        {"_Lock/Lock", "lock/handle"},
        {"_Ice/HardIce", "Ice"},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.resource);
        SceneObject& object = Make(item.resource);
        const platform::TextRenderer* text = BoldWhiteText(object, "Countdown");
        ASSERT_NE(text, nullptr);
        const SceneObject* countdown = &text->Object();
        // Sizes are in model units: at scale 1 a model is GameResources::ITEM_SIZE across.
        constexpr float UNIT = GameResources::ITEM_SIZE;
        // The font size alone does not tell how large the count appears, because its parents may
        // scale it: a font size of 0.7 under a total scale of 0.5 counts as 0.35.
        EXPECT_NEAR(text->fontSize * countdown->LossyScale().y, 0.35f * UNIT, 0.05f * UNIT);
        EXPECT_LT(countdown->Position().z, NearestZ(object));  // never hidden in the model
        if (item.part != nullptr) {
            // The path is followed from the root of the item, and the renderer must sit on the
            // part itself, so that turning the part moves its mesh.
            SceneObject* part = object.Find(item.part);
            ASSERT_NE(part, nullptr);
            EXPECT_NE(part->GetComponent<platform::MeshRenderer>(), nullptr);
        }
    }
}

TEST_F(GameResourcesTest, TheLockOpensAboutTheFootOfOneLegOfItsShackle) {
    SceneObject& lock = Make("_Lock/Lock");
    SceneObject* handle = lock.Find("lock/handle");
    ASSERT_NE(handle, nullptr);
    const auto& positions = handle->GetComponent<platform::MeshRenderer>()->mesh->positions;
    // The feet: the lowest point in each outer third of the shackle.
    float left = 1e9f, right = -1e9f;
    // The width is measured over the whole shackle first, since foot() below divides it into
    // thirds.
    for (const glm::vec3& p : positions) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    // Gives the lowest vertex of one outer third, in the handle's own space. For a shackle from
    // -0.3 to 0.3 a third is 0.2, so the left foot is sought below -0.1 and the right one above
    // 0.1, and the middle of the arch stays out.
    auto foot = [&](bool leftSide) {
        glm::vec3 best(0.0f, 1e9f, 0.0f);
        const float third = (right - left) / 3.0f;
        for (const glm::vec3& p : positions) {
            const bool in = leftSide ? p.x < left + third : p.x > right - third;
            if (in && p.y < best.y) best = p;
        }
        return best;
    };
    // The handle's pivot is at one of them; the game turns it by −30° about z.
    const bool hingeOnLeft = glm::length(foot(true)) < glm::length(foot(false));
    const glm::vec3 hinge = foot(hingeOnLeft);
    const glm::vec3 other = foot(!hingeOnLeft);
    constexpr float UNIT = GameResources::ITEM_SIZE;  // a model's size at scale 1
    EXPECT_LT(glm::length(hinge), 0.07f * UNIT);
    // Taken before the rotation is set, as TransformPoint uses the handle's current one.
    const glm::vec3 before = handle->TransformPoint(other);
    // A turn by -30 degrees about z raises a point at distance d to the left of the pivot by d *
    // sin 30° = 0.5 d and lowers one to the right. The free leg must therefore be the left one,
    // with the hinge on the right.
    handle->localRotation = glm::angleAxis(-3.14159265f / 6.0f, glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_GT(handle->TransformPoint(other).y, before.y + 0.15f * UNIT);  // the free leg lifts out of the body
}

TEST_F(GameResourcesTest, IcePiecesAreLooseShardsThatMakeTheBlock) {
    SceneObject& pieces = Make("_Ice/IcePieces");
    const std::size_t count = pieces.Children().size();
    EXPECT_GE(count, 6u);
    EXPECT_LE(count, 10u);
    glm::vec2 low(1e9f), high(-1e9f);
    std::set<const platform::Mesh*> meshes;
    for (const SceneObject* shard : pieces.Children()) {
        // The breaking animation flings every descendant and puts each back with no turn and scale 1.
        EXPECT_TRUE(shard->Children().empty());
        EXPECT_EQ(shard->localRotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_EQ(shard->localScale, glm::vec3(1.0f));
        const auto* renderer = shard->GetComponent<platform::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        // Kept as pointers to tell whether shards share a mesh: the set would then end up smaller
        // than the number of shards.
        meshes.insert(renderer->mesh.get());
        for (const glm::vec3& p : renderer->mesh->positions) {
            // With no turn and scale 1, as just checked, adding the position is the whole
            // transform into the space of the parent.
            const glm::vec3 at = shard->localPosition + p;
            low = glm::min(low, glm::vec2(at));
            high = glm::max(high, glm::vec2(at));
        }
    }
    EXPECT_EQ(meshes.size(), count);
    // Together they cover the block (0.9 model units across, and its rim).
    constexpr float UNIT = GameResources::ITEM_SIZE;
    // Half of 0.9 is 0.45, and the rim brings it to about 0.47. Only x and y are measured, so the
    // depth of the shards is free.
    EXPECT_NEAR(low.x, -0.47f * UNIT, 0.03f * UNIT);
    EXPECT_NEAR(high.x, 0.47f * UNIT, 0.03f * UNIT);
    EXPECT_NEAR(low.y, -0.47f * UNIT, 0.03f * UNIT);
    EXPECT_NEAR(high.y, 0.47f * UNIT, 0.03f * UNIT);
}

TEST_F(GameResourcesTest, UnknownNameIsALogLineNotACrash) {
    // The capture has to be in place before the call, or the line would be logged without being
    // seen.
    Log::Capture capture;
    EXPECT_EQ(resources.Instantiate("_Gems/99_nothing", scene), nullptr);
    EXPECT_TRUE(capture.Contains("Resource not found: _Gems/99_nothing"));
}

TEST_F(GameResourcesTest, GemsAreFifteenDistinctShapesTintedByMaterial) {
    std::set<const platform::Mesh*> shapes;
    std::set<std::size_t> vertexCounts;
    // The gems are taken as the first fifteen entries of Names(), so this test also depends on
    // their place in that list.
    for (int i = 0; i < 15; ++i) {
        const auto* renderer =
            Make(GameResources::Names()[static_cast<std::size_t>(i)]).GetComponent<platform::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        // An address tells meshes apart only while they exist; the gems stay in the scene during
        // the loop, so none is freed and its address used again.
        shapes.insert(renderer->mesh.get());
        vertexCounts.insert(renderer->mesh->positions.size());
        EXPECT_TRUE(renderer->material.HasProperty("_Color"));
    }
    EXPECT_EQ(shapes.size(), 15u);
    // Some shapes may happen to have equally many vertices, so ten different counts among the
    // fifteen are enough.
    EXPECT_GE(vertexCounts.size(), 10u);  // different outlines, not one mesh recoloured
    // Copies share their mesh.
    EXPECT_EQ(Make("_Gems/1_crystal").GetComponent<platform::MeshRenderer>()->mesh.get(),
              Make("_Gems/1_crystal").GetComponent<platform::MeshRenderer>()->mesh.get());
}

TEST_F(GameResourcesTest, TheSpriteSheetDrawsEachGemFromItsOwnOutline) {
    const auto sheet = GameResources::SpriteSheet();
    // Five named icons and fifteen gems. The test stops here on another size, because the loops
    // below index the sheet by these numbers.
    ASSERT_EQ(sheet.size(), 20u);
    EXPECT_EQ(sheet[0], GameResources::CoinIcon());
    const char* const named[] = {"Sprite/Coin", "Sprite/Hammer", "Sprite/Zap", "Sprite/Shuffle", "Sprite/Star"};
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(sheet[i]->Empty());
        // Pointers are compared, so the lookup must return the very image of the sheet. Index 5 is
        // asked for as "Sprite/Gem0" and index 19 as "Sprite/Gem14".
        EXPECT_EQ(resources.Sprite(i < 5 ? named[i] : "Sprite/Gem" + std::to_string(i - 5)), sheet[i]);
    }
    // Gem i's picture covers its outline and nothing well outside it (a
    // picture drawn from another gem's outline would not).
    for (int gem = 0; gem < GemShapes::GEM_COUNT; ++gem) {
        SCOPED_TRACE(gem);
        const platform::Image& image = *sheet[static_cast<std::size_t>(5 + gem)];
        const std::vector<glm::vec2> outline = GemShapes::Outline(gem);
        int inside = 0;
        int wrong = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                // The picture spans 0.56 model units each way from its centre, rows top to bottom.
                const glm::vec2 p((static_cast<float>(x) + 0.5f) / static_cast<float>(image.width) * 1.12f - 0.56f,
                                  0.56f - (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height) * 1.12f);
                // The distance is negative inside the outline and positive outside. The added half
                // puts p at the centre of the pixel: in a picture 112 wide, x 0 gives 0.5 / 112 *
                // 1.12 - 0.56 = -0.555.
                const float d = kit::PolygonDistance(outline, p);
                // Pixels lie row by row with four bytes each, alpha last: at a width of 112, x 2
                // and y 1 lead to byte (112 + 2) * 4 + 3 = 459.
                const std::uint8_t alpha = image.rgba[(static_cast<std::size_t>(y * image.width + x)) * 4 + 3];
                // Pixels from 0.03 inside the outline to 0.03 beyond the rim are not judged, as
                // the edge may be partly transparent there. Further in the picture must be nearly
                // opaque, further out nearly empty.
                if (d < -0.03f) {
                    ++inside;
                    wrong += alpha < 190 ? 1 : 0;
                } else if (d > GemShapes::RIM_WIDTH + 0.03f) {
                    wrong += alpha > 20 ? 1 : 0;
                }
            }
        }
        // Without a minimum, an outline that covers hardly a pixel would leave little to be wrong
        // and the next check would mean nothing.
        EXPECT_GT(inside, 1500);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(GameResourcesTest, LayoutsFindTheInterfaceShapesByName) {
    const struct {
        const char* name;
        std::shared_ptr<const platform::Image> image;
        bool sliced;
    } shapes[] = {
        {"PillEnd", UiSprites::Disc(), true},          {"RoundedRect", UiSprites::RoundedRect(), true},
        {"RoundedTop", UiSprites::RoundedTop(), true}, {"SoftShadow", UiSprites::SoftShadow(), true},
        {"Cross", UiSprites::Cross(), false},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // The same image object is expected, not an equal one, so the UiSprites functions must
        // hand out the image that is registered under the name.
        EXPECT_EQ(resources.Sprite(shape.name), shape.image);
        ASSERT_FALSE(shape.image->Empty());
        // A border marks a picture for slicing; the cross must have none on any side.
        EXPECT_EQ(shape.image->border.Any(), shape.sliced);
        // The corners fit in the picture with a middle left to stretch.
        const platform::SliceBorder& b = shape.image->border;
        // The thousandth allows for rounding where the two borders together take up the full
        // width.
        EXPECT_LT(b.left + b.right, static_cast<float>(shape.image->width) + 1e-3f);
        EXPECT_LT(b.bottom + b.top, static_cast<float>(shape.image->height) + 1e-3f);
    }
}

}  // namespace
}  // namespace quillmere
