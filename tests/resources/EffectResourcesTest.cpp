/*
 * Makes particle effects and the score text from their resources and checks when they run and how
 * they look. A table of effects sets out whether each one starts by itself, is fed by Emit or is
 * started by Play, and one loop tests it that way. The confetti is then run for a while and its
 * particles are read for tint and spread, and the score text is checked for its font, outline and
 * hidden plate.
 */
#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "platform/render/TextRenderer.h"
#include "resources/GameResources.h"
#include "resources/ResourcesTest.h"

namespace quillmere {
namespace {

using platform::ParticleSystem;
using platform::SceneObject;

using EffectResourcesTest = ResourcesTest;

TEST_F(EffectResourcesTest, EffectsWaitForTheGameButTheZapChargeRunsWhileActive) {
    const struct {
        const char* resource;
        bool runsByItself;
        int emit;  // 0: the game plays it
    } effects[] = {
        {"_Effects/CollectedGlow", false, 1},
        {"_Effects/CollectedSparkle", false, 3},
        {"_Effects/Explosion", false, 0},
        {"_Effects/Smoke", false, 0},
        {"_Portal/PortalBurstParticles", false, 0},
        {"_Effects/GoalSparkle", false, 0},
        {"_Effects/ZapHit", false, 0},
        {"_Effects/Confettis", false, 0},
        {"_Effects/Sparkle", false, 0},
        {"_Effects/PlayBurst", false, 0},
        {"_Effects/ZapCharge", true, 0},
    };
    for (const auto& e : effects) {
        SCOPED_TRACE(e.resource);
        SceneObject* object = &Make(e.resource);
        auto* effect = object->GetComponent<ParticleSystem>();
        ASSERT_NE(effect, nullptr);
        ASSERT_NE(effect->sprite, nullptr);
        // Two frames are enough for an effect that runs by itself to have particles, while one
        // that waits must still have none.
        loop.Run(2);
        EXPECT_EQ(effect->IsPlaying(), e.runsByItself);
        EXPECT_EQ(effect->Particles().empty(), !e.runsByItself);
        if (e.runsByItself) {
            // Off while its object is inactive, on again as it comes back.
            object->SetActive(false);
            // The old particles are removed while the object is off, so those found afterwards can
            // only come from the effect starting again.
            effect->Stop();
            effect->Clear();
            object->SetActive(true);
            loop.Run(2);
            EXPECT_TRUE(effect->IsPlaying());
            EXPECT_FALSE(effect->Particles().empty());
        } else if (e.emit > 0) {
            // Counted before another frame runs, so no particle has had time to expire and the
            // number must match exactly.
            effect->Emit(e.emit);
            EXPECT_EQ(effect->Particles().size(), static_cast<std::size_t>(e.emit));
        } else {
            effect->Play();
            loop.Run(2);
            EXPECT_FALSE(effect->Particles().empty());
        }
    }
}

TEST_F(EffectResourcesTest, ConfettiComesInManyColoursOverTheScreen) {
    SceneObject* object = &Make("_Effects/Confettis");
    // x stays 0, so the particles' x can be compared with the sides of the view directly.
    object->localPosition = {0.0f, 3.0f, -17.5f};
    auto* confetti = object->GetComponent<ParticleSystem>();
    confetti->Play();
    loop.Run(60);
    // Alpha is left out of the key: otherwise one colour at several stages of fading would count
    // as many.
    std::set<std::tuple<float, float, float>> colours;
    float left = 0.0f, right = 0.0f;
    for (const ParticleSystem::Particle& p : confetti->Particles()) {
        colours.insert({p.tint.r, p.tint.g, p.tint.b});
        left = std::min(left, p.position.x);
        right = std::max(right, p.position.x);
    }
    EXPECT_GE(colours.size(), 5u);
    // A 9:16 view 12 units tall is 12 * 9 / 16 = 6.75 wide, which puts its sides at about 3.4 from
    // the middle.
    EXPECT_LT(left, -3.4f);  // past both sides of a portrait view 12 units tall
    EXPECT_GT(right, 3.4f);
    loop.Run(150);  // still falling near the end of its three seconds
    EXPECT_FALSE(confetti->Particles().empty());
}

TEST_F(EffectResourcesTest, ScoreTextsAreOutlinedInADarkInk) {
    SceneObject* object = &Make("_Effects/ScoreAdded");
    auto* text = object->GetComponent<platform::TextRenderer>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->weight, platform::FontWeight::Bold);
    EXPECT_NEAR(text->fontSize, 0.45f, 0.05f);
    // Drawn with the text as one picture: no copies of it; its only child is
    // the light plate a board's message stands on, hidden until one is written.
    for (const SceneObject* child : object->Children())
        EXPECT_EQ(child->GetComponent<platform::TextRenderer>(), nullptr);
    // This has to stop the test when it fails, because front() on an empty list is undefined.
    ASSERT_EQ(object->Children().size(), 1u);
    EXPECT_EQ(object->Children().front()->Name(), "Plate");
    EXPECT_FALSE(object->Children().front()->ActiveSelf());
    EXPECT_GT(text->outlineWidth, 0.0f);
    // The limit grows with the text: at a font size of 0.45 the outline must stay below 0.0675.
    EXPECT_LT(text->outlineWidth, text->fontSize * 0.15f);
    // A sum below 1 keeps the average channel under a third, which is dark whatever the hue.
    EXPECT_LT(text->outlineColor.r + text->outlineColor.g + text->outlineColor.b, 1.0f);
    EXPECT_GT(text->outlineColor.a, 0.7f);
}

}  // namespace
}  // namespace quillmere
