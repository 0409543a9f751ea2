/*
 * Each update derives the wanted theme from the visible views and hands it to the game's audio, so
 * no state about the current theme is kept here.
 */
#include "views/MusicDirector.h"

#include "audio/AudioEvents.h"
#include "audio/AudioPlayer.h"
#include "game/Game.h"
#include "game/Views.h"

namespace quillmere {

std::string_view MusicDirector::Wanted() const {
    if (game == nullptr || game->views == nullptr) return {};
    const Views& views = *game->views;
    // A result screen ends play even while the level stays visible behind it.
    const bool playing =
        views.IsVisible(View::Level) && !views.IsVisible(View::LevelCompleted) && !views.IsVisible(View::LevelFailed);
    return playing ? AudioEvents::MUSIC_LEVEL : AudioEvents::MUSIC_MENU;
}

void MusicDirector::Update() {
    if (game == nullptr || game->audio == nullptr) return;
    game->audio->PlayMusic(Wanted());
}

}  // namespace quillmere
