/*
 * Checks that each follow button opens the page set for it, with the view's openURL replaced by a
 * recorder so that no browser starts.
 */
#include "views/online/TournamentsPopUpView.h"

#include "OnlineViewsFixture.h"
#include "platform/app/Application.h"

namespace quillmere::viewtest {
namespace {

TEST_F(OnlineViewsTest, TheFollowButtonsOpenTheGamesPagesOfTheSettings) {
    Start();
    auto* view = game->views->Get<TournamentsPopUpView>(View::TournamentsPopUp);
    ASSERT_NE(view, nullptr);
    const TournamentsPopUpView::SocialPages pages = TournamentsPopUpView::SocialPages::Load(textAssets);
    // Empty pages would match empty recordings further down and prove nothing.
    ASSERT_FALSE(pages.facebook.empty());
    std::vector<std::string> opened;
    // Captures opened by reference, so the list has to outlive the clicks; true reports the page
    // as opened.
    view->openURL = [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    game->views->Open(View::TournamentsPopUp, true);
    Seconds(0.5f);
    for (const char* button : {"FollowFacebookButton", "FollowInstagramButton", "FollowTwitterButton"}) {
        ASSERT_TRUE(Click(View::TournamentsPopUp, button)) << button;
    }
    EXPECT_EQ(opened, (std::vector<std::string>{pages.facebook, pages.instagram, pages.twitter}));
    // The recorder stands in for the real opening, so whether the platform would accept each
    // address is checked here.
    for (const std::string& url : opened) EXPECT_TRUE(platform::Application::IsOpenableURL(url)) << url;
    ASSERT_TRUE(Click(View::TournamentsPopUp, "ClosePopUp"));
    EXPECT_EQ(game->views->topMostView(), View::Level);
}

}  // namespace
}  // namespace quillmere::viewtest
