/*
 * Drives the settings pop-up through its buttons and checks that a press takes hold at once and is
 * kept. Sounds, notifications and progress belong to the saved game and are read back through
 * Stored(), while motion, text size and volumes are loaded from `settings` as DisplaySettings and
 * SoundSettings. Open shows the pop-up, plays 0.4 s of it and then replaces openURL, so that links
 * are recorded in `opened`. Where a test changes the account or the game data behind the view's
 * back, it calls UpdateViews or shows the view again before it reads the texts.
 */
#include "views/profile/SettingsView.h"

#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioEvents.h"
#include "audio/AudioPlayer.h"
#include "audio/SoundSettings.h"
#include "platform/app/DisplaySettings.h"
#include "platform/input/Input.h"
#include "platform/sound/AudioListener.h"
#include "views/profile/ProfileScreensFixture.h"

namespace quillmere::viewtest {
namespace {

class SettingsTest : public ProfileScreensTest {
protected:
    SettingsView& Open() {
        game->views->Open(View::Settings, true);
        Seconds(0.4f);
        auto& view = *game->views->Get<SettingsView>(View::Settings);
        view.openURL = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        return view;
    }
    // Looks among active objects, so false means that the object is hidden or does not exist.
    bool Shown(const char* name) { return FindActive(name) != nullptr; }

    std::vector<std::string> opened;
};

TEST_F(SettingsTest, SoundGoesOffAndStaysOffInTheSavedGame) {
    Start();
    SettingsView& view = Open();
    // Taken before the first press. The grey of the off state is derived from this colour, and the
    // button has to return to it at the end.
    const glm::vec4 colour =
        BaseView::FindRecursive(view.soundButton->Object(), "Face")->GetComponent<platform::UiImage>()->color;
    EXPECT_EQ(TextOf("SoundButtonText"), "Sounds On");
    EXPECT_TRUE(Shown("SoundButtonIconToggle"));
    EXPECT_EQ(game->audio->mainAudioListener->Volume(), 1.0f);

    ASSERT_TRUE(Click("SoundButton"));
    EXPECT_FALSE(game->data.soundsEnabled);
    EXPECT_FALSE(Stored().soundsEnabled);
    // Silence is made at the main listener, whose volume goes between 1 and 0, and not at the
    // single sounds.
    EXPECT_EQ(game->audio->mainAudioListener->Volume(), 0.0f);
    EXPECT_EQ(TextOf("SoundButtonText"), "Sounds Off");
    EXPECT_FALSE(Shown("SoundButtonIconToggle"));
    const glm::vec4 grey =
        BaseView::FindRecursive(view.soundButton->Object(), "Face")->GetComponent<platform::UiImage>()->color;
    // The expected grey comes from the view's own function, so the two checks after it pin down
    // what that function gives: red equal to green, and darker than 0.85.
    EXPECT_EQ(grey, SettingsView::SoundButtonColor(colour, false));
    EXPECT_FLOAT_EQ(grey.r, grey.g);
    EXPECT_LT(grey.r, 0.85f);
    // This sound belongs to switching on: the count is still 0 after the press to off and becomes
    // 1 with the press back to on.
    EXPECT_EQ(Played("settings_sound_on"), 0);

    ASSERT_TRUE(Click("SoundButton"));
    EXPECT_TRUE(Stored().soundsEnabled);
    EXPECT_EQ(game->audio->mainAudioListener->Volume(), 1.0f);
    EXPECT_EQ(Played("settings_sound_on"), 1);
    EXPECT_EQ(BaseView::FindRecursive(view.soundButton->Object(), "Face")->GetComponent<platform::UiImage>()->color,
              colour);
}

TEST_F(SettingsTest, AGameSavedWithSoundsOffStartsSilent) {
    Start(R"({"level": 8, "soundsEnabled": false})");
    // Read before the pop-up is opened, so the saved switch has to be applied by the start of the
    // game and not by the settings view.
    EXPECT_EQ(game->audio->mainAudioListener->Volume(), 0.0f);
    Open();
    EXPECT_EQ(TextOf("SoundButtonText"), "Sounds Off");
    EXPECT_FALSE(Shown("SoundButtonIconToggle"));
}

TEST_F(SettingsTest, ThePlayerIdIsShownCopiedAndSentWithASupportMail) {
    // Set before Start. Once the game is running, a test changes `account->id` instead.
    accountId = "7f3a-player";
    Start();
    Open();
    EXPECT_EQ(TextOf("PlayerIdText"), "Player ID: 7f3a-player");
    ASSERT_TRUE(Click("PlayerId"));
    EXPECT_EQ(application.ClipboardText(), "7f3a-player");
    EXPECT_EQ(Toast(), "Player ID copied to clipboard!");

    ASSERT_TRUE(Click("SupportButton"));
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:support@quillmere.example"
                                               "?subject=Quillmere%21%20Support%20request"
                                               "&body=My%20player%20ID%3A%207f3a-player"});
    EXPECT_EQ(Played("settings_show"), 2);  // the pop-up's own, then the mail's
}

