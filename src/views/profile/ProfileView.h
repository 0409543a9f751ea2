#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/BaseView.h"

namespace quillmere {

class GameData;

namespace platform {
class Animator;
class Button;
class InputField;
class UiImage;
class UiText;
}  // namespace platform

// The player's profile: the name, which other players see on the
// leaderboard and in tournaments, and the avatar, whose dragon flies above
// the screen. Avatars open up as the player reaches their levels. Nothing is
// stored until the player saves.
class ProfileView final : public BaseView {
public:
    // Where the camera looks at the player's dragon.
    static constexpr glm::vec3 cameraPosition{0.0f, 13.0f, -20.0f};
    static glm::quat cameraRotation();
    static constexpr glm::vec3 DRAGON_POSITION{0.0f, 14.5f, 0.0f};
    static constexpr float DRAGON_SCALE = 2.0f;

    // A name travels to other players: at most this many characters once
    // cleaned (the back end keeps up to 32).
    static constexpr std::size_t MAX_NAME_CHARACTERS = 24;
    // How much the field takes, so a name too long is said so rather than cut off unseen.
    static constexpr int INPUT_CHARACTER_LIMIT = 48;

    platform::InputField* playerNameInput = nullptr;  // "PlayerName"
    platform::Button* editPlayerNameButton = nullptr;
    platform::Button* save = nullptr;
    platform::Button* close = nullptr;
    platform::UiText* dailyCupStreak = nullptr;  // "DailyCupStreak"
    int selectedAvatar = 0;
    platform::SceneObject* dragon = nullptr;
    platform::Animator* dragonAnimator = nullptr;

    void Create() override;
    void Visible(bool visible, bool animate) override;
    void DataUpdated(const GameData& data) override;

    // The name to store for what was typed: cleaned of control and format
    // characters and blank runs; none when it is empty or too long, with
    // `problem` set to what the player is told.
    static std::optional<std::string> PlayerName(std::string_view typed, std::string* problem);
    // "Daily cup streak: 3 days"; empty before a streak.
    static std::string StreakText(int days);

    void EditPlayerName();
    // Stores the typed name and the chosen avatar and goes back to the menu;
    // a name that cannot be taken is refused with a message, and nothing changes.
    void Save();
    void Close();
    void SelectAvatar(int avatar);

protected:
    void Update() override;

private:
    void ShowDragon();
    void ShowAvatars();

    platform::SceneObject* avatarsContainer_ = nullptr;
    platform::UiImage* nameFrame_ = nullptr;  // the field's rim, brighter while typing
    int dragonAvatar_ = -1;  // whose dragon `dragon` is
};

}  // namespace quillmere
