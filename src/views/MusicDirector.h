#pragma once

#include <string_view>

#include "platform/scene/Component.h"

namespace quillmere {

class Game;

// Chooses the theme under the game from the screen that shows: the levels'
// theme while a level is played, the menu's everywhere else (the menu, the
// garden, the shop ...). The player fades from one to the other.
class MusicDirector final : public platform::Component {
public:
    Game* game = nullptr;

    // The theme for what the game shows now.
    std::string_view Wanted() const;

protected:
    void Update() override;
};

}  // namespace quillmere
