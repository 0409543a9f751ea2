#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/Level.h"
#include "webapi/DailyCupRecords.h"
#include "online/WebRequest.h"
#include "progress/InAppPurchase.h"
#include "progress/TournamentAttempt.h"
#include "webapi/LeaderboardFromApi.h"
#include "webapi/TournamentResultsFromApi.h"

namespace quillmere {

class GameData;
class OnlineHost;

// The online services the game controller holds. Each is an interface so that
// the game plays the same with a back end or without one; the offline
// implementations below are the game with no server configured, and answer
// the way the services' failure paths do.

// The account and its cloud save.
class AccountHandler {
public:
    virtual ~AccountHandler() = default;
    // Signed in with Google or Apple (an anonymous account is not).
    virtual bool IsSignedIn() const = 0;
    // The player id (the account's user id); empty while there is none.
    virtual std::string currentId() const = 0;
    // Writes the player's cloud document from `data` (not awaited).
    virtual void SyncGameDataToCloud(GameData& data) = 0;
    // Asks the back end for what a restore or reward link grants ("game", "coins", "freeNightSkips").
    virtual void RestoreDataFromServer(const std::string& key) = 0;
    // Provider sign-in in the system browser; the sign-in screen stays open
    // while it runs and is closed when it succeeds.
    virtual void LoginWithGoogle() = 0;
    virtual void LoginWithApple() = 0;
    // Whether that sign-in can work here (its provider is set up); the
    // screens offer only those that can.
    virtual bool CanSignInWithGoogle() const { return true; }
    virtual bool CanSignInWithApple() const { return true; }
    // Back to a new anonymous account; the provider account's cloud save is removed.
    virtual void SignOut() = 0;
    // Offers the cloud game when it has reached a higher level than the local one.
    virtual void AskToLoadGameFromCloudIfHigherLevel() = 0;
};

// A tournament as the web API gives it: its id, its title (cleaned for
// showing) and its board.
struct TournamentRecord {
    std::string id;
    std::string name;
    Level level;
    // False once the back end has closed it: it is not played (its stars
    // would pay coins for an attempt that can no longer be posted).
    bool isRunning = true;
};

// Loads tournaments from the web API; with no server it answers "none".
class TournamentLoader {
public:
    virtual ~TournamentLoader() = default;
    virtual void Load(const std::string& tournamentId, std::function<void(std::optional<TournamentRecord>)> done) = 0;
};

// The web API calls of the screens. Each answer comes once, on the game's
// thread, unless the returned call is stopped first; names in the answers
// are cleaned for showing.
class WebApi {
public:
    virtual ~WebApi() = default;
    // The top players by level.
    virtual WebRequest GetLeaderboard(std::function<void(std::optional<LeaderboardFromApi>)> onAnswer) = 0;
    // Posts the attempt `data.currentLevel` (a tournament board) and answers
    // with the tournament's ranking.
    virtual WebRequest PostTournamentResults(const GameData& data,
                                             std::function<void(std::optional<TournamentResultsFromApi>)> onAnswer) = 0;
    // Posts a kept attempt (with the player's name, avatar and level from
    // `data`); an attempt of another account than the current one is not
    // sent and answers nothing. Without a back end nothing is answered.
    virtual WebRequest PostTournamentAttempt(const GameData& /*data*/, const TournamentAttempt& /*attempt*/,
                                             std::function<void(std::optional<TournamentResultsFromApi>)> onAnswer) {
        onAnswer(std::nullopt);
        return {};
    }
    // Today's daily cup; nothing (std::nullopt) without a back end or an
    // answer, an empty id when the back end has no cup open today.
    virtual WebRequest GetDailyCup(std::function<void(std::optional<DailyCupFromApi>)> onAnswer) {
        onAnswer(std::nullopt);
        return {};
    }
    // The recording of `uid`'s ranked attempt in `tournamentId`; an empty
    // playback when the back end serves none.
    virtual WebRequest GetRecording(const std::string& /*tournamentId*/, const std::string& /*uid*/,
                                    std::function<void(std::optional<TournamentRecordingFromApi>)> onAnswer) {
        onAnswer(std::nullopt);
        return {};
    }
};

// The in-app store of coin packs.
class InAppPurchases {
public:
    // What a price reads while the store cannot tell it.
    static constexpr const char* FALLBACK_PRICE = "Buy";

    virtual ~InAppPurchases() = default;
    // Starts the store (its products and prices); called once the online
    // services have started.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    // The store's price text of the product; FALLBACK_PRICE while the store
    // is not initialised or does not sell it.
    virtual std::string GetLocalizedPrice(InAppPurchase iap) const = 0;
    // Buys the product: the coins are added (with the purchase effect and its
    // thanks) once the store confirms the payment. `onDone(granted)` runs
    // once, when the purchase has ended either way; a purchase the store
    // cannot start ends at once.
    virtual void Purchase(InAppPurchase iap, std::function<void(bool granted)> onDone) = 0;

    // The products, in the shop's order; the bundles have no record.
    static const std::vector<InAppPurchaseData>& iaps();
    static const InAppPurchaseData* GetInAppPurchase(InAppPurchase iap);
    static const InAppPurchaseData* GetInAppPurchase(std::string_view id);
};

// The local notification scheduler.
class Notifications {
public:
    virtual ~Notifications() = default;
    // The reminders for while the game is away (focus lost).
    virtual void SetLocalNotifications() = 0;
    // Cancels every scheduled reminder of the game (focus gained).
    virtual void ClearLocalNotifications() = 0;

    // The player's switch, kept in the saved game (and so in its cloud copy);
    // each saves, refreshes the views and says so in the toast. A desktop asks
    // for no permission, so `skipIOSPermissions` changes nothing here.
    void EnableNotifications(OnlineHost& host, bool skipIOSPermissions);
    // The reminders already scheduled are cancelled first, while still switched on.
    void DisabledNotifications(OnlineHost& host);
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
    std::string currentId() const override { return {}; }
    void SyncGameDataToCloud(GameData& data) override;
    void RestoreDataFromServer(const std::string& key) override;
    void LoginWithGoogle() override;
    void LoginWithApple() override { LoginWithGoogle(); }
    bool CanSignInWithGoogle() const override { return false; }
    bool CanSignInWithApple() const override { return false; }
    void SignOut() override {}
    void AskToLoadGameFromCloudIfHigherLevel() override {}
};

// Answers none at once: there is nothing to ask.
class OfflineWebApi final : public WebApi {
public:
    WebRequest GetLeaderboard(std::function<void(std::optional<LeaderboardFromApi>)> onAnswer) override;
    WebRequest PostTournamentResults(const GameData& data,
                                     std::function<void(std::optional<TournamentResultsFromApi>)> onAnswer) override;
};

class OfflineInAppPurchases final : public InAppPurchases {
public:
    void Initialize() override;
    bool IsInitialized() const override { return false; }
    std::string GetLocalizedPrice(InAppPurchase /*iap*/) const override { return FALLBACK_PRICE; }
    void Purchase(InAppPurchase iap, std::function<void(bool granted)> onDone) override;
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
