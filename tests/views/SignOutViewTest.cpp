/*
 * Opens the sign-out screen over the level and leaves it by each of its three buttons.
 */
#include "views/online/SignOutView.h"

#include "OnlineViewsFixture.h"

namespace quillmere::viewtest {
namespace {

TEST_F(OnlineViewsTest, SigningOutIsConfirmedOrCancelled) {
    Start();
    // The counts add up over the rounds, as the account stays the same, so the button that signs
    // out comes last.
    for (const auto& [button, signOuts] :
         {std::pair{"CancelButton", 0}, std::pair{"ClosePopUp", 0}, std::pair{"SignOutButton", 1}}) {
        SCOPED_TRACE(button);
        ASSERT_NE(game->views->Open<SignOutView>(View::SignOut, true), nullptr);
        Seconds(0.5f);
        ASSERT_TRUE(Click(View::SignOut, button));
        EXPECT_EQ(account->signOuts, signOuts);
        EXPECT_EQ(game->views->topMostView(), View::Level);
    }
}

}  // namespace
}  // namespace quillmere::viewtest
