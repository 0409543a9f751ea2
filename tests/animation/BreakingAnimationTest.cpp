/*
 * Breaks an ice object into its 48 pieces and a chip hanging from the first, then follows them
 * through the delay, two seconds of flight and the mend. The fixture records the local positions
 * in homes, and the checks for wholeness compare against that record. Time advances only through
 * Frames, at 1/8 s a frame, so completion is checked to the exact frame. Breaks that are cut short
 * or destroyed must never call back.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "EffectFixture.h"
#include "animation/BreakingAnimation.h"
#include "platform/scene/Scene.h"

namespace quillmere {
namespace {

using platform::SceneObject;

// The members have to be public: the cut-short cases reach them through a BreakingAnimationTest
// reference, which protected access from a derived test class would not allow.
class BreakingAnimationTest : public EffectFixture {
public:
    // Ice made of pieces placed, turned and sized unlike a fresh object, one
    // with a piece of its own.
    BreakingAnimationTest() {
        ice.localPosition = {5.0f, 1.0f, 0.0f};
        for (int i = 0; i < 48; ++i) {
            SceneObject& piece = scene.CreateObject("Piece " + std::to_string(i), &ice);
            piece.localPosition = {0.1f * static_cast<float>(i), -0.05f * static_cast<float>(i), 0.0f};
            pieces.push_back(&piece);
        }
        SceneObject& chip = scene.CreateObject("Chip", pieces.front());
        chip.localPosition = {0.0f, 0.2f, 0.0f};
        chip.localRotation = glm::angleAxis(0.3f, glm::vec3(0.0f, 0.0f, 1.0f));
        chip.localScale = glm::vec3(0.5f);
        pieces.push_back(&chip);
        homes = LocalPositions();
    }

    std::vector<glm::vec3> LocalPositions() const {
        std::vector<glm::vec3> out;
        for (const SceneObject* piece : pieces) out.push_back(piece->localPosition);
        return out;
    }
    // Positions must return to homes, but rotation and scale go to identity and one. The chip
    // shows the difference: built turned by 0.3 rad at half size, it still has to end unturned at
    // full size.
    void ExpectWhole() const {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i]->localPosition, homes[i]) << i;
            EXPECT_EQ(pieces[i]->localRotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) << i;
            EXPECT_EQ(pieces[i]->localScale, glm::vec3(1.0f)) << i;
        }
        EXPECT_EQ(ice.localPosition, glm::vec3(5.0f, 1.0f, 0.0f));
    }

    SceneObject& ice = scene.CreateObject("Ice");
    BreakingAnimation& breaking = ice.AddComponent<BreakingAnimation>();
    std::vector<SceneObject*> pieces;  // the 48 direct pieces, then the chip
    std::vector<glm::vec3> homes;
    int completions = 0;
};

TEST_F(BreakingAnimationTest, PiecesFlyApartForTwoSecondsAfterTheDelayThenAreWholeAgain) {
    const std::int64_t calledAfter = FrameCount();
    std::int64_t completedOn = -1;
    breaking.Animate(0.25f, [&] {
        ++completions;
        completedOn = FrameCount();
    });
    std::vector<glm::vec3> before;
    for (const SceneObject* piece : pieces) before.push_back(piece->Position());
    Frames(1);  // still waiting
    EXPECT_EQ(LocalPositions(), homes);

    Frames(1);  // the first step: speed plus 1/8 s of gravity, for 1/8 s
    std::set<int> depthSpeeds;
    // The chip, last in the list, is skipped: its world position also carries the motion of the
    // piece it hangs from.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        // Undoes one step to recover the launch speed: a piece launched at 5 up moves (5 − 3.75) /
        // 8 = 0.15625, and 0.15625 × 8 + 3.75 gives 5 again.
        const glm::vec3 velocity = (pieces[i]->Position() - before[i]) * 8.0f - glm::vec3(0.0f, -30.0f / 8.0f, 0.0f);
        EXPECT_GE(velocity.x, -7.0f);
        EXPECT_LT(velocity.x, 7.0f);
        EXPECT_GE(velocity.y, 5.0f - 1e-4f);
        EXPECT_LT(velocity.y, 12.0f + 1e-4f);
        EXPECT_NEAR(velocity.z, std::round(velocity.z), 1e-4f);  // a whole number
        depthSpeeds.insert(static_cast<int>(std::round(velocity.z)));
        EXPECT_LT(std::fabs(pieces[i]->Rotation().w), 1.0f - 1e-6f) << i;  // turning
    }
    EXPECT_EQ(depthSpeeds, (std::set<int>{-10, -9, -8, -7, -6, -5}));

    Frames(15);
    EXPECT_NE(LocalPositions(), homes);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedOn, calledAfter + 18);  // 2 frames of delay, 16 of flight, then mended
    ExpectWhole();
    Frames(20);
    EXPECT_EQ(completions, 1);
}

TEST_F(BreakingAnimationTest, ABreakCutShortIsMendedWithoutItsCompletion) {
    const struct {
        const char* name;
        void (*cut)(BreakingAnimationTest&);
    } cases[] = {
        {"deactivated", [](BreakingAnimationTest& t) { t.ice.SetActive(false); }},
        {"disabled", [](BreakingAnimationTest& t) { t.breaking.SetEnabled(false); }},
        {"broken again", [](BreakingAnimationTest& t) { t.breaking.Animate(5.0f, [] {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        completions = 0;
        breaking.Animate(0.0f, [this] { ++completions; });
        Frames(4);
        ASSERT_NE(LocalPositions(), homes);
        c.cut(*this);
        // No frame runs between the cut and this check, so the mend must happen inside the cutting
        // call itself.
        ExpectWhole();
        ice.SetActive(true);
        breaking.SetEnabled(true);
        // Three seconds outlast the two-second flight, so a completion left pending would show.
        // The second break of the last case waits 5 s, or 40 frames, and has not moved a piece
        // yet.
        Frames(24);
        EXPECT_EQ(completions, 0);
        ExpectWhole();
    }
}

TEST_F(BreakingAnimationTest, DestroyedWhileBreakingItNeverCompletes) {
    breaking.Animate(0.0f, [this] { ++completions; });
    Frames(4);
    scene.Destroy(ice);
    Frames(24);
    EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace quillmere
