/*
 * Lets the player edit a draft of the profile, held in the input field's text and in
 * selectedAvatar, and hands it to the progress only in Save. Create finds the widgets and wires
 * the buttons; a widget that is not found stays null and is skipped later. Showing the screen
 * activates it, places the camera and calls DataUpdated, which overwrites the draft with the
 * stored values and redraws the dragon and the avatar buttons. Save and Close both lead back to
 * the menu.
 */
#include "views/profile/ProfileView.h"

#include <string>

#include "audio/AudioEvents.h"
#include "game/CameraAnimation.h"
#include "game/Game.h"
#include "platform/core/OutsideText.h"
#include "platform/render/Animator.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "progress/Avatars.h"
#include "progress/DailyCupDays.h"
#include "progress/Dragons.h"
#include "progress/GameData.h"

namespace quillmere {

namespace {

constexpr glm::vec4 FRAME_COLOR{0.72f, 0.8f, 0.92f, 1.0f};
constexpr glm::vec4 FRAME_TYPING_COLOR{0.27f, 0.62f, 0.98f, 1.0f};
constexpr float LOCKED_ALPHA = 0.25f;

// Counts the bytes that do not continue a UTF-8 sequence (those not of the form 10xxxxxx). "Zoë"
// is four bytes but gives 3; a combining accent counts as a character of its own.
std::size_t Characters(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
    return count;
}

// A part of an avatar button, shown or hidden.
template <class T>
T* PartOf(platform::SceneObject& object, std::string_view name) {
    // Null both when no object has the name and when the object lacks the component, so callers
    // need one test.
    platform::SceneObject* found = object.FindRecursive(name);
    return found != nullptr ? found->GetComponent<T>() : nullptr;
}

}  // namespace

glm::quat ProfileView::cameraRotation() { return glm::angleAxis(glm::radians(1.5f), glm::vec3(1.0f, 0.0f, 0.0f)); }

std::optional<std::string> ProfileView::PlayerName(std::string_view typed, std::string* problem) {
    // Cleaned whole first, so a name too long is refused rather than cut short.
    std::string name = OutsideText::Clean(typed, typed.size() + 1);
    std::string why;
    if (name.empty()) {
        why = "Please enter a name!";
    } else if (Characters(name) > MAX_NAME_CHARACTERS) {
        why = "Names can have at most " + std::to_string(MAX_NAME_CHARACTERS) + " characters!";
    }
    // Written on success too, where it empties whatever the caller's string held.
    if (problem != nullptr) *problem = why;
    if (!why.empty()) return std::nullopt;
    return name;
}

void ProfileView::Create() {
    if (platform::SceneObject* field = FindRecursive("PlayerName")) {
        playerNameInput = field->GetComponent<platform::InputField>();
        if (playerNameInput == nullptr) playerNameInput = &field->AddComponent<platform::InputField>();
        playerNameInput->characterLimit = INPUT_CHARACTER_LIMIT;
        nameFrame_ = field->GetComponent<platform::UiImage>();
        // The player's own typing, shown as typed: no inline tags.
        if (auto* shown = field->GetComponentInChildren<platform::UiText>(true)) shown->richText = false;
    }
    editPlayerNameButton = FindRecursive<platform::Button>("EditPlayerName");
    save = FindRecursive<platform::Button>("Save");
    close = FindRecursive<platform::Button>("Close");
    dailyCupStreak = FindRecursive<platform::UiText>("DailyCupStreak");
    avatarsContainer_ = FindRecursive("AvatarsContainer");
    if (editPlayerNameButton != nullptr) editPlayerNameButton->AddListener([this]() { EditPlayerName(); });
    if (save != nullptr) save->AddListener([this]() { Save(); });
    if (close != nullptr) close->AddListener([this]() { Close(); });
    if (avatarsContainer_ != nullptr) {
        const auto& buttons = avatarsContainer_->Children();
        // A button belongs to the avatar with the same index among the container's children, so
        // the order in the scene matters. The loop ends at the shorter of the two lists.
        for (std::size_t avatar = 0; avatar < buttons.size() && avatar < static_cast<std::size_t>(Avatars::count);
             ++avatar) {
            auto* button = buttons[avatar]->GetComponent<platform::Button>();
            // A child without a button still uses up its index, which keeps the later ones matched
            // to their avatars.
            if (button == nullptr) continue;
            const int chosen = static_cast<int>(avatar);
            button->AddListener([this, chosen]() { SelectAvatar(chosen); });
            if (const auto* pictures = game->services.resources) {
                if (auto* picture = PartOf<platform::UiImage>(*buttons[avatar], "Dragon")) {
                    picture->sprite = pictures->Sprite(Avatars::avatars()[avatar]);
                }
            }
        }
    }
}

void ProfileView::Visible(bool visible, bool animate) {
    // Activated before DataUpdated runs below, which draws the dragon and the avatars only on an
    // active screen.
    Object().SetActive(visible);
    if (!visible) {
        // The dragon is destroyed, not hidden with the screen. Clearing both pointers makes
        // ShowDragon build a new one at the next opening.
        if (dragon != nullptr) GetScene().Destroy(*dragon);
        dragon = nullptr;
        dragonAnimator = nullptr;
        return;
    }
    if (game->camera != nullptr) {
        if (animate) {
            game->camera->AnimateTo(cameraPosition, cameraRotation(), 0.0f, 0.5f, 0.0f);
        } else {
            game->camera->SetTo(cameraPosition, cameraRotation(), 0.0f);
        }
    }
    DataUpdated(game->data);
}

std::string ProfileView::StreakText(int days) {
    if (days <= 0) return {};
    return "Daily cup streak: " + std::to_string(days) + (days == 1 ? " day" : " days");
}

void ProfileView::DataUpdated(const GameData& data) {
    if (playerNameInput != nullptr) {
        playerNameInput->text = data.name;
        // The label is set along with the field's text so that the two agree.
        if (auto* shown = playerNameInput->Object().GetComponentInChildren<platform::UiText>(true))
            shown->text = data.name;
    }
    if (dailyCupStreak != nullptr) dailyCupStreak->text = StreakText(data.DailyCupStreak(DailyCupDays::Today()));
    // A stored avatar outside the valid range falls back to 0, which keeps the later table lookups
    // in bounds.
    selectedAvatar = data.avatar >= 0 && data.avatar < Avatars::count ? data.avatar : 0;
    // A screen that shows takes the stored avatar again (a close puts it back).
    if (Object().ActiveSelf()) {
        ShowDragon();
        ShowAvatars();
    }
}

void ProfileView::ShowDragon() {
    // Keeps the present dragon when the avatar is unchanged, so a data update does not restart its
    // flight. The null test is needed because dragonAvatar_ keeps its old value after the screen
    // hides.
    if (dragon != nullptr && dragonAvatar_ == selectedAvatar) return;
    if (dragon != nullptr) GetScene().Destroy(*dragon);
    dragon = nullptr;
    dragonAnimator = nullptr;
    const std::optional<std::string> resource = Dragons::LoadDragon(Avatars::AvatarToGem(selectedAvatar));
    // Without a resource or an instance, dragon stays null and the next call tries again.
    if (!resource) return;
    dragon = game->InstantiateResource(*resource);
    if (dragon == nullptr) return;
    dragonAvatar_ = selectedAvatar;
    dragon->localPosition = DRAGON_POSITION;
    dragon->localScale = glm::vec3(DRAGON_SCALE);
    dragonAnimator = dragon->GetComponentInChildren<platform::Animator>(true);
    if (dragonAnimator != nullptr) {
        dragonAnimator->SetBool("Fly", true);
        dragonAnimator->Play("Fly");
    }
}

void ProfileView::ShowAvatars() {
    if (avatarsContainer_ == nullptr) return;
    const auto& buttons = avatarsContainer_->Children();
    for (std::size_t avatar = 0; avatar < buttons.size() && avatar < static_cast<std::size_t>(Avatars::count);
         ++avatar) {
        platform::SceneObject& button = *buttons[avatar];
        const int threshold = Avatars::tresholds[avatar];
        // The threshold level itself unlocks: with a threshold of 10, level 9 is locked and level
        // 10 is not.
        const bool locked = game->data.level < threshold;
        if (auto* selected = PartOf<platform::UiImage>(button, "Selected")) {
            // The mark is hidden through its alpha; its object stays active.
            selected->color.a = static_cast<int>(avatar) == selectedAvatar ? 1.0f : 0.0f;
        }
        if (platform::SceneObject* text = button.FindRecursive("Text")) {
            text->SetActive(locked);
            if (auto* lock = text->GetComponent<platform::UiText>())
                lock->text = "<sprite=4>\nLEVEL\n" + std::to_string(threshold);
        }
        if (auto* picture = PartOf<platform::UiImage>(button, "Dragon"))
            picture->color.a = locked ? LOCKED_ALPHA : 1.0f;
    }
}

void ProfileView::SelectAvatar(int avatar) {
    if (avatar < 0 || avatar >= Avatars::count || avatar == selectedAvatar) return;
    // The same test as in ShowAvatars, so a button drawn as locked cannot be chosen. The range
    // check above has to come first, as avatar indexes the table here.
    if (game->data.level < Avatars::tresholds[static_cast<std::size_t>(avatar)]) return;  // still locked
    selectedAvatar = avatar;
    // Both calls read selectedAvatar, so it is set before them. The choice is still only a draft
    // until Save.
    ShowAvatars();
    ShowDragon();
    game->Play(AudioEvents::AVATAR_CHOSEN);
}

void ProfileView::EditPlayerName() {
    if (playerNameInput == nullptr) return;
    // The default name is cleared so the player starts with an empty field; any other name stays
    // to be edited.
    if (playerNameInput->text == GameData::DEFAULT_PLAYER_NAME) {
        playerNameInput->text.clear();
        if (auto* shown = playerNameInput->Object().GetComponentInChildren<platform::UiText>(true)) shown->text.clear();
    }
    playerNameInput->Focus();
    game->Play(AudioEvents::PLAYER_NAME_EDIT);
}

void ProfileView::Save() {
    std::string problem;
    // Without an input field the name counts as empty and is refused like a blank one.
    const std::optional<std::string> name =
        PlayerName(playerNameInput != nullptr ? playerNameInput->text : "", &problem);
    if (!name) {
        game->Toast(problem, 2.0f);
        return;
    }
    // Stored before the views update, so that they pick up the new name and avatar.
    game->progress.SetProfile(*name, selectedAvatar);
    game->UpdateViews();
    game->views->Change(View::Menu, true);
    game->Play(AudioEvents::PROFILE_HIDE);
}

void ProfileView::Close() {
    // The same way out as Save but without SetProfile, so the typed name and the chosen avatar are
    // dropped.
    game->UpdateViews();
    game->views->Change(View::Menu, true);
    game->Play(AudioEvents::PROFILE_HIDE);
}

void ProfileView::Update() {
    if (nameFrame_ != nullptr && playerNameInput != nullptr) {
        // Set on each update from the current focus, so the rim needs no focus events.
        nameFrame_->color = playerNameInput->IsFocused() ? FRAME_TYPING_COLOR : FRAME_COLOR;
    }
}

}  // namespace quillmere
