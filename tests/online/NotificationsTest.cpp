/*
 * Checks which notifications are scheduled when the game loses focus, which of them the running
 * game delivers, and what the player's switch does to them. The time comes from a Clock override
 * that the tests move by hand, so hours and weeks pass at once. ListSink takes the desktop's place
 * and notes the channel and titles in a Shown, while scheduled() gives the set still waiting.
 */
#include "online/DesktopNotifications.h"
#include "online/OnlineFixture.h"

namespace quillmere::online::test {
namespace {

using namespace std::chrono;

// Kept outside the sink, because DesktopNotifications takes over the sink and the test still has
// to read the results.
struct Shown {
    std::vector<std::string> titles;
    std::string channel;
};

class ListSink final : public NotificationSink {
public:
    explicit ListSink(Shown& shown) : shown_(shown) {}
    void CreateChannel(const NotificationChannel& channel) override {
        shown_.channel = channel.id + "/" + channel.name;
    }
    void Show(const std::string& title, const std::string&) override { shown_.titles.push_back(title); }

private:
    // Only a reference: the Shown must be declared before the notifications that own this sink.
    Shown& shown_;
};

// A time on one fixed day: At(12, 31) is 12:31 on it. Later days are reached by adding, as in
// At(12) + days{7}.
TimePoint At(int hour, int minute = 0) {
    return TimePoint{sys_days{year{2026} / 12 / 23}.time_since_epoch()} + hours{hour} + minutes{minute};
}

TEST(NotificationsTest, FocusLossSchedulesTheSetAndTheRunningGameShowsWhatFallsDue) {
    const struct {
        const char* name;
        bool enabled;
        bool chestReady;
        bool night;
        // Compared as a list, so the order of scheduling counts, not the order of time: in the
        // night case the chest at At(20) + hours{4}, midnight, stands before the night's end at
        // 15:00.
        std::vector<std::pair<std::string, TimePoint>> expected;
    } cases[] = {
        {"switched off", false, true, true, {}},
        {"chest ready, day",
         true,
         true,
         false,
         {{"Oops! You forgot to open the Daily Chest!", At(12, 30)},
          {"Your dragons miss you!", At(12) + days{7}},
          {"Your dragons miss you!", At(12) + days{14}},
          {"Your dragons miss you!", At(12) + days{28}}}},
        {"chest waiting, night",
         true,
         false,
         true,
         {{"Your Daily Chest is ready!", At(20) + hours{4}},
          {"The night is over!", At(13) + hours{2}},
          {"Your dragons miss you!", At(12) + days{7}},
          {"Your dragons miss you!", At(12) + days{14}},
          {"Your dragons miss you!", At(12) + days{28}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clock::Override clock(At(12));
        RecordingHost host;
        host.data.notificationsEnabled = c.enabled;
        // Without a chest time the chest counts as ready; 20:00 is still ahead at noon, so it
        // waits.
        if (!c.chestReady) host.data.SetDailyChestTime(At(20));
        // No flower awake is what makes it night.
        host.data.flowersAwake = c.night ? 0 : 3;
        host.data.SetNextFlowerGeneratedTime(At(13));
        Shown shown;
        DesktopNotifications notifications(host, std::make_unique<ListSink>(shown));
        // The constructor creates the channel, even in the case where notifications are switched
        // off.
        EXPECT_EQ(shown.channel, "quillmere_notifications/Quillmere!");

        notifications.SetLocalNotifications();
        std::vector<std::pair<std::string, TimePoint>> scheduled;
        for (const auto& n : notifications.scheduled()) scheduled.emplace_back(n.title, n.fireTime);
        EXPECT_EQ(scheduled, c.expected);

        // One minute after the 12:30 reminder and well before the next time, 15:00, so at most one
        // title is due.
        clock.Set(At(12, 31));
        notifications.DeliverDue();
        const std::vector<std::string> due = c.enabled && c.chestReady
                                                 ? std::vector<std::string>{"Oops! You forgot to open the Daily Chest!"}
                                                 : std::vector<std::string>{};
        EXPECT_EQ(shown.titles, due);
        // Back in front: the rest is cancelled and never shown.
        notifications.ClearLocalNotifications();
        // Two days past the last entry, at 28 days: whatever had survived the cancelling would
        // show now.
        clock.Set(At(12) + days{30});
        notifications.DeliverDue();
        EXPECT_EQ(shown.titles, due);
    }
}

// The player's switch: kept and synced, the scheduled set cancelled before it goes off.
TEST(NotificationsTest, SwitchingOffCancelsTheScheduledSetAndBothWaysAreKeptAndSaid) {
    Clock::Override clock(At(12));
    PlayerFolder folder;
    RecordingHost host;
    host.data = GameData::LoadSavedData(SettingsStore::Shared(), host.levels);
    Shown shown;
    DesktopNotifications notifications(host, std::make_unique<ListSink>(shown));

    notifications.EnableNotifications(host, false);
    EXPECT_TRUE(host.data.notificationsEnabled);
    EXPECT_TRUE(host.data.askedToEnabledNotifications);
    EXPECT_TRUE(GameData::LoadSavedData(SettingsStore::Shared(), host.levels).notificationsEnabled) << "saved";
    EXPECT_EQ(host.toasts, std::vector<std::string>{"Notifications enabled!"});
    EXPECT_EQ(host.updates, 1);

    notifications.SetLocalNotifications();
    // Makes sure there is something to cancel; with an empty set the check after switching off
    // would prove nothing.
    ASSERT_FALSE(notifications.scheduled().empty());
    // Reset so that the flag found below can only come from switching off.
    host.data.changesToBeSynced = false;
    notifications.DisabledNotifications(host);
    EXPECT_TRUE(notifications.scheduled().empty()) << "cancelled while the switch was still on";
    EXPECT_FALSE(host.data.notificationsEnabled);
    EXPECT_TRUE(host.data.changesToBeSynced);
    EXPECT_FALSE(GameData::LoadSavedData(SettingsStore::Shared(), host.levels).notificationsEnabled);
    EXPECT_EQ(host.toasts.back(), "Notifications disabled!");
    EXPECT_EQ(host.updates, 2);
    clock.Set(At(12) + days{30});
    notifications.DeliverDue();
    EXPECT_TRUE(shown.titles.empty());
}

}  // namespace
}  // namespace quillmere::online::test
