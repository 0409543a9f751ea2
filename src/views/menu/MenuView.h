#pragma once

#include "game/BaseView.h"
#include "game/ViewInterfaces.h"

namespace quillmere {

// The home screen: the play button with the next level's number, the bar
// towards the next level chest, the way back to a failed level and the
// bottom bar with its badges.
class MenuView final : public BaseView, public IMenuView {
public:
    void Create() override;
    void Visible(bool visible, bool animate) override;
    void ViewChanged(View view, bool animate) override;
    void DataUpdated(const GameData& data) override;

    bool OpenChestIfThereIsOne() override;
    void AnimateButtonJumping(bool jump) override;
    void PlayButtonAnimation(float delay);
    // The bar fills by one step after a completed level (the completed screen calls it).
    void AnimateGameProgressBar();
};

}  // namespace quillmere
