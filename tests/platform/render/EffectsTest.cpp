/*
 * Runs ParticleSystem through a FrameLoop on a headless backend with frames of 1/8 s, so ages and
 * counts can be worked out by hand. Play and Emit add particles at once; a frame then ages those
 * present, drops the expired ones and emits new ones by rate. The last test checks the safe area
 * that Input reports.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/render/ParticleSystem.h"

namespace quillmere::platform {
namespace {

class EffectsTest : public ::testing::Test {
protected:
    // The order matters: members are built as declared, loop needs backend, and scene refers to an
    // object obtained from loop.
    HeadlessBackend backend{0.125f};
    FrameLoop loop{backend};
    Scene& scene = loop.GetScene();
};

TEST_F(EffectsTest, ParticlesEmitLiveAndDie) {
    ParticleSystem& effect = scene.CreateObject("Sparkle").AddComponent<ParticleSystem>();
    effect.emissionRate = 8.0f;  // one per frame of 1/8 s
    effect.duration = 0.5f;
    effect.burst = 3;
    effect.startLifetime = 0.5f;  // ± 20 %: gone within 0.6 s

    const Random::State shared = Random::Shared().GetState();
    effect.Play();
    EXPECT_EQ(effect.Particles().size(), 3u);  // the burst
    loop.Run(4);  // 0.5 s of emission: 4 more
    EXPECT_FALSE(effect.IsPlaying());
    // 3 + 4 = 7 particles have come out, but the burst may be gone already, since a lifetime can
    // be as short as 0.4 s.
    EXPECT_GE(effect.Particles().size(), 4u);
    EXPECT_TRUE(effect.IsAlive());
    // Six frames are 0.75 s, longer than the 0.6 s that the last particle can live.
    loop.Run(6);
    EXPECT_TRUE(effect.Particles().empty());
    EXPECT_FALSE(effect.IsAlive());
    EXPECT_EQ(Random::Shared().GetState(), shared);  // effects draw from their own generator

    effect.Emit(2);
    EXPECT_EQ(effect.Particles().size(), 2u);
    effect.maxParticles = 3;
    // Two particles are alive, so only one of the ten fits under the limit.
    effect.Emit(10);
    EXPECT_EQ(effect.Particles().size(), 3u);
    effect.Clear();
    EXPECT_TRUE(effect.Particles().empty());

    // Looping runs until stopped; a stopped effect's particles live out.
    effect.loop = true;
    effect.burst = 0;
    effect.Play();
    // 20 frames are 2.5 s, five times the duration, so without looping the effect would have
    // ended.
    loop.Run(20);
    EXPECT_TRUE(effect.IsPlaying());
    effect.Stop();
    EXPECT_FALSE(effect.Particles().empty());
    loop.Run(6);
    EXPECT_TRUE(effect.Particles().empty());
}

TEST_F(EffectsTest, ParticlesFadeAndShrinkOverTheirLife) {
    ParticleSystem& effect = scene.CreateObject("Smoke").AddComponent<ParticleSystem>();
    effect.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    effect.endColor = {0.0f, 0.0f, 1.0f, 0.0f};
    // Age 0.5 of a lifetime of 1 is halfway, so each colour channel is the mean of its two ends.
    // These values are exact in binary, which allows the plain comparison.
    ParticleSystem::Particle p{{0, 0, 0}, {0, 0, 0}, 0.5f, 1.0f, 2.0f};
    EXPECT_EQ(effect.ColorOf(p), glm::vec4(0.5f, 0.0f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(effect.SizeOf(p), 2.0f * (1.0f + (effect.endSizeFactor - 1.0f) * 0.5f));
}

TEST_F(EffectsTest, PaletteTintsEachParticleAndSimulationSpeedScalesItsTime) {
    ParticleSystem& effect = scene.CreateObject("Confetti").AddComponent<ParticleSystem>();
    const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec4 blue(0.0f, 0.0f, 1.0f, 1.0f);
    effect.palette = {red, blue};
    // White leaves the palette's colours unchanged, and particles just emitted have age 0, so no
    // fading shows yet.
    effect.startColor = glm::vec4(1.0f);
    effect.startLifetime = 10.0f;
    effect.Emit(40);
    int reds = 0;
    int blues = 0;
    for (const ParticleSystem::Particle& p : effect.Particles()) {
        const glm::vec4 c = effect.ColorOf(p);
        reds += c == red ? 1 : 0;
        blues += c == blue ? 1 : 0;
    }
    EXPECT_EQ(reds + blues, 40);
    // About 20 of each are expected; asking for more than 5 leaves wide room for chance.
    EXPECT_GT(reds, 5);
    EXPECT_GT(blues, 5);

    // Half speed: a frame of 1/8 s ages the particles by 1/16 s and emits half as many.
    effect.Clear();
    effect.simulationSpeed = 0.5f;
    // 16 per second over 1/16 s of effect time is one particle a frame.
    effect.emissionRate = 16.0f;
    effect.duration = 10.0f;
    effect.Play();
    loop.Run(2);
    ASSERT_EQ(effect.Particles().size(), 2u);
    // The first particle came in frame one and aged in frame two; the second came in frame two,
    // after the ageing, and is still at 0.
    EXPECT_FLOAT_EQ(effect.Particles()[0].age, 0.0625f);
    EXPECT_FLOAT_EQ(effect.Particles()[1].age, 0.0f);
}

TEST_F(EffectsTest, SafeAreaIsTheWholeScreenUnlessSet) {
    loop.RunFrame();
    Input& input = scene.GetInput();
    EXPECT_EQ(input.SafeArea(), glm::vec4(0.0f, 0.0f, 1080.0f, 1920.0f));
    input.SetSafeArea({0.0f, 60.0f, 1080.0f, 1800.0f});
    EXPECT_EQ(input.SafeArea(), glm::vec4(0.0f, 60.0f, 1080.0f, 1800.0f));
}

}  // namespace
}  // namespace quillmere::platform