TEST_F(SettingsTest, WithoutAnAccountThereIsNoIdToCopy) {
    accountId.clear();
    Start();
    // A known text on the clipboard tells an untouched clipboard from one overwritten with an
    // empty id.
    application.SetClipboardText("the player's own");
    SettingsView& view = Open();
    EXPECT_EQ(TextOf("PlayerIdText"), "Offline: no player ID yet");
    EXPECT_FALSE(view.playerIdButton->interactable);
    // The result of this click is left open, unlike the others: the button does not take presses,
    // and what counts is that clipboard and toast stay as they were.
    Click("PlayerId");
    EXPECT_EQ(application.ClipboardText(), "the player's own");
    EXPECT_EQ(Toast(), "");
    // The account comes during the session: the next opening shows its id.
    account->id = "7f3a-later";
    // The id is read as the view is shown, so it is hidden and shown again, both times without
    // animation, to pick up the new one.
    view.Visible(false, false);
    view.Visible(true, false);
    EXPECT_EQ(TextOf("PlayerIdText"), "Player ID: 7f3a-later");
    EXPECT_TRUE(view.playerIdButton->interactable);
}

TEST_F(SettingsTest, EachSwitchSaysOnOrOffInWords) {
    Start(R"({"level": 8, "notificationsEnabled": false})");
    Open();
    // The save names only the level and the notifications, so sound and motion show their defaults
    // here: on and off.
    EXPECT_EQ(TextOf("SoundButtonText"), "Sounds On");
    EXPECT_EQ(TextOf("NotificationsButtonText"), "Notifications Off");
    EXPECT_EQ(TextOf("MotionButtonText"), "Less motion Off");
    ASSERT_TRUE(Click("MotionButton"));
    EXPECT_EQ(TextOf("MotionButtonText"), "Less motion On");
    StoredGame(*game).notificationsEnabled = true;
    // The line above changes the game data directly. The text follows only when the views are told
    // to update.
    game->UpdateViews();
    EXPECT_EQ(TextOf("NotificationsButtonText"), "Notifications On");
}

TEST_F(SettingsTest, SignInIsOfferedSignedOutAndSignOutSignedIn) {
    Start();
    Open();
    EXPECT_TRUE(Shown("SignInButton"));
    EXPECT_FALSE(Shown("SignOutButton"));
    // Signing in is simulated on the account itself, with the pop-up still open. UpdateViews then
    // has to exchange one button for the other.
    account->signedIn = true;
    game->UpdateViews();
    EXPECT_FALSE(Shown("SignInButton"));
    ASSERT_TRUE(Click("SignOutButton"));
    EXPECT_EQ(game->views->topMostView(), View::SignOut);
}

TEST_F(SettingsTest, NotificationsOnAreSwitchedOffAndOffAreOfferedToSwitchOn) {
    Start(R"({"level": 8, "notificationsEnabled": true})");
    Open();
    EXPECT_TRUE(Shown("NotificationsButtonIconToggle"));
    ASSERT_TRUE(Click("NotificationsButton"));
    EXPECT_FALSE(Stored().notificationsEnabled);
    EXPECT_EQ(notifications->cleared, 1);  // what was scheduled goes, while still switched on
    EXPECT_EQ(Toast(), "Notifications disabled!");
    EXPECT_FALSE(Shown("NotificationsButtonIconToggle"));
    EXPECT_EQ(game->views->topMostView(), View::Settings);

    ASSERT_TRUE(Click("NotificationsButton"));
    EXPECT_EQ(game->views->topMostView(), View::AskToEnableNotifications);
    EXPECT_FALSE(Stored().notificationsEnabled);  // only the question's "yes" switches them on
}

