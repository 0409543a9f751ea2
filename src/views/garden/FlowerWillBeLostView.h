#pragma once

#include "views/garden/MetaPopupView.h"

namespace quillmere {

// Asks before a level is given up that would put a flower to sleep: exit
// ends the level (the flower is lost), keep playing goes back to the board.
class FlowerWillBeLostView final : public MetaPopupView {
public:
    void Create() override;

    // What the end-level button of the settings does: when giving up the
    // current level would cost a flower, it opens this pop-up and answers
    // true; otherwise it answers false and the caller ends the level itself.
    static bool AskBeforeGivingUp(Game& game);

protected:
    void Shown() override;
};

}  // namespace quillmere
