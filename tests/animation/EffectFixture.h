#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"

namespace quillmere {

// A headless loop with frames of a fixed length (1/8 s unless a test picks
// another power of two, so times add up exactly) and the shared generator
// seeded, so a test can draw the same numbers from its own copy.
class EffectFixture : public ::testing::Test {
protected:
    static constexpr std::int32_t SEED = 20240611;

    explicit EffectFixture(float frameTime = 0.125f) : backend(frameTime) { Random::Shared().InitState(SEED); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }
    std::int64_t FrameCount() const { return scene.GetTime().frameCount; }
    // Seeds the shared generator and the test's copy alike.
    void Reseed() {
        Random::Shared().InitState(SEED);
        expected.InitState(SEED);
    }

    platform::HeadlessBackend backend;
    platform::FrameLoop loop{backend};
    platform::Scene& scene = loop.GetScene();
    Random expected{SEED};  // draws what the shared generator will draw
};

}  // namespace quillmere
