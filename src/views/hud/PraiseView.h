#pragma once

#include <array>
#include <string>

#include "board/Step.h"
#include "game/BaseView.h"
#include "platform/scene/Handle.h"
#include "platform/scene/RoutineHandle.h"

namespace quillmere {

namespace platform {
class ParticleSystem;
class RectTransform;
class UiText;
}  // namespace platform

// A word of praise that floats up over the board and fades after a big
// squash, at most one a move and on average every second time.
class PraiseView final : public BaseView {
public:
    static constexpr float SPARKLE_DEPTH = 2.0f;  // world units in front of the camera

    platform::UiText* praise = nullptr;
    platform::RectTransform* rectTransform = nullptr;
    platform::ParticleSystem* sparkle = nullptr;
    platform::RoutineHandle animation;
    static constexpr std::array<const char*, 16> praises{"Great!",       "Excellent!",   "Fantastic!", "Brilliant!",
                                                         "Terrific!",    "Outstanding!", "Wonderful!", "Awesome!",
                                                         "Magnificent!", "Superb!",      "Bravo!",     "Fierce!",
                                                         "Impressive!",  "Beautiful!",   "Splendid!",  "Unstoppable!"};

    void Create() override;
    void Step(const Steps& steps) override;

    // A coin toss first (half of all squashes are never praised), then big enough for its rank.
    static bool HighEnoughMatch(const quillmere::Step& step);
    void AnimateRandom();
    void Animate(const std::string& text);

protected:
    void LateUpdate() override;

private:
    platform::RectTransform* sparkleMarker_ = nullptr;  // the first child: where the sparkle plays
    platform::Handle<platform::SceneObject> sparkleObject_;
};

}  // namespace quillmere
