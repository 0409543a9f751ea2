/*
 * Checks the cleaning of names on its own with a table of inputs, then drives the profile screen
 * of a running game through its buttons, typed text and frame loop. The scene tests start the
 * game, from a JSON save where they need one, and open the screen through Open. They then compare
 * what the view shows with what the game holds in memory and what Stored() gives back. A chosen
 * avatar and a typed name stay in the view until Save, so the tests look at the stored values
 * before Save as well as after it.
 */
#include "views/profile/ProfileView.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/CameraAnimation.h"
#include "platform/render/Animator.h"
#include "platform/ui/InputField.h"
#include "views/profile/ProfileScreensFixture.h"

namespace quillmere::viewtest {
namespace {

TEST(ProfileViewNameTest, ANameIsCleanedAndRefusedWhenEmptyOrTooLong) {
    const std::string empty = "Please enter a name!";
    const std::string tooLong = "Names can have at most 24 characters!";
    // The letter é takes two bytes in UTF-8, so this string has 24 characters in 48 bytes. A limit
    // counted in bytes would refuse it.
    std::string twentyFourE;
    for (int i = 0; i < 24; ++i) twentyFourE += "é";
    // An accepted row has the cleaned name and an empty problem; a refused row has nullopt and one
    // of the two messages.
    const struct {
        std::string typed;
        std::optional<std::string> stored;
        std::string problem;
    } cases[] = {
        {"Sir Gem", "Sir Gem", ""},
        {"  Sir \t  Gem  ", "Sir Gem", ""},  // blank runs become one space, the ends trimmed
        {"Ann\nBee\x1b[31m", "Ann Bee[31m", ""},  // a line break is a blank; control characters go
        {"<b>Wren</b>", "<b>Wren</b>", ""},  // tags are characters like any: names are drawn with tags off
        {"", std::nullopt, empty},
        {"   ", std::nullopt, empty},
        {"\u200B\u202E", std::nullopt, empty},  // only invisible marks
        {"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx", ""},  // 24
        {"abcdefghijklmnopqrstuvwxy", std::nullopt, tooLong},  // 25
        {"abcdefghijklmnopqrstuvwx yz", std::nullopt, tooLong},  // refused, not cut short
        {twentyFourE, twentyFourE, ""},  // characters, not bytes
        {twentyFourE + "é", std::nullopt, tooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Begins with a text that no row expects, so an accepted name passes only when PlayerName
        // itself empties the problem.
        std::string problem = "unset";
        EXPECT_EQ(ProfileView::PlayerName(c.typed, &problem), c.stored);
        EXPECT_EQ(problem, c.problem);
    }
}

class ProfileTest : public ProfileScreensTest {
protected:
    ProfileView& Open() {
        game->views->Change(View::Profile, true);
        // The first test compares the camera with its final position right after Open, so the
        // change of view has to run before the view is handed out.
        Seconds(0.6f);
        return *game->views->Get<ProfileView>(View::Profile);
    }
    // Counts from 0 in the order of the children, while the buttons are named from 1: Avatar(1) is
    // the one clicked as "Avatar2".
    platform::SceneObject& Avatar(int avatar) {
        return *FindActive("AvatarsContainer")->Children()[static_cast<std::size_t>(avatar)];
    }
    // The part must exist below the avatar and carry a UiImage, as both results are used directly.
    float Alpha(platform::SceneObject& avatar, const char* part) {
        return BaseView::FindRecursive(avatar, part)->GetComponent<platform::UiImage>()->color.a;
    }
    // The text goes to the field that has the focus, so the tests click the name first. The frame
    // lets the field take the text before the next click.
    void Type(const std::string& text) {
        backend.TypeText(text);
        Frames(1);
    }
};

TEST_F(ProfileTest, AtLevelEightTheFirstTwoAvatarsCanBeChosenAndTheThirdWaitsForLevelSixteen) {
    Start(R"({"level": 8, "name": "Wren", "avatar": 0})");
    ProfileView& view = Open();
    EXPECT_LT(glm::distance(game->camera->Object().localPosition, ProfileView::cameraPosition), 1e-4f);
    ASSERT_NE(view.dragon, nullptr);
    ASSERT_NE(view.dragonAnimator, nullptr);
    EXPECT_EQ(view.dragon->Position(), ProfileView::DRAGON_POSITION);
    EXPECT_TRUE(view.dragonAnimator->GetBool("Fly"));
    EXPECT_EQ(Alpha(Avatar(0), "Selected"), 1.0f);
    EXPECT_EQ(Alpha(Avatar(1), "Selected"), 0.0f);
    EXPECT_EQ(BaseView::FindRecursive(Avatar(1), "Text"), nullptr);  // open: no lock text
    EXPECT_EQ(Alpha(Avatar(1), "Dragon"), 1.0f);
    platform::SceneObject* lock = BaseView::FindRecursive(Avatar(2), "Text");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->GetComponent<platform::UiText>()->text, "<sprite=4>\nLEVEL\n16");
    EXPECT_EQ(Alpha(Avatar(2), "Dragon"), 0.25f);

    ASSERT_TRUE(Click("Avatar3"));  // locked: nothing
    EXPECT_EQ(view.selectedAvatar, 0);
    EXPECT_EQ(Played("avatar_chosen"), 0);
    // Kept for its address alone. The object may be gone after the next choice, so it must not be
    // read through this pointer.
    platform::SceneObject* firstDragon = view.dragon;
    ASSERT_TRUE(Click("Avatar2"));
    EXPECT_EQ(view.selectedAvatar, 1);
    EXPECT_EQ(Played("avatar_chosen"), 1);
    EXPECT_EQ(Alpha(Avatar(1), "Selected"), 1.0f);
    EXPECT_EQ(Alpha(Avatar(0), "Selected"), 0.0f);
    EXPECT_NE(view.dragon, firstDragon);  // the yellow dragon now
    EXPECT_EQ(game->data.avatar, 0);  // nothing stored yet
}

TEST_F(ProfileTest, EmptyAndTooLongNamesAreRefusedWithAMessageAndAGoodOneIsStored) {
    Start();  // a new game's name: "Quillmerer"
    ProfileView& view = Open();
    EXPECT_FALSE(FindActive<platform::UiText>("PlayerNameText")->richText) << "what is typed shows as typed";
    ASSERT_TRUE(Click("EditPlayerName"));
    EXPECT_EQ(view.playerNameInput->text, "");  // the default name goes so the player can type at once
    EXPECT_TRUE(view.playerNameInput->IsFocused());
    ASSERT_TRUE(Click("Save"));
    EXPECT_EQ(Toast(), "Please enter a name!");
    EXPECT_EQ(game->views->topMostView(), View::Profile);
    EXPECT_EQ(Stored().name, GameData::DEFAULT_PLAYER_NAME);

    ASSERT_TRUE(Click("PlayerName"));
    // These are 30 characters against the limit of 24. Save refuses them but leaves them in the
    // field, as the next Edit shows.
    Type("A name far too long for anyone");
    ASSERT_TRUE(Click("Save"));
    EXPECT_EQ(Toast(), "Names can have at most 24 characters!");
    EXPECT_EQ(game->views->topMostView(), View::Profile);
    EXPECT_EQ(Stored().name, GameData::DEFAULT_PLAYER_NAME);

    // Edit keeps a name that is not the default one.
    ASSERT_TRUE(Click("EditPlayerName"));
    EXPECT_EQ(view.playerNameInput->text, "A name far too long for anyone");
    // Typing adds to what the field holds, so the refused text has to go first; otherwise the new
    // name would be joined to its 30 characters and be refused too.
    view.playerNameInput->text.clear();
    Type("  Sir   Gem ");
    // Name and avatar are both changed before the one Save, which has to write the two together.
    ASSERT_TRUE(Click("Avatar2"));
    ASSERT_TRUE(Click("Save"));
    EXPECT_EQ(Stored().name, "Sir Gem");
    EXPECT_EQ(Stored().avatar, 1);
    EXPECT_EQ(Played("profile_hide"), 1);
    Seconds(0.6f);
    EXPECT_EQ(game->views->topMostView(), View::Menu);
    EXPECT_EQ(view.dragon, nullptr);
    EXPECT_EQ(TextOf("PlayerName"), "Sir Gem");
}

TEST_F(ProfileTest, ClosingWithoutSavingKeepsTheStoredNameAndAvatar) {
    Start(R"({"level": 8, "name": "Wren", "avatar": 0})");
    ProfileView& view = Open();
    ASSERT_TRUE(Click("Avatar2"));
    ASSERT_TRUE(Click("PlayerName"));
    Type("Crow");
    ASSERT_TRUE(Click("Close"));
    EXPECT_EQ(game->views->topMostView(), View::Menu);
    EXPECT_EQ(game->data.name, "Wren");
    EXPECT_EQ(game->data.avatar, 0);
    EXPECT_EQ(Played("profile_hide"), 1);
    // Opened again, the screen shows what is stored.
    Open();
    // The reference from the first opening is used again here, so the view object has to outlive
    // its closing. "Crow" and the second avatar must be gone from it.
    EXPECT_EQ(view.playerNameInput->text, "Wren");
    EXPECT_EQ(view.selectedAvatar, 0);
}

}  // namespace
}  // namespace quillmere::viewtest
