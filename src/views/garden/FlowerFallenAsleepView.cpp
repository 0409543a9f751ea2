/*
 * Wires the popup's two ways out: both return to the previous view with the hide sound, and the
 * okay button then also shows a flower's time left.
 */
#include "views/garden/FlowerFallenAsleepView.h"

#include "audio/AudioEvents.h"
#include "game/Game.h"
#include "platform/ui/Button.h"
#include "views/garden/FlowerView.h"
#include "views/garden/FlowersView.h"

namespace quillmere {

void FlowerFallenAsleepView::Create() {
    FindPopup();
    auto leave = [this]() {
        game->views->PopToPrevious(true);
        game->Play(AudioEvents::SETTINGS_HIDE);
    };
    if (close != nullptr) close->AddListener(leave);
    if (platform::Button* okay = Wire("OkayButton")) {
        okay->AddListener([this, leave]() {
            // Leaving comes first, so the bubble is requested after the popup has been popped;
            // without a garden view or a flower at index 0, okay only leaves.
            leave();
            auto* garden = game->views->Get<FlowersView>(View::Flowers);
            if (FlowerView* first = garden != nullptr ? garden->Get(0) : nullptr) garden->ShowTimeLeft(*first);
        });
    }
}

}  // namespace quillmere
