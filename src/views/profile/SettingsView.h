#pragma once

#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "views/widgets/PopupView.h"
#include "views/profile/ContactSettings.h"

namespace quillmere {

namespace platform {
class UiImage;
}

// The settings pop-up (from the top bar, over the menu or a level): sound
// on or off and the volumes of the effects and of the music, notifications
// on or off, less motion and the text size (this
// desktop's display settings, in force at once), the player id (tap to copy
// it), sign-in or sign-out, how to play, a mail to support, and, during a
// level, giving it up.
class SettingsView final : public PopupView {
public:
    static constexpr const char* SUPPORT_SUBJECT = "Quillmere! Support request";

    platform::Button* endLevelButton = nullptr;
    platform::Button* soundButton = nullptr;
    platform::UiText* soundButtonText = nullptr;
    platform::SceneObject* soundButtonIcon = nullptr;  // "SoundButtonIconToggle", shown while sounds are on
    platform::Button* signInButton = nullptr;
    platform::Button* signOutButton = nullptr;
    platform::Button* effectsVolumeButton = nullptr;
    platform::UiText* effectsVolumeButtonText = nullptr;  // "Effects 75 %"
    platform::Button* musicVolumeButton = nullptr;
    platform::UiText* musicVolumeButtonText = nullptr;  // "Music 50 %"
    platform::Button* notificationsButton = nullptr;
    platform::UiText* notificationsButtonText = nullptr;
    platform::SceneObject* notificationsButtonIcon = nullptr;  // lit while notifications are on
    platform::Button* motionButton = nullptr;
    platform::SceneObject* motionButtonIcon = nullptr;  // lit while motion is reduced
    platform::Button* textSizeButton = nullptr;
    platform::UiText* textSizeButtonText = nullptr;  // "Text size 150 %"
    platform::UiText* playerID = nullptr;  // "PlayerIdText"
    platform::Button* playerIdButton = nullptr;

    ContactSettings contact;
    // Opens a mail draft in the desktop's mail program (tests put their own here).
    std::function<bool(const std::string& url)> openURL;

    void Create() override;
    void Visible(bool visible, bool animate) override;
    void DataUpdated(const GameData& data) override;

    // The sound button's two looks: its own colour while sounds are on;
    // greyed (no colour, a little darker) while they are off.
    static glm::vec4 SoundButtonColor(glm::vec4 color, bool soundsOn);

    void EndLevel();
    void ToggleSound();
    // The next volume step (100, 75, 50, 25, 0 %, round again after
    // silence) for the effects or the music, kept for later starts.
    void NextEffectsVolume();
    void NextMusicVolume();
    void ToggleNotifications();
    void ToggleReducedMotion();
    // The next of the text sizes (100, 150, 200 %), round again after the largest.
    void NextTextSize();
    void CopyPlayerId();
    void OpenSupportMail();

private:
    static constexpr const char* OFFLINE_ID = "Offline: no player ID yet";
    void ShowPlayerId();
    std::string PlayerId() const;
    void ShowDisplaySettings();
    void ShowSoundSettings();
    void ChangeVolume(bool music);

    platform::SceneObject* playerIdHint_ = nullptr;  // "Tap to copy", when there is an id
    platform::UiText* motionButtonText_ = nullptr;
    platform::UiImage* soundFace_ = nullptr;
    platform::UiImage* soundEdge_ = nullptr;
    glm::vec4 soundFaceColor_{1.0f};
    glm::vec4 soundEdgeColor_{1.0f};
};

}  // namespace quillmere
