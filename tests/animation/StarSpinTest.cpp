#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "EffectFixture.h"
#include "animation/AnimateStarSpin.h"
#include "platform/scene/Scene.h"

namespace quillmere {
namespace {

using platform::SceneObject;

// Frames of 1/1024 s: small enough steps to count whole turns from the heading.
class StarSpinTest : public EffectFixture {
protected:
    StarSpinTest() : EffectFixture(1.0f / 1024.0f) {}
};

// Where the star's front points, in degrees about the up axis.
float Heading(const SceneObject& star) {
    const glm::vec3 forward = star.localRotation * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

TEST_F(StarSpinTest, TurnsThreeTimesPerSpinHiddenForASecondThenGrowsToItsSize) {
    const struct {
        float spins;
        int turnedStep;  // the step (the first runs when shown) on which the turning is done
        int grownStep;  // the step on which it has its size again
    } cases[] = {{1.0f, 1024, 1536}, {2.0f, 2048, 2048}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spins);
        SceneObject& star = scene.CreateObject("Star");
        star.localScale = glm::vec3(2.0f);
        star.AddComponent<AnimateStarSpin>(c.spins);
        float turned = 0.0f;
        float heading = 0.0f;
        float largest = 0.0f;
        for (int step = 1; step <= c.grownStep + 64; ++step) {
            if (step > 1) Frames(1);
            float delta = Heading(star) - heading;
            if (delta > 180.0f) delta -= 360.0f;
            if (delta < -180.0f) delta += 360.0f;
            ASSERT_GE(delta, 0.0f) << step;  // always the same way round
            turned += delta;
            heading = Heading(star);
            if (step == c.turnedStep) {
                EXPECT_NEAR(turned, 1080.0f * c.spins, 0.01f);
            }
            if (step <= 1024) {
                ASSERT_EQ(star.localScale, glm::vec3(0.0f)) << step;
            }
            if (step == c.grownStep - 128) {
                EXPECT_GT(std::fabs(star.localScale.x - 2.0f), 1e-3f);  // still settling 1/8 s before
            }
            if (step == c.grownStep) {
                EXPECT_EQ(star.localScale, glm::vec3(2.0f));
            }
            largest = std::max(largest, star.localScale.x);
        }
        EXPECT_NEAR(turned, 1080.0f * c.spins, 0.01f);  // no more turning after
        EXPECT_NEAR(largest, 3.0f, 0.01f);  // popped to 1.5 times its size on the way
        EXPECT_EQ(star.localScale, glm::vec3(2.0f));
        scene.Destroy(star);
    }
}

TEST_F(StarSpinTest, ShownAgainItStartsOverAndSettlesAtItsOwnSize) {
    SceneObject& star = scene.CreateObject("Star");
    star.localScale = glm::vec3(2.0f);
    star.AddComponent<AnimateStarSpin>();
    Frames(1300);  // growing, past its size
    ASSERT_GT(star.localScale.x, 2.0f);
    star.SetActive(false);
    star.SetActive(true);
    EXPECT_EQ(star.localScale, glm::vec3(0.0f));
    Frames(1535);
    EXPECT_EQ(star.localScale, glm::vec3(2.0f));
}

}  // namespace
}  // namespace quillmere
