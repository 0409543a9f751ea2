#pragma once

#include "game/ViewInterfaces.h"
#include "views/widgets/PopupView.h"

namespace quillmere {

// Asked before a tournament replaces a level in progress: keep playing (the
// tournament is not started) or end the level as lost and play the tournament.
class TournamentOverwriteView final : public PopupView, public ITournamentOverwriteView {
public:
    platform::Button* endLevelButton = nullptr;  // "EndLevelButton"

    void Create() override;
    void Visible(bool visible, bool animate) override;
    // The end-level button ends the level in progress and then starts `level`.
    void EndLevelAndLoad(const Level& level) override;
};

}  // namespace quillmere
