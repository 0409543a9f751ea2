#pragma once

#include <functional>

#include "board/Booster.h"
#include "game/BaseView.h"
#include "game/ViewInterfaces.h"
#include "platform/scene/Routine.h"

namespace quillmere {

namespace platform {
class ParticleSystem;
class UiText;
}  // namespace platform

// The overlay of a booster in use: it tells the player what to tap, waits
// for a cell (or any tap for the shuffle), plays the booster's flight and
// asks the controller to apply it; a tap on the booster row cancels.
class BoostersUseView final : public BaseView, public IBoosterUseView {
public:
    using Action = std::function<void()>;
    // Reports whether the player picked (and which cell; −1 for the shuffle or a cancel).
    using Picked = std::function<void(bool success, int index)>;

    // Taps are refused this long after the view opens (s), and the cells
    // glow again every this many frames.
    static constexpr float REFUSE_TAPS_FOR = 0.75f;
    static constexpr int HIGHLIGHT_EVERY = 75;
    // A press below this share of the screen's height (the booster row) cancels.
    static constexpr float CANCEL_AREA = 0.125f;

    platform::UiText* boosterInfo = nullptr;
    platform::ParticleSystem* zapCharge = nullptr;  // inactive while idle
    platform::ParticleSystem* zapHit = nullptr;

    void Create() override;
    void Visible(bool visible, bool animate) override;
    // Starts the booster; with `consumeBooster` one is taken from the
    // player's stock when it is used, otherwise the level's advert pays.
    void Open(Booster booster, bool consumeBooster) override;

    // Waits across frames for the player's pick.
    platform::Routine BoosterTap(Booster booster, Picked onComplete);
    // The flights run on the controller, so they go on after this view is popped.
    void AnimateHammerHit(int index, Action onComplete);
    void AnimateZapHit(int index, Action onComplete);
    void AnimateShuffleDice();

    // The text shown for a booster; empty for any other value.
    static const char* InfoText(Booster booster);

private:
    void TapReported(Booster booster, bool consumeBooster, bool success, int index);
    void Close();

    platform::RoutineHandle tap_;
};

}  // namespace quillmere