TEST_F(SettingsTest, ALevelCanBeGivenUpOnlyFromTheSettingsOverTheBoard) {
    Start();
    Open();
    EXPECT_FALSE(Shown("EndLevelButton"));  // over the menu
    // The pop-up has to go before the level starts, so that the second opening lies over the board
    // instead of the menu.
    game->views->PopToPrevious(false);

    game->PlayLevel(false);
    Frames(1);
    ASSERT_EQ(game->views->topMostView(), View::Level);
    Open();
    ASSERT_TRUE(Shown("EndLevelButton"));
    ASSERT_TRUE(Click("EndLevelButton"));
    EXPECT_EQ(game->views->topMostView(), View::Menu);
    EXPECT_TRUE(Stored().currentLevel.ended);
    // A campaign level given up counts as a restart. Giving up a tournament leaves this number at
    // 0, as the next test shows.
    EXPECT_EQ(Stored().stats.totalRestarts, 1);
    EXPECT_EQ(Played("end_level"), 1);
}

TEST_F(SettingsTest, GivingUpATournamentGoesBackToTheCampaignLevel) {
    Start();
    // A copy, so the campaign level in the game data keeps its own empty tournament id. The same
    // id goes into currentTournament, which has to be empty again after giving up.
    Level tournament = game->data.currentLevel;
    tournament.tournamentId = "spring-cup";
    StoredGame(*game).currentTournament = "spring-cup";
    game->LoadLevel(tournament, false);
    Frames(1);
    ASSERT_TRUE(game->currentLevel().isTournament());
    Open();
    ASSERT_TRUE(Click("EndLevelButton"));
    EXPECT_FALSE(game->currentLevel().isTournament());
    EXPECT_EQ(game->data.currentTournament, "");
    EXPECT_FALSE(Stored().currentLevel.isTournament());
    EXPECT_EQ(game->views->topMostView(), View::Menu);
    EXPECT_EQ(Stored().stats.totalRestarts, 0);  // a tournament is left, not a campaign level given up
}

TEST_F(SettingsTest, ClosingPopsAtOnce) {
    Start();
    Open();
    ASSERT_TRUE(Click("ClosePopUp"));
    EXPECT_EQ(game->views->topMostView(), View::Menu);
    // No frame runs between the click and these checks, so the view must be hidden within the
    // click. It is still found here: closing hides the settings view and does not destroy it.
    EXPECT_FALSE(game->views->Get(View::Settings)->Object().ActiveSelf());
    EXPECT_EQ(Played("settings_hide"), 1);
}

TEST_F(SettingsTest, LessMotionAndTheTextSizeTakeHoldAtOnceAndAreKeptForTheNextStart) {
    Start();
    Open();
    // The scene's input holds the values in force, so it shows that a press acts on the running
    // game. DisplaySettings::Load shows that the same press was also written down.
    platform::Input& input = loop.GetScene().GetInput();
    EXPECT_FALSE(Shown("MotionButtonIconToggle"));
    EXPECT_EQ(TextOf("TextSizeButtonText"), "Text size 100 %");

    ASSERT_TRUE(Click("MotionButton"));
    EXPECT_TRUE(input.ReducedMotion());
    EXPECT_TRUE(Shown("MotionButtonIconToggle"));
    EXPECT_TRUE(platform::DisplaySettings::Load(*settings).reducedMotion);

    // The size goes 100, 150, 200 and back to 100, so the last row checks the wrap. The percentage
    // is stored as a whole number, and the scale is that number divided by 100: 150 gives 1.5.
    for (const auto& [text, scale, stored] :
         {std::tuple{"Text size 150 %", 1.5f, 150}, std::tuple{"Text size 200 %", 2.0f, 200},
          std::tuple{"Text size 100 %", 1.0f, 100}}) {
        ASSERT_TRUE(Click("TextSizeButton"));
        EXPECT_EQ(TextOf("TextSizeButtonText"), text);
        EXPECT_FLOAT_EQ(input.TextScale(), scale);
        EXPECT_EQ(platform::DisplaySettings::Load(*settings).textSize, stored);
    }
    ASSERT_TRUE(Click("MotionButton"));
    EXPECT_FALSE(input.ReducedMotion());
    EXPECT_FALSE(platform::DisplaySettings::Load(*settings).reducedMotion);
    EXPECT_EQ(Stored().level, 8) << "the saved game is left as it was";
}

