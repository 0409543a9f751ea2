/*
 * Wires a pop-up whose close and keep-playing buttons just dismiss it, while the end button gets
 * its action later, from EndLevelAndLoad. Create has to run before that, since it finds the
 * button.
 */
#include "views/online/TournamentOverwriteView.h"

#include <string>

#include "game/Game.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace quillmere {

void TournamentOverwriteView::Create() {
    FindPopup("OverrideCurrentLevelText");
    endLevelButton = FindButton("EndLevelButton");
    if (close != nullptr) close->AddListener([this]() { ClosePopUp(); });
    if (platform::Button* keepPlaying = FindButton("KeepPlayingButton")) {
        keepPlaying->AddListener([this]() { ClosePopUp(); });
    }
}

void TournamentOverwriteView::Visible(bool visible, bool animate) {
    if (header != nullptr) header->text = "LEVEL " + std::to_string(game->data.level);
    Show(visible, animate, 0.3f);
}

void TournamentOverwriteView::EndLevelAndLoad(const Level& level) {
    if (endLevelButton == nullptr) return;
    // Without this, a level offered earlier would be started by the same press.
    endLevelButton->RemoveAllListeners();
    // The level is captured by value, so the press does not depend on the caller's object.
    endLevelButton->AddListener([this, level]() {
        game->EndLevel(true);
        game->LoadLevel(level, true);
    });
}

}  // namespace quillmere
