#include <gtest/gtest.h>

#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/render/ParticleSystem.h"

namespace quillmere::platform {
namespace {

// With less motion asked for, bursts and one-off effects are left out; an
// effect that loops for ever is the scene's ambience and plays on.
TEST(ReducedMotionTest, BurstsAndOneOffEffectsAreSkippedLoopsPlayOn) {
    const struct {
        bool reduced;
        std::size_t afterBurst;  // particles out right after Play
        bool oneOffPlays;
        std::size_t afterEmit;  // particles out after Emit(5) on a cleared effect
    } cases[] = {
        {false, 4u, true, 5u},
        {true, 0u, false, 0u},
    };
    for (const auto& c : cases) {
        HeadlessBackend backend{0.125f};
        FrameLoop loop{backend};
        loop.GetScene().GetInput().SetReducedMotion(c.reduced);
        ParticleSystem& effect = loop.GetScene().CreateObject("Burst").AddComponent<ParticleSystem>();
        effect.burst = 4;
        effect.duration = 0.5f;
        effect.Play();
        EXPECT_EQ(effect.Particles().size(), c.afterBurst) << c.reduced;
        EXPECT_EQ(effect.IsPlaying(), c.oneOffPlays) << c.reduced;
        loop.Run(2);
        EXPECT_EQ(!effect.Particles().empty(), c.oneOffPlays) << c.reduced;
        effect.Clear();
        effect.Emit(5);
        EXPECT_EQ(effect.Particles().size(), c.afterEmit) << c.reduced;

        effect.Clear();
        effect.loop = true;
        effect.Play();
        loop.Run(4);
        EXPECT_TRUE(effect.IsPlaying()) << c.reduced;
        EXPECT_FALSE(effect.Particles().empty()) << c.reduced;
    }
}

}  // namespace
}  // namespace quillmere::platform
