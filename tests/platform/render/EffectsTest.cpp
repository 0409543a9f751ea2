#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"

namespace quillmere::platform {
namespace {

class EffectsTest : public ::testing::Test {
protected:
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
    loop.Run(4);                                // 0.5 s of emission: 4 more
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_GE(effect.Particles().size(), 4u);
    EXPECT_TRUE(effect.IsAlive());
    loop.Run(6);
    EXPECT_TRUE(effect.Particles().empty());
    EXPECT_FALSE(effect.IsAlive());
    EXPECT_EQ(Random::Shared().GetState(), shared);  // effects draw from their own generator

    effect.Emit(2);
    EXPECT_EQ(effect.Particles().size(), 2u);
    effect.maxParticles = 3;
    effect.Emit(10);
    EXPECT_EQ(effect.Particles().size(), 3u);
    effect.Clear();
    EXPECT_TRUE(effect.Particles().empty());

    // Looping runs until stopped; a stopped effect's particles live out.
    effect.loop = true;
    effect.burst = 0;
    effect.Play();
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
    ParticleSystem::Particle p{{0, 0, 0}, {0, 0, 0}, 0.5f, 1.0f, 2.0f};
    EXPECT_EQ(effect.ColorOf(p), glm::vec4(0.5f, 0.0f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(effect.SizeOf(p), 2.0f * (1.0f + (effect.endSizeFactor - 1.0f) * 0.5f));
}

TEST_F(EffectsTest, AnimatorFollowsItsBooleanParameters) {
    Animator& animator = scene.CreateObject("Dragon").AddComponent<Animator>();
    std::vector<std::string> entered;
    animator.onStateEntered = [&](const std::string& state) { entered.push_back(state); };
    animator.AddState("Idle");
    animator.AddState("Happy");
    animator.AddState("Sleep");
    animator.AddTransition("Idle", "Happy", "happy", true);
    animator.AddTransition("Happy", "Idle", "happy", false);
    animator.AddTransition(Animator::ANY_STATE, "Sleep", "asleep", true);
    EXPECT_EQ(animator.CurrentState(), "Idle");

    loop.RunFrame();
    EXPECT_TRUE(entered.empty());
    animator.SetBool("happy", true);
    loop.RunFrame();
    EXPECT_EQ(animator.CurrentState(), "Happy");
    animator.SetBool("asleep", true);
    loop.RunFrame();
    EXPECT_TRUE(animator.IsInState("Sleep"));
    loop.Run(3);
    EXPECT_FLOAT_EQ(animator.TimeInState(), 0.375f);
    animator.Play("Nowhere");  // ignored
    EXPECT_EQ(animator.CurrentState(), "Sleep");
    EXPECT_EQ(entered, (std::vector<std::string>{"Happy", "Sleep"}));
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