TEST_F(SettingsTest, TheVolumesOfEffectsAndMusicStepDownTakeHoldAtOnceAndAreKeptForTheNextStart) {
    Start();
    Open();
    EXPECT_EQ(TextOf("EffectsVolumeButtonText"), "Effects 100 %");
    EXPECT_EQ(TextOf("MusicVolumeButtonText"), "Music 100 %");
    // The night's pad plays on a dedicated source, in the music group.
    game->audio->Play(AudioEvents::NIGHT_FALLS, true);
    // The voices are sorted by key, and the highest key is taken for the one just started. No
    // other sound may begin between Play and this line.
    const auto night = device.voices.rbegin()->first;
    ASSERT_FLOAT_EQ(device.voices[night].volume, 1.0f);
    auto group = [this](const char* name) {
        for (const auto& g : audio.mixerGroups) {
            if (g->name == name) return g->volume;
        }
        // No group can have this volume, so a missing group fails the comparison. A 0 would pass
        // as "Effects 0 %".
        return -1.0f;
    };

    ASSERT_TRUE(Click("MusicVolumeButton"));
    EXPECT_EQ(TextOf("MusicVolumeButtonText"), "Music 75 %");
    EXPECT_FLOAT_EQ(group("Music"), 0.75f);
    EXPECT_FLOAT_EQ(device.voices[night].volume, 0.75f);  // what plays follows at once
    EXPECT_FLOAT_EQ(group("Effects"), 1.0f);
    EXPECT_EQ(SoundSettings::Load(*settings).musicVolume, 75);

    // Six presses go from 100 down to 0 in steps of 25, wrap to 100 and take one more step. Ending
    // on 75 leaves a value that differs from the default, so the loading below cannot pass by
    // chance.
    for (const auto& [text, volume] :
         {std::tuple{"Effects 75 %", 0.75f}, std::tuple{"Effects 50 %", 0.5f}, std::tuple{"Effects 25 %", 0.25f},
          std::tuple{"Effects 0 %", 0.0f}, std::tuple{"Effects 100 %", 1.0f}, std::tuple{"Effects 75 %", 0.75f}}) {
        ASSERT_TRUE(Click("EffectsVolumeButton"));
        EXPECT_EQ(TextOf("EffectsVolumeButtonText"), text);
        EXPECT_FLOAT_EQ(group("Effects"), volume);
        // The one effects volume drives two mixer groups, Effects and Interface. Music is left
        // alone by it.
        EXPECT_FLOAT_EQ(group("Interface"), volume);
    }
    EXPECT_EQ(SoundSettings::Load(*settings).effectsVolume, 75);
    // A one-shot now plays at the effects' volume.
    game->Play(AudioEvents::SETTINGS_SHOW);
    EXPECT_FLOAT_EQ(device.Last().volume, 0.75f);
    EXPECT_EQ(Stored().level, 8) << "the saved game is left as it was";

    // A later start hears the volumes it was left with; a damaged record reads as full volume.
    SoundSettings stored = SoundSettings::FromJson(SoundSettings::Load(*settings).ToJson());
    // The record has been through JSON and back at this point, so writing and reading are both
    // covered before it is applied.
    EXPECT_EQ(stored.effectsVolume, 75);
    EXPECT_EQ(stored.musicVolume, 75);
    // New audio data stands for the next start. Effects and music were both left at 75, so all of
    // its groups must come out at 0.75.
    AudioData fresh = AudioCatalogue::Create();
    stored.Apply(fresh);
    for (const auto& g : fresh.mixerGroups) EXPECT_FLOAT_EQ(g->volume, 0.75f) << g->name;
    // 33 is not a step the button can reach. The volume is expected to read as 100 and not as the
    // nearby 25 or 50.
    EXPECT_EQ(SoundSettings::FromJson(R"({"effectsVolume": 33, "musicVolume": "loud"})").effectsVolume, 100);
    EXPECT_EQ(SoundSettings::FromJson("not json").musicVolume, 100);
}

}  // namespace
}  // namespace quillmere::viewtest
