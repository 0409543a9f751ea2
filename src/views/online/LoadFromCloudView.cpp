#include "views/online/LoadFromCloudView.h"

#include <string>

#include "audio/AudioEvents.h"
#include "game/Game.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "progress/GameData.h"

namespace quillmere {

void LoadFromCloudView::Create() {
    FindPopup("LoadCloudSaveText");
    loadCloudSavedGameButton = FindButton("LoadCloudSaveButton");
}

void LoadFromCloudView::Visible(bool visible, bool /*animate*/) {
    Object().SetActive(visible);
    // A closed offer can no longer be taken: the next one binds its own game.
    if (loadCloudSavedGameButton != nullptr) loadCloudSavedGameButton->RemoveAllListeners();
}

void LoadFromCloudView::Open(const GameData& storedGame, std::function<void()> loadFromCloud) {
    if (body != nullptr) {
        body->text = "Found another saved game from the cloud!\n\nLoad the game from the cloud with level " +
                     std::to_string(storedGame.level) + "?";
    }
    AnimatePopupIn(0.3f);
    if (loadCloudSavedGameButton != nullptr) {
        loadCloudSavedGameButton->RemoveAllListeners();
        loadCloudSavedGameButton->AddListener([this, loadFromCloud = std::move(loadFromCloud)]() {
            game->Play(AudioEvents::SETTINGS_HIDE);
            if (loadFromCloud) loadFromCloud();
        });
    }
    if (close == nullptr) return;
    close->RemoveAllListeners();
    close->AddListener([this]() {
        GrowPanel();
        if (body != nullptr) body->text = "Warning!\n\nThe cloud saved game will be lost permanently!";
        game->Play(AudioEvents::SETTINGS_HIDE);
        // Replacing the listeners from inside one of them: the button runs a copy of its list.
        close->RemoveAllListeners();
        close->AddListener([this]() { ClosePopUp(); });
    });
}

}  // namespace quillmere
