#pragma once

#include <vector>

#include "game/BaseView.h"
#include "game/ViewInterfaces.h"

namespace quillmere {

namespace platform {
class ParticleSystem;
}

// The celebration of a completed level: the dragons fly up, the level
// number, the score counting up, the collected gems in two rows, confetti
// and the button back to the menu.
class LevelCompletedView final : public BaseView, public ILevelCompletedView {
public:
    platform::ParticleSystem* confettis = nullptr;  // also played by the menu when no level is left
    platform::ParticleSystem* sparkle = nullptr;

    void Create() override;
    void Visible(bool visible, bool animate) override;
    void Show(int levelNumber, const std::vector<int>& gems, float delay) override;
};

}  // namespace quillmere
