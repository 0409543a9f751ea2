#pragma once

#include <functional>
#include <string>

namespace quillmere {

class GameData;

// The online services the game controller holds. Each is an interface so that
// the game plays the same with a back end or without one; the offline
// implementations below are the game with no server configured, and answer
// the way the services' failure paths do.

// The account and its cloud save.
class AccountHandler {
public:
    virtual ~AccountHandler() = default;
    virtual bool IsSignedIn() const = 0;
    // Writes the player's cloud document from `data` (not awaited).
    virtual void SyncGameDataToCloud(GameData& data) = 0;
    // Asks the back end for what a restore or reward link grants ("game", "coins", "freeNightSkips").
    virtual void RestoreDataFromServer(const std::string& key) = 0;
};

// The in-app store.
class InAppPurchases {
public:
    virtual ~InAppPurchases() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
};

// The local notification scheduler.
class Notifications {
public:
    virtual ~Notifications() = default;
    // The reminders for while the game is away (focus lost).
    virtual void SetLocalNotifications() = 0;
    // Cancels every scheduled reminder of the game (focus gained).
    virtual void ClearLocalNotifications() = 0;
};

// The rewarded-advert service.
class RewardedAdService {
public:
    struct InitializationListener {
        std::function<void()> completed;
        std::function<void(const std::string& error, const std::string& message)> failed;
    };
    virtual ~RewardedAdService() = default;
    virtual void Initialize(const std::string& gameId, bool testMode, InitializationListener listener) = 0;
    // Loads and shows an advert; `onComplete(rewarded)` is called exactly once.
    virtual void Show(bool allowSkip, std::function<void(bool rewarded)> onComplete) = 0;
};

// The services' shared start-up, which the store and the adverts wait for.
class OnlineServicesCore {
public:
    virtual ~OnlineServicesCore() = default;
    // `done(ok, error)` runs once, on the game's thread, from a later frame or at once.
    virtual void InitializeAsync(std::function<void(bool ok, const std::string& error)> done) = 0;
};

// ---- The game with no server configured.

class OfflineAccountHandler final : public AccountHandler {
public:
    bool IsSignedIn() const override { return false; }
    void SyncGameDataToCloud(GameData& data) override;
    void RestoreDataFromServer(const std::string& key) override;
};

class OfflineInAppPurchases final : public InAppPurchases {
public:
    void Initialize() override;
    bool IsInitialized() const override { return false; }
};

class OfflineNotifications final : public Notifications {
public:
    void SetLocalNotifications() override {}
    void ClearLocalNotifications() override {}
};

class OfflineRewardedAdService final : public RewardedAdService {
public:
    void Initialize(const std::string& gameId, bool testMode, InitializationListener listener) override;
    void Show(bool allowSkip, std::function<void(bool rewarded)> onComplete) override;
};

class OfflineServicesCore final : public OnlineServicesCore {
public:
    void InitializeAsync(std::function<void(bool ok, const std::string& error)> done) override { done(true, {}); }
};

}  // namespace quillmere
