#pragma once

#include "board/Booster.h"
#include "game/BaseView.h"

namespace quillmere {

// The overlay of a booster in use: it tells the player what to tap, waits
// for a cell (or any tap for the shuffle), plays the booster's flight and
// asks the controller to apply it; a tap on the booster row cancels.
class BoostersUseView final : public BaseView {
public:
    void Create() override;
    void Visible(bool visible, bool animate) override;
    // Starts the booster; with `consumeBooster` one is taken from the
    // player's stock when it is used, otherwise the level's advert pays.
    void Open(Booster booster, bool consumeBooster);
};

}  // namespace quillmere
