/*
 * Both buttons share one handler that swaps this pop-up for the night-skip one, with a sound on
 * showing and on leaving.
 */
#include "views/night/NightInfoView.h"

#include "audio/AudioEvents.h"
#include "game/Game.h"
#include "platform/ui/Button.h"

namespace quillmere {

void NightInfoView::Create() {
    FindPopup();
    auto onward = [this]() {
        // Popped first, so NightSkip takes this pop-up's place instead of stacking on it.
        game->views->PopToPrevious(true);
        game->Play(AudioEvents::SKIP_NIGHT_HIDE);
        game->views->Open(View::NightSkip, true);
    };
    if (close != nullptr) close->AddListener(onward);
    if (platform::Button* okay = Wire("OkayButton")) okay->AddListener(onward);
}

void NightInfoView::Shown() { game->Play(AudioEvents::SKIP_NIGHT_SHOW); }

}  // namespace quillmere
