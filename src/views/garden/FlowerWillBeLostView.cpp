/*
 * Wires the buttons of the warning shown before a level is given up, and decides whether that
 * warning is needed at all.
 */
#include "views/garden/FlowerWillBeLostView.h"

#include "audio/AudioEvents.h"
#include "game/Game.h"
#include "platform/ui/Button.h"

namespace quillmere {

// Answers true only if the pop-up really opened; when opening fails the caller gets false and ends
// the level itself, so the player isn't stuck.
bool FlowerWillBeLostView::AskBeforeGivingUp(Game& game) {
    if (!game.data.WillLoseFlower()) return false;
    return game.views->Open(View::FlowerWillBeLost, true) != nullptr;
}

void FlowerWillBeLostView::Create() {
    FindPopup();
    // Closing takes away this pop-up alone and leaves the level running.
    if (close != nullptr) close->AddListener([this]() { game->views->PopToPrevious(true); });
    if (platform::Button* exit = Wire("ExitLevelButton")) {
        exit->AddListener([this]() {
            game->EndLevel(true);
            game->Play(AudioEvents::END_LEVEL);
        });
    }
    if (platform::Button* keepOn = Wire("KeepOnPlayingButton")) {
        keepOn->AddListener([this]() {
            // Back to the board, past the settings that asked; only this pop-up when no board is under it.
            if (game->views->IsVisible(View::Level)) {
                game->views->PopUntil(View::Level);
            } else {
                game->views->PopToPrevious(true);
            }
        });
    }
}

void FlowerWillBeLostView::Shown() { game->Play(AudioEvents::SETTINGS_SHOW); }

}  // namespace quillmere
