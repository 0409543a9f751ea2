#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"

namespace quillmere {

class Game;

namespace platform {
class RectTransform;
class UiText;
}  // namespace platform

// The message toast: a panel that slides in from the top of the screen,
// stays a while and slides out. A new message while one shows starts the
// slide again from the top with the new text and time.
class Dialog final : public platform::Component {
public:
    // Loads "_Views/DisplayMessage" under "Canvas" and puts the toast on it.
    static Dialog* Create(Game& game);

    Game* game = nullptr;
    platform::SceneObject* displayMessageView = nullptr;
    platform::RectTransform* displayMessage = nullptr;  // the panel
    platform::UiText* displayMessageText = nullptr;
    platform::RoutineHandle displayMessageAnimation;
    std::function<std::string()> dynamicMessage;  // while set, the text is read from it every frame

    void Show(const std::string& message, float time);
    void ShowDynamic(std::function<std::string()> message, float time);
    bool IsShown() const;
    const std::string& Text() const;

protected:
    void Update() override;

private:
    void Animate(float time);
};

}  // namespace quillmere
