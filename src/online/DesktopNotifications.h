#pragma once

#include <memory>
#include <string>
#include <vector>

#include "online/OnlineHost.h"
#include "online/OnlineServices.h"
#include "platform/core/Clock.h"
#include "platform/scene/Routine.h"

namespace quillmere {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
};

struct ScheduledNotification {
    std::string title;
    std::string text;
    TimePoint fireTime;
};

// Where notifications are shown: the desktop's notification service, or a
// test's list.
class NotificationSink {
public:
    virtual ~NotificationSink() = default;
    virtual void CreateChannel(const NotificationChannel& channel) = 0;
    // Shown at once; the outcome is not looked at.
    virtual void Show(const std::string& title, const std::string& text) = 0;
};

// The desktop's notification service through libnotify (over D-Bus).
class LibnotifySink final : public NotificationSink {
public:
    ~LibnotifySink() override;
    void CreateChannel(const NotificationChannel& channel) override;
    void Show(const std::string& title, const std::string& text) override;

private:
    bool initialised_ = false;
};

// The reminders for while the game is away. A desktop has no service that
// shows a notification at a given time after the program has ended, so the
// set is kept by the running game: losing the focus schedules it, each one
// is shown when its time comes while the game still runs in the background,
// and getting the focus back cancels the rest. Reminders that fall due after
// the game has quit are not shown.
class DesktopNotifications final : public Notifications {
public:
    static constexpr const char* CHANNEL_ID = "quillmere_notifications";

    // Registers the channel and cancels what an earlier scene left.
    DesktopNotifications(OnlineHost& host, std::unique_ptr<NotificationSink> sink);

    void SetLocalNotifications() override;
    void ClearLocalNotifications() override;
    // Shows the scheduled notifications whose time has come.
    void DeliverDue();
    // DeliverDue once a second, for as long as this scheduler exists; to be
    // started on the controller.
    platform::Routine Deliveries();

    const std::vector<ScheduledNotification>& scheduled() const { return state_->scheduled; }

private:
    struct State {
        std::unique_ptr<NotificationSink> sink;
        std::vector<ScheduledNotification> scheduled;
    };
    void Schedule(std::string title, std::string text, TimePoint fireTime);

    OnlineHost& host_;
    std::shared_ptr<State> state_;
};

}  // namespace quillmere
