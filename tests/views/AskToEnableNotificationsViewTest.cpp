#include "views/online/AskToEnableNotificationsView.h"

#include "OnlineViewsFixture.h"

namespace quillmere::viewtest {
namespace {

TEST_F(OnlineViewsTest, YesSwitchesTheRemindersOnAndNotNowLeavesThemOff) {
    for (const auto& [button, enabled] :
         {std::pair{"NotNowButton", false}, std::pair{"ClosePopUp", false}, std::pair{"YesButton", true}}) {
        SCOPED_TRACE(button);
        Start();
        auto* ask = game->views->Open<AskToEnableNotificationsView>(View::AskToEnableNotifications, false);
        ASSERT_NE(ask, nullptr);
        ask->AnimateIn(1.2f, false);
        EXPECT_FLOAT_EQ(ask->popup->Object().localScale.x, 0.0f);
        Seconds(1.0f);
        EXPECT_FLOAT_EQ(ask->popup->Object().localScale.x, 0.0f) << "the panel waits for the delay";
        EXPECT_GT(ask->bg->color.a, 0.3f) << "while the screen dims";
        Seconds(0.6f);
        EXPECT_FLOAT_EQ(ask->popup->Object().localScale.x, 1.0f);
        ASSERT_TRUE(Click(View::AskToEnableNotifications, button));
        EXPECT_EQ(game->views->topMostView(), View::Level);
        EXPECT_EQ(game->data.notificationsEnabled, enabled);
        EXPECT_EQ(GameData::LoadSavedData(SettingsStore::Shared(), levelCatalogue).notificationsEnabled, enabled);
        Frames(15);
        EXPECT_EQ(Toast(), enabled ? "Notifications enabled!" : "");
        loop.GetScene().Clear();
    }
}

}  // namespace
}  // namespace quillmere::viewtest
