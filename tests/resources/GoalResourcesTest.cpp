/*
 * Measures the models that show a level's goal: the eggs, the shattered egg and the progress bar.
 * Bounds() walks an object's child tree and collects its vertices into a Box in the root's own
 * space, which lets an egg and its pieces be compared wherever they stand. Vertex colours are used
 * to tell the egg patterns apart. For the bar, the scaler child is set to several widths and the
 * edges of its sprites are measured again each time.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "board/Tile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "resources/GameResources.h"
#include "resources/ResourcesTest.h"

namespace quillmere {
namespace {

using platform::SceneObject;

using GoalResourcesTest = ResourcesTest;

// Starts inside out, so the first point added becomes both corners. A box that was given no point
// keeps its low corner above its high one.
struct Box {
    glm::vec3 low{1e9f};
    glm::vec3 high{-1e9f};
    void Add(const glm::vec3& p) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
};

// The bounds of the meshes under `root` in the root's own space.
Box Bounds(const SceneObject& root) {
    Box box;
    // Vertices go to world space and back through this inverse, which cancels the root's own
    // position, turn and scale. The root's scale must not be zero on any axis, or there is no
    // inverse.
    const glm::mat4 toRoot = glm::inverse(root.LocalToWorld());
    auto add = [&](const SceneObject& object, auto& self) -> void {
        if (const auto* renderer = object.GetComponent<platform::MeshRenderer>()) {
            for (const glm::vec3& p : renderer->mesh->positions)
                box.Add(glm::vec3(toRoot * glm::vec4(object.TransformPoint(p), 1.0f)));
        }
        for (const SceneObject* child : object.Children()) self(*child, self);
    };
    add(root, add);
    return box;
}

TEST_F(GoalResourcesTest, EachEggStandsOnItsFootInItsGemsColourWithAPatternOfItsOwn) {
    std::set<std::vector<float>> patterns;
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        SceneObject& egg = Make("_Eggs/" + std::to_string(n) + "_egg");
        const auto* renderer = egg.GetComponent<platform::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        // Eggs count from 1 and gems from 0, so egg 1 takes the colour of gem 0.
        const Color gem = Tiles::GetTileColor(Tiles::Gem(n - 1));
        EXPECT_EQ(renderer->material.GetColor("_Color"), glm::vec4(gem.r, gem.g, gem.b, 1.0f));
        const Box box = Bounds(egg);
        EXPECT_NEAR(box.low.y, 0.0f, 0.03f);  // the game sets the egg down at its foot
        EXPECT_NEAR(box.high.y, 1.0f, 0.05f);
        // A pattern: shades of its colour besides the plain one and the rim's.
        std::set<float> shades;
        std::vector<float> pattern;
        for (const glm::vec4& c : renderer->mesh->colors) {
            shades.insert(c.r);
            // The red values in vertex order serve as the pattern's fingerprint: two eggs with the
            // same shades at the same vertices would merge in the set and leave fewer than ten.
            pattern.push_back(c.r);
        }
        EXPECT_GT(shades.size(), 2u);
        patterns.insert(pattern);
    }
    EXPECT_EQ(patterns.size(), 10u);
}

TEST_F(GoalResourcesTest, TheShatteredEggIsLoosePiecesThatTogetherMakeTheEgg) {
    SceneObject& shattered = Make("_Eggs/egg_shattered");
    const std::size_t count = shattered.Children().size();
    EXPECT_GE(count, 8u);
    EXPECT_LE(count, 12u);
    // An egg reaches from y 0 to about 1, so its middle is at 0.5. It is taken to world space
    // because Position() is compared with it below.
    const glm::vec3 middle = shattered.TransformPoint({0.0f, 0.5f, 0.0f});
    std::set<const platform::Mesh*> meshes;
    for (const SceneObject* piece : shattered.Children()) {
        const auto* renderer = piece->GetComponent<platform::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_FALSE(renderer->mesh->indices.empty());
        meshes.insert(renderer->mesh.get());
        // Untinted, so the egg's material colours it; each away from the middle, so it has a way to fly.
        for (const glm::vec4& c : renderer->mesh->colors) {
            // The material's colour is multiplied by these, so they have to be nearly white and
            // without a cast towards red or blue.
            EXPECT_GE(std::min({c.r, c.g, c.b}), 0.95f);
            EXPECT_FLOAT_EQ(c.r, c.b);
        }
        // This measures the piece's pivot, not its mesh: a pivot right at the middle would give no
        // direction to fly in.
        EXPECT_GT(glm::distance(piece->Position(), middle), 0.05f);
    }
    EXPECT_EQ(meshes.size(), count);
    // At scale 1 the pieces fill the egg's own shape.
    const Box pieces = Bounds(shattered);
    const Box egg = Bounds(Make("_Eggs/1_egg"));
    EXPECT_LT(glm::distance(pieces.low, egg.low), 0.06f);
    EXPECT_LT(glm::distance(pieces.high, egg.high), 0.06f);
}

TEST_F(GoalResourcesTest, TheProgressBarFillsFromItsLeftEdge) {
    SceneObject& bar = Make("_Goal/ProgressBar");
    SceneObject* scaler = bar.Find("HighlightScaler");
    ASSERT_NE(scaler, nullptr);
    const auto* frame = bar.GetComponent<platform::SpriteRenderer>();
    ASSERT_NE(frame, nullptr);
    // The frame is centred on the bar's origin, so its edges lie half its width to either side.
    const float frameLeft = -frame->size.x * 0.5f;
    const float frameRight = frame->size.x * 0.5f;
    // The fill's sprites from left to right edge, in the bar's space.
    auto fill = [&] {
        float left = 1e9f, right = -1e9f;
        for (const SceneObject* part : scaler->Children()) {
            const auto* sprite = part->GetComponent<platform::SpriteRenderer>();
            if (sprite == nullptr) continue;
            const glm::vec3 at = bar.InverseTransformPoint(part->Position());
            // The position is in the bar's space but this scale is the total one, so the two agree
            // only while the bar itself has scale 1. A sprite 0.2 wide at a scale of 0.5 reaches
            // 0.05 to each side.
            const float half = sprite->size.x * 0.5f * part->LossyScale().x;
            left = std::min(left, at.x - half);
            right = std::max(right, at.x + half);
        }
        return std::make_pair(left, right);
    };
    scaler->localScale.x = 1.0f;
    // The full bar is measured first, as the partial fills are compared with it. It must end
    // inside the frame, less than 0.08 from either edge.
    const auto full = fill();
    EXPECT_GT(full.first, frameLeft);
    EXPECT_LT(full.first, frameLeft + 0.08f);
    EXPECT_LT(full.second, frameRight);
    EXPECT_GT(full.second, frameRight - 0.08f);
    // The left edge must stay put while the width follows the scale: a fill from -0.5 to 0.5 would
    // at 0.3 reach from -0.5 to -0.2. At 0 it shrinks to nothing at that same edge.
    for (const float x : {0.0f, 0.3f, 0.5f}) {
        SCOPED_TRACE(x);
        scaler->localScale.x = x;
        const auto part = fill();
        EXPECT_NEAR(part.first, full.first, 1e-5f);
        EXPECT_NEAR(part.second - part.first, (full.second - full.first) * x, 1e-5f);
    }
    // The count: bold white text left of where the goal's gem sits (x 0.375).
    const platform::TextRenderer* text = BoldWhiteText(bar, "ProgressText");
    ASSERT_NE(text, nullptr);
    // Half the greatest width is added to the text's centre to get its right end, which must stay
    // left of 0.175 even when the count is long.
    EXPECT_LT(text->Object().localPosition.x + text->maxWidth * 0.5f, 0.375f - 0.2f);
}

}  // namespace
}  // namespace quillmere
