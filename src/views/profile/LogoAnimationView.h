#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "game/BaseView.h"
#include "game/ITappable.h"
#include "game/ViewInterfaces.h"
#include "platform/scene/RoutineHandle.h"

namespace quillmere {

class TransformReset;

// The game's name above the menu, on the scene object "Logo": its letters
// (from "_Logo/Logo") drop in when the menu comes on top and shrink away
// over the board and the profile; a tap makes the letters hop, spin or
// swell one after the other.
class LogoAnimationView final : public BaseView, public ILogoView, public ITappable {
public:
    // Where the word stands, in the world: above the menu's play button as the
    // menu camera (0, 4.75, −20) sees it, clear of the top bar.
    static constexpr glm::vec3 POSITION{0.0f, 7.55f, 0.0f};
    static constexpr float SHOWN_SCALE = 0.85f;
    static constexpr float LETTER_STAGGER = 0.04f;  // s between neighbouring letters
    static constexpr float LETTER_SECONDS = 0.4f;

    glm::vec3 initialPosition{0.0f};
    std::vector<TransformReset*> letters;

    void Create() override;
    void ViewChanged(View view, bool animate) override;

    // Drops the word in after `delay` s; when it shows already, only if `animateAlways`.
    void AnimateIn(float delay, bool animateAlways) override;
    void AnimateOut();
    void OnTap() override;
    // The letters' dance of `kind` (0 hop, 1 spin, 2 swell), starting after `delay` s.
    void AnimateLetters(int kind, float delay, float stagger);

    bool IsShown() const { return Object().ActiveSelf(); }

private:
    void StopMoves();
    void Show(bool shown);

    platform::RoutineHandle move_;
    platform::RoutineHandle scale_;
    std::vector<platform::RoutineHandle> letterMoves_;
};

}  // namespace quillmere
