#include "views/online/SignInView.h"

#include "OnlineViewsFixture.h"
#include "online/CloudAccountHandler.h"
#include "platform/ui/RectTransform.h"

namespace quillmere::viewtest {
namespace {

float YOf(BaseView& view, std::string_view name) {
    return view.FindRecursive<platform::RectTransform>(name)->anchoredPosition.y;
}

TEST_F(OnlineViewsTest, TheSignInButtonsAskTheAccountHandlerWithGoogleFirst) {
    Start();
    BaseView* view = game->views->Open(View::SignIn, true);
    ASSERT_NE(dynamic_cast<SignInView*>(view), nullptr);
    // The layout has Apple's button above Google's; the screen puts Google's there.
    EXPECT_GT(YOf(*view, "SignInWithGoogle"), YOf(*view, "SignInWithApple"));
    Seconds(0.5f);
    ASSERT_TRUE(Click(View::SignIn, "SignInWithGoogle"));
    ASSERT_TRUE(Click(View::SignIn, "SignInWithApple"));
    EXPECT_EQ(account->googleSignIns, 1);
    EXPECT_EQ(account->appleSignIns, 1);
    EXPECT_EQ(game->views->topMostView(), View::SignIn) << "it stays while a sign-in runs";
    ASSERT_TRUE(Click(View::SignIn, "ClosePopUp"));
    EXPECT_EQ(game->views->topMostView(), View::Level);
}

// Google and Apple each need an issuer and a client in the online settings:
// without them the screen does not offer them (and the handler, asked all the
// same, says so), and the settings offer no sign-in at all.
TEST_F(OnlineViewsTest, AProviderThatIsNotSetUpIsNotOffered) {
    WebRequests requests;
    // Nothing listens there: the anonymous sign-up fails quietly.
    Authentication auth(requests, "http://127.0.0.1:9", folder);
    Backend server(requests, auth);
    Start([&](GameServices& services) {
        services.makeAccount = [&](Game& controller) {
            return std::make_unique<CloudAccountHandler>(controller, server, CloudAccountHandler::Providers{});
        };
    });
    game->views->Open(View::SignIn, true);
    Seconds(0.5f);
    for (const char* button : {"SignInWithGoogle", "SignInWithApple"}) {
        EXPECT_FALSE(Click(View::SignIn, button)) << button << " is offered";
    }
    for (const auto& [login, said] : {std::pair{&AccountHandler::LoginWithGoogle, "Google sign-in is not available."},
                                      std::pair{&AccountHandler::LoginWithApple, "Apple sign-in is not available."}}) {
        (game->account.get()->*login)();
        Frames(15);
        EXPECT_EQ(Toast(), said);
    }
    loop.GetScene().Clear();  // the handler goes before the clients it uses
}

}  // namespace
}  // namespace quillmere::viewtest
