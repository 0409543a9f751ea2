/*
 * Keeps the game's reminders in memory and hands them to the sink when they fall due.
 * SetLocalNotifications rebuilds the list from the saved game, and Deliveries polls it through
 * DeliverDue. List and sink share one state object, whose end also tells the polling routine that
 * its scheduler is gone.
 */
#include "online/DesktopNotifications.h"

#include <libnotify/notify.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "progress/GameData.h"

namespace quillmere {

LibnotifySink::~LibnotifySink() {
    if (initialised_) notify_uninit();
}

// A failed notify_init leaves the flag false: Show then does nothing, and a later call tries
// again.
void LibnotifySink::CreateChannel(const NotificationChannel& channel) {
    // The desktop service knows applications, not channels: the channel's name stands for the game.
    if (!initialised_) initialised_ = notify_init(channel.name.c_str());
}

void LibnotifySink::Show(const std::string& title, const std::string& text) {
    if (!initialised_) return;
    NotifyNotification* notification = notify_notification_new(title.c_str(), text.c_str(), nullptr);
    notify_notification_set_urgency(notification, NOTIFY_URGENCY_NORMAL);
    GError* error = nullptr;
    if (!notify_notification_show(notification, &error) && error != nullptr) {
        Log::Debug(std::string("A notification was not shown: ") + error->message);
    }
    if (error != nullptr) g_error_free(error);
    g_object_unref(G_OBJECT(notification));
}

DesktopNotifications::DesktopNotifications(OnlineHost& host, std::unique_ptr<NotificationSink> sink)
    : host_(host), state_(std::make_shared<State>()) {
    state_->sink = std::move(sink);
    state_->sink->CreateChannel({CHANNEL_ID, "Quillmere!", "Quillmere Notifications"});
    ClearLocalNotifications();
}

void DesktopNotifications::ClearLocalNotifications() {
    // With the switch off the list stays as it is, so whoever turns it off must clear first.
    if (host_.Data().notificationsEnabled) state_->scheduled.clear();
}

void DesktopNotifications::Schedule(std::string title, std::string text, TimePoint fireTime) {
    state_->scheduled.push_back({std::move(title), std::move(text), fireTime});
}

void DesktopNotifications::SetLocalNotifications() {
    const GameData& data = host_.Data();
    if (!data.notificationsEnabled) return;
    ClearLocalNotifications();
    const TimePoint now = Clock::Now();
    if (data.dailyChestReadyToOpen()) {
        Schedule("Oops! You forgot to open the Daily Chest!", "Rewards await!", now + std::chrono::minutes{30});
    } else {
        Schedule("Your Daily Chest is ready!", "Rewards await!", data.dailyChestTime() + std::chrono::hours{4});
    }
    // The next flower has its own time and the others add full intervals: if MAX_FLOWERS were 5,
    // this would fire four intervals after that time.
    if (data.isNightTime()) {
        Schedule("The night is over!", "More levels await await!",
                 data.nextFlowerGeneratedTime() + GameData::FLOWER_GENERATION_TIME * (GameData::MAX_FLOWERS - 1));
    }
    // Counted from this call, so each rebuild starts the days afresh.
    for (const int days : {7, 14, 28}) {
        Schedule("Your dragons miss you!", "More Quillmere levels await!", now + std::chrono::days{days});
    }
}

void DesktopNotifications::DeliverDue() {
    const TimePoint now = Clock::Now();
    auto& scheduled = state_->scheduled;
    // A reminder is due once `fireTime <= now`. The partition is stable, so due ones appear in the
    // order they were scheduled.
    const auto due = std::stable_partition(scheduled.begin(), scheduled.end(),
                                           [now](const ScheduledNotification& n) { return n.fireTime > now; });
    for (auto it = due; it != scheduled.end(); ++it) state_->sink->Show(it->title, it->text);
    scheduled.erase(due, scheduled.end());
}

platform::Routine DesktopNotifications::Deliveries() {
    const std::weak_ptr<State> watched = state_;
    for (;;) {
        co_await platform::WaitSeconds(1.0f);
        // Tested before any member is used: the scheduler may have gone during the wait, while
        // `watched` lives in the routine.
        if (watched.expired()) co_return;
        DeliverDue();
    }
}

}  // namespace quillmere
