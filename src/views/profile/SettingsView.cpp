/*
 * Shows the player's settings and carries out the changes made to them. Create finds the controls
 * and ties them to their actions; DataUpdated then repaints them from the saved game and the
 * account. Volumes live in the settings store, while motion and text size are read from the
 * running input and copied to the store. An action therefore writes its new value first and
 * repaints afterwards. Controls that the layout lacks stay null and are passed over.
 */
#include "views/profile/SettingsView.h"

#include <cmath>

#include "audio/AudioEvents.h"
#include "audio/AudioPlayer.h"
#include "audio/SoundSettings.h"
#include "game/Game.h"
#include "online/OnlineServices.h"
#include "platform/app/Application.h"
#include "platform/app/DisplaySettings.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "progress/GameData.h"
#include "views/garden/FlowerWillBeLostView.h"

namespace quillmere {

namespace {

// Gives null when the button, the named layer or its image is missing, so a caller needs one check
// for all three cases.
platform::UiImage* LayerOf(platform::Button* button, std::string_view name) {
    if (button == nullptr) return nullptr;
    platform::SceneObject* layer = BaseView::FindRecursive(button->Object(), name);
    return layer != nullptr ? layer->GetComponent<platform::UiImage>() : nullptr;
}

// The text size in force, in percent.
int TextSizePercent(const platform::Input& input) { return static_cast<int>(std::lround(input.TextScale() * 100.0f)); }

// Changes this desktop's display settings in the store beside the saved game.
template <class Change>
void ChangeDisplay(SettingsStore* store, Change change) {
    // Without a store the change still holds for this run, as the callers have already set it on
    // the input.
    if (store == nullptr) return;
    // Loads the whole record before changing one field, so that saving the text size does not
    // reset reduced motion, or the other way round.
    platform::DisplaySettings display = platform::DisplaySettings::Load(*store);
    change(display);
    display.Save(*store);
}

}  // namespace

// Weighs red, green and blue by perceived brightness and darkens the result; alpha is kept. Pure
// white becomes grey 0.85, pure red 0.299 * 0.85, about 0.25.
glm::vec4 SettingsView::SoundButtonColor(glm::vec4 color, bool soundsOn) {
    if (soundsOn) return color;
    // Saturation 0, then grey level 0.85.
    const float grey = (0.299f * color.r + 0.587f * color.g + 0.114f * color.b) * 0.85f;
    return {grey, grey, grey, color.a};
}

void SettingsView::Create() {
    FindPopup("PopUpText");
    contact = ContactSettings::Load(*game->services.assets);
    openURL = &platform::Application::OpenURL;
    endLevelButton = FindButton("EndLevelButton");
    soundButton = FindButton("SoundButton");
    soundButtonText = FindRecursive<platform::UiText>("SoundButtonText");
    soundButtonIcon = FindRecursive("SoundButtonIconToggle");
    signInButton = FindButton("SignInButton");
    signOutButton = FindButton("SignOutButton");
    effectsVolumeButton = FindButton("EffectsVolumeButton");
    effectsVolumeButtonText = FindRecursive<platform::UiText>("EffectsVolumeButtonText");
    musicVolumeButton = FindButton("MusicVolumeButton");
    musicVolumeButtonText = FindRecursive<platform::UiText>("MusicVolumeButtonText");
    notificationsButton = FindButton("NotificationsButton");
    notificationsButtonText = FindRecursive<platform::UiText>("NotificationsButtonText");
    notificationsButtonIcon = FindRecursive("NotificationsButtonIconToggle");
    motionButton = FindButton("MotionButton");
    motionButtonIcon = FindRecursive("MotionButtonIconToggle");
    motionButtonText_ = FindRecursive<platform::UiText>("MotionButtonText");
    textSizeButton = FindButton("TextSizeButton");
    textSizeButtonText = FindRecursive<platform::UiText>("TextSizeButtonText");
    playerID = FindRecursive<platform::UiText>("PlayerIdText");
    playerIdButton = FindButton("PlayerId");
    playerIdHint_ = FindRecursive("PlayerIdHint");
    // The sound button keeps its own colours, to grey them while sounds are off.
    soundFace_ = LayerOf(soundButton, "Face");
    soundEdge_ = LayerOf(soundButton, "Edge");
    // Taken before the first repaint. The grey is worked out from these kept colours, not from the
    // image's present one, because a greyed colour could not be turned back.
    if (soundFace_ != nullptr) soundFaceColor_ = soundFace_->color;
    if (soundEdge_ != nullptr) soundEdgeColor_ = soundEdge_->color;

    // Takes a null button quietly, so a layout without some control needs no check at each call
    // below.
    auto listen = [](platform::Button* button, std::function<void()> action) {
        if (button != nullptr) button->AddListener(std::move(action));
    };
    listen(close, [this]() {
        game->views->PopToPrevious(false);
        game->Play(AudioEvents::SETTINGS_HIDE);
    });
    listen(endLevelButton, [this]() { EndLevel(); });
    listen(soundButton, [this]() { ToggleSound(); });
    listen(effectsVolumeButton, [this]() { NextEffectsVolume(); });
    listen(musicVolumeButton, [this]() { NextMusicVolume(); });
    listen(signInButton, [this]() { game->views->Open(View::SignIn, true); });
    listen(signOutButton, [this]() { game->views->Open(View::SignOut, true); });
    listen(notificationsButton, [this]() { ToggleNotifications(); });
    listen(motionButton, [this]() { ToggleReducedMotion(); });
    listen(textSizeButton, [this]() { NextTextSize(); });
    listen(playerIdButton, [this]() { CopyPlayerId(); });
    listen(FindButton("HowToPlayButton"), [this]() { game->views->Open(View::HowToPlay, true); });
    platform::Button* support = FindButton("SupportButton");
    // With no support address there is nobody to write to, so the button is hidden.
    if (support != nullptr) support->Object().SetActive(!contact.supportEmail.empty());
    listen(support, [this]() { OpenSupportMail(); });
}

void SettingsView::Visible(bool visible, bool animate) {
    Show(visible, animate, 0.2f);
    // The account may have come since the last change of the saved game.
    if (visible) ShowPlayerId();
    // Checked at each showing, because the same pop-up opens over the menu as well as over a
    // level.
    if (visible && endLevelButton != nullptr) {
        // Only a level in play can be given up: the settings opened over the board.
        endLevelButton->Object().SetActive(game->views->IsVisible(View::Level));
    }
}

std::string SettingsView::PlayerId() const {
    return game->account != nullptr ? game->account->currentId() : std::string();
}

void SettingsView::ShowPlayerId() {
    const std::string id = PlayerId();
    // An empty id stands for "no account yet"; the text, the button and the hint all follow from
    // this one value.
    if (playerID != nullptr) playerID->text = id.empty() ? std::string(OFFLINE_ID) : "Player ID: " + id;
    // Without an account (no server) there is no id to copy.
    if (playerIdButton != nullptr) playerIdButton->interactable = !id.empty();
    if (playerIdHint_ != nullptr) playerIdHint_->SetActive(!id.empty());
}

void SettingsView::DataUpdated(const GameData& data) {
    ShowPlayerId();
    const bool signedIn = game->account != nullptr && game->account->IsSignedIn();
    // Sign-in is offered only where some provider can work (not offline).
    const bool canSignIn =
        game->account != nullptr && (game->account->CanSignInWithGoogle() || game->account->CanSignInWithApple());
    // At most one of the two buttons shows. Signed out with no working provider, both are hidden.
    if (signInButton != nullptr) signInButton->Object().SetActive(!signedIn && canSignIn);
    if (signOutButton != nullptr) signOutButton->Object().SetActive(signedIn);
    const bool on = data.soundsEnabled;
    if (soundButtonIcon != nullptr) soundButtonIcon->SetActive(on);
    if (soundButtonText != nullptr) soundButtonText->text = std::string("Sounds ") + (on ? "On" : "Off");
    if (soundFace_ != nullptr) soundFace_->color = SoundButtonColor(soundFaceColor_, on);
    if (soundEdge_ != nullptr) soundEdge_->color = SoundButtonColor(soundEdgeColor_, on);
    // Said in words, the lamp beside them too.
    if (notificationsButtonText != nullptr) {
        notificationsButtonText->text = std::string("Notifications ") + (data.notificationsEnabled ? "On" : "Off");
    }
    if (notificationsButtonIcon != nullptr) notificationsButtonIcon->SetActive(data.notificationsEnabled);
    ShowDisplaySettings();
    ShowSoundSettings();
}

// Reads the store again at each call, so a new volume must be saved before this runs. Without a
// store the default volumes are shown.
void SettingsView::ShowSoundSettings() {
    const SoundSettings sound =
        game->services.settings != nullptr ? SoundSettings::Load(*game->services.settings) : SoundSettings{};
    if (effectsVolumeButtonText != nullptr)
        effectsVolumeButtonText->text = "Effects " + std::to_string(sound.effectsVolume) + " %";
    if (musicVolumeButtonText != nullptr)
        musicVolumeButtonText->text = "Music " + std::to_string(sound.musicVolume) + " %";
}

void SettingsView::NextEffectsVolume() { ChangeVolume(false); }
void SettingsView::NextMusicVolume() { ChangeVolume(true); }

// Shared by both volume buttons; music picks the field. Without a store nothing changes, not even
// for this run.
void SettingsView::ChangeVolume(bool music) {
    SettingsStore* store = game->services.settings;
    if (store == nullptr) return;
    SoundSettings sound = SoundSettings::Load(*store);
    // A reference into sound, so the assignment below changes the record that is then saved and
    // applied. A copy would lose the step.
    int& volume = music ? sound.musicVolume : sound.effectsVolume;
    volume = SoundSettings::NextStep(volume);
    sound.Save(*store);
    // The new levels go into the audio data first; only then is the player told to refresh its
    // volumes.
    if (game->services.audioData != nullptr) sound.Apply(*game->services.audioData);
    if (game->audio != nullptr) game->audio->RefreshVolumes();
    ShowSoundSettings();
    // A sample at the new level.
    if (!music) game->Play(AudioEvents::SETTINGS_SOUND_ON);
}

void SettingsView::ShowDisplaySettings() {
    // What is in force in this run (an option may have set it for this run only).
    const platform::Input& input = GetInput();
    if (motionButtonIcon != nullptr) motionButtonIcon->SetActive(input.ReducedMotion());
    if (motionButtonText_ != nullptr)
        motionButtonText_->text = std::string("Less motion ") + (input.ReducedMotion() ? "On" : "Off");
    if (textSizeButtonText != nullptr)
        textSizeButtonText->text = "Text size " + std::to_string(TextSizePercent(input)) + " %";
}

// The input is switched first, for an effect at once, then the choice is stored. The repaint comes
// last because it reads the input.
void SettingsView::ToggleReducedMotion() {
    platform::Input& input = GetInput();
    const bool reduced = !input.ReducedMotion();
    input.SetReducedMotion(reduced);
    ChangeDisplay(game->services.settings,
                  [reduced](platform::DisplaySettings& display) { display.reducedMotion = reduced; });
    ShowDisplaySettings();
}

void SettingsView::NextTextSize() {
    platform::Input& input = GetInput();
    // Rounded to a whole percent, so that a scale of 1.5 compares as exactly 150 and is not found
    // again as the next size.
    const int now = TextSizePercent(input);
    // The smallest size is the answer when the loop finds none larger. From 100 the next is 150,
    // from 120 also 150, from 200 it is 100 again. This relies on TEXT_SIZES being in rising
    // order.
    int next = platform::DisplaySettings::TEXT_SIZES[0];
    for (const int size : platform::DisplaySettings::TEXT_SIZES) {
        if (size > now) {
            next = size;
            break;
        }
    }
    input.SetTextScale(static_cast<float>(next) / 100.0f);
    ChangeDisplay(game->services.settings, [next](platform::DisplaySettings& display) { display.textSize = next; });
    ShowDisplaySettings();
}

// Takes one of three ways: a tournament is left for the menu, a level that costs a flower is
// handed to the question pop-up, and any other level ends at once.
void SettingsView::EndLevel() {
    if (game->currentLevel().isTournament()) {
        game->progress.LeaveTournament(*game->services.levels);
        if (auto* goals = game->ViewAs<IGoalsView>(View::Goals)) goals->ReloadAssets();
        game->views->Change(View::Menu, true);
        // Asked after the change to the menu, so that a chest opens with the menu in place and not
        // over the level.
        if (auto* menu = game->ViewAs<IMenuView>(View::Menu)) menu->OpenChestIfThereIsOne();
        return;
    }
    // Giving up a level that costs a flower is asked about first.
    if (FlowerWillBeLostView::AskBeforeGivingUp(*game)) return;
    game->EndLevel(true);
    game->Play(AudioEvents::END_LEVEL);
}

void SettingsView::ToggleSound() {
    // A reference, not a copy: the lines after SetSoundsEnabled read the new value. Going from on
    // to off, Mute gets true and no sound is played.
    const GameData& data = game->data;
    game->progress.SetSoundsEnabled(!data.soundsEnabled);
    if (game->audio != nullptr) game->audio->Mute(!data.soundsEnabled);
    game->UpdateViews();
    // Comes after Mute, or the confirming sound would itself be silenced.
    if (data.soundsEnabled) game->Play(AudioEvents::SETTINGS_SOUND_ON);
}

// Turning off is done directly; turning on goes through a view that asks first, so the setting is
// not changed here in that case.
void SettingsView::ToggleNotifications() {
    if (game->data.notificationsEnabled) {
        if (game->notifications != nullptr) game->notifications->DisabledNotifications(*game);
        return;
    }
    game->views->Open(View::AskToEnableNotifications, true);
}

void SettingsView::CopyPlayerId() {
    const std::string id = PlayerId();
    // The id is read afresh and checked again, whatever state the button was last painted in.
    if (id.empty() || game->services.application == nullptr) return;
    game->services.application->SetClipboardText(id);
    game->Toast("Player ID copied to clipboard!", 2.0f);
}

void SettingsView::OpenSupportMail() {
    game->Play(AudioEvents::SETTINGS_SHOW);
    const std::string mail = contact.Mail(SUPPORT_SUBJECT, PlayerId());
    // An empty mail address means there is no draft to open.
    if (!mail.empty() && openURL) openURL(mail);
}

}  // namespace quillmere
