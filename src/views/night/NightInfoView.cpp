/*
 * Wires both buttons to one handler that takes this pop-up off the stack before it opens the
 * night-skip one, so closing that does not return here.
 */
#include "views/night/NightInfoView.h"

#include "game/Game.h"
#include "platform/ui/Button.h"

namespace quillmere {

void NightInfoView::Create() {
    FindPopup();
    auto onward = [this]() {
        game->views->PopToPrevious(true);
        game->Play("skip_night_hide");
        game->views->Open(View::NightSkip, true);
    };
    if (close != nullptr) close->AddListener(onward);
    if (platform::Button* okay = Wire("OkayButton")) okay->AddListener(onward);
}

void NightInfoView::Shown() { game->Play("skip_night_show"); }

}  // namespace quillmere
