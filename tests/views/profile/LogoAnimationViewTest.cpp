#include "views/profile/LogoAnimationView.h"

#include <string>

#include <gtest/gtest.h>

#include "animation/TransformReset.h"
#include "views/profile/ProfileScreensFixture.h"

namespace quillmere::viewtest {
namespace {

class LogoTest : public ProfileScreensTest {
protected:
    // The result of Get is dereferenced unchecked, so Start must have run first.
    LogoAnimationView& Logo() { return *game->views->Get<LogoAnimationView>(View::Logo); }
};

TEST_F(LogoTest, TheWordsLettersDropInOverTheMenuAndShrinkAwayOverTheBoardAndTheProfile) {
    Start();
    LogoAnimationView& logo = Logo();
    ASSERT_EQ(&logo.Object(), loop.GetScene().Find("Logo"));
    std::string word;
    // The word is read from the order of the children, so a letter placed out of order fails here
    // even if all nine are there.
    for (const platform::SceneObject* letter : logo.Object().Children()) word += letter->Name();
    EXPECT_EQ(word, "QUILLMERE");
    EXPECT_EQ(logo.letters.size(), 9u);
    EXPECT_EQ(Played("logo_animate_in"), 1);  // the start-up's drop-in
    Seconds(1.2f);
    EXPECT_TRUE(logo.IsShown());
    EXPECT_FLOAT_EQ(logo.Object().localScale.x, LogoAnimationView::SHOWN_SCALE);
    EXPECT_LT(glm::distance(logo.Object().localPosition, LogoAnimationView::POSITION), 1e-4f);

    // The sound count shows that the call was ignored: a restarted drop-in would have played its
    // sound a second time.
    logo.AnimateIn(0.0f, false);  // shown already: nothing
    EXPECT_EQ(Played("logo_animate_in"), 1);

    game->views->Change(View::Profile, true);
    EXPECT_EQ(Played("logo_animate_out"), 1);
    Seconds(0.5f);
    EXPECT_FALSE(logo.IsShown());

    game->views->Change(View::Menu, true);
    EXPECT_EQ(Played("logo_animate_in"), 2);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(logo.Object().localScale.x, 0.0f);  // waiting out its 0.2 s, a unit above its place
    EXPECT_FLOAT_EQ(logo.Object().localPosition.y, LogoAnimationView::POSITION.y + 1.0f);
    // Together with the 0.1 s above this makes 1.4 s, enough for the 0.2 s wait and the drop-in
    // after it.
    Seconds(1.3f);
    EXPECT_FLOAT_EQ(logo.Object().localScale.x, LogoAnimationView::SHOWN_SCALE);

    // Without animation it is simply there or not.
    game->views->Change(View::Level, false);
    EXPECT_FALSE(logo.IsShown());
    game->views->Change(View::Menu, false);
    EXPECT_TRUE(logo.IsShown());
    EXPECT_FLOAT_EQ(logo.Object().localScale.x, LogoAnimationView::SHOWN_SCALE);
}

TEST_F(LogoTest, ATapMakesTheLettersDanceOneAfterTheOtherAndEndWhereTheyBegan) {
    Start();
    LogoAnimationView& logo = Logo();
    Seconds(1.2f);
    const struct {
        int kind;
        const char* what;
    } kinds[] = {{0, "hop"}, {1, "spin"}, {2, "swell"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.what);
        logo.AnimateLetters(k.kind, 0.0f, LogoAnimationView::LETTER_STAGGER);
        Seconds(0.2f);  // the first letter well on its way, the last not begun (8 × 0.04 s = 0.32 s)
        TransformReset& first = *logo.letters.front();
        TransformReset& last = *logo.letters.back();
        const platform::SceneObject& a = first.Object();
        const platform::SceneObject& z = last.Object();
        switch (k.kind) {
        case 0:
            EXPECT_GT(a.localPosition.y, first.initialPosition.y + 0.2f);
            EXPECT_FLOAT_EQ(z.localPosition.y, last.initialPosition.y);
            break;
        case 1:
            EXPECT_LT(std::abs(glm::dot(a.localRotation, first.initialRotation)), 0.9f);
            EXPECT_GT(std::abs(glm::dot(z.localRotation, last.initialRotation)), 0.9999f);
            break;
        default:
            EXPECT_GT(a.localScale.x, first.initialScale.x * 1.25f);
            EXPECT_FLOAT_EQ(z.localScale.x, last.initialScale.x);
            break;
        }
        Seconds(0.8f);
        for (const TransformReset* letter : logo.letters) {
            const platform::SceneObject& o = letter->Object();
            EXPECT_LT(glm::distance(o.localPosition, letter->initialPosition), 1e-3f);
            EXPECT_GT(std::abs(glm::dot(o.localRotation, letter->initialRotation)), 0.9999f);
            EXPECT_LT(glm::distance(o.localScale, letter->initialScale), 1e-3f);
        }
    }

    // The player's tap, through the controller's ray: only over the menu or the board.
    ASSERT_TRUE(game->views->IsCurrent(View::Menu));
    logo.OnTap();
    EXPECT_EQ(Played("logo_tapped"), 1);
    game->views->Open(View::Settings, false);
    logo.OnTap();
    EXPECT_EQ(Played("logo_tapped"), 1);
}

}  // namespace
}  // namespace quillmere::viewtest
