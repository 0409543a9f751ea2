/*
 * Carries the player's notification switch for whichever scheduler is in use, the table of coin
 * packs with its two lookups, and the answers of the game with no server configured. Offline calls
 * that take a callback run it before they return, with none, false or a failure, so a caller must
 * be ready for its answer inside the call itself. The other offline calls write a log line at
 * most.
 */
#include "online/OnlineServices.h"

#include "online/OnlineHost.h"
#include "platform/core/Log.h"
#include "progress/GameData.h"

namespace quillmere {

void Notifications::EnableNotifications(OnlineHost& host, bool /*skipIOSPermissions*/) {
    GameData& data = host.Data();
    data.notificationsEnabled = true;
    data.askedToEnabledNotifications = true;
    // The fields are all set before Save and UpdateViews, which both work from this same saved
    // game.
    data.changesToBeSynced = true;
    data.Save(host.Store());
    host.UpdateViews();
    host.Toast("Notifications enabled!", 2.0f);
}

void Notifications::DisabledNotifications(OnlineHost& host) {
    // A virtual call: the scheduler in use does the cancelling, and the offline one has nothing to
    // cancel.
    ClearLocalNotifications();
    GameData& data = host.Data();
    data.notificationsEnabled = false;
    data.changesToBeSynced = true;
    data.Save(host.Store());
    host.UpdateViews();
    host.Toast("Notifications disabled!", 2.0f);
}

void OfflineAccountHandler::SyncGameDataToCloud(GameData& /*data*/) {
    // Nobody is signed in without a back end: there is no document to write.
}

void OfflineAccountHandler::RestoreDataFromServer(const std::string& key) {
    Log::Warning("Can't restore \"" + key + "\": no server is configured.");
}

void OfflineAccountHandler::LoginWithGoogle() { Log::Warning("Can't sign in: no server is configured."); }

WebRequest OfflineWebApi::GetLeaderboard(std::function<void(std::optional<LeaderboardFromApi>)> onAnswer) {
    // The answer has run by the time the caller holds the returned request, so stopping that
    // request cannot hold it back. `onAnswer` must hold a function, as it is called untested.
    onAnswer(std::nullopt);
    return {};
}

WebRequest OfflineWebApi::PostTournamentResults(const GameData& /*data*/,
                                                std::function<void(std::optional<TournamentResultsFromApi>)> onAnswer) {
    onAnswer(std::nullopt);
    return {};
}

const std::vector<InAppPurchaseData>& InAppPurchases::iaps() {
    // Built on the first call and kept until the program ends, so the pointers the lookups return
    // stay valid.
    static const std::vector<InAppPurchaseData> table = {
        {InAppPurchase::CoinPackXS, "coin_pack_xs", 50, 0},   {InAppPurchase::CoinPackS, "coin_pack_s", 200, 0},
        {InAppPurchase::CoinPackM, "coin_pack_m", 500, 0},    {InAppPurchase::CoinPackL, "coin_pack_l", 850, 0},
        {InAppPurchase::CoinPackXL, "coin_pack_xl", 1750, 0}, {InAppPurchase::CoinPackXXL, "coin_pack_xxl", 3000, 0},
    };
    return table;
}

const InAppPurchaseData* InAppPurchases::GetInAppPurchase(InAppPurchase iap) {
    for (const InAppPurchaseData& record : iaps()) {
        if (record.iap == iap) return &record;
    }
    // Reached for a product without a record, such as a bundle; callers must test for null.
    return nullptr;
}

// Compares the whole id, case included: "coin_pack_m" finds its record, while "Coin_Pack_M" or an
// empty id gives null.
const InAppPurchaseData* InAppPurchases::GetInAppPurchase(std::string_view id) {
    for (const InAppPurchaseData& record : iaps()) {
        if (record.id == id) return &record;
    }
    return nullptr;
}

void OfflineInAppPurchases::Initialize() { Log::Info("The store is not initialised: no store is configured."); }

void OfflineInAppPurchases::Purchase(InAppPurchase /*iap*/, std::function<void(bool granted)> onDone) {
    Log::Info("The store is not initialised: the purchase was not started.");
    // The refusal comes at once, so a screen waiting for the purchase to end does not wait
    // forever.
    if (onDone) onDone(false);
}

void OfflineRewardedAdService::Initialize(const std::string& /*gameId*/, bool /*testMode*/,
                                          InitializationListener listener) {
    // `completed` is never called here; a listener may leave `failed` unset.
    if (listener.failed) listener.failed("NOT_CONFIGURED", "No advert service is configured.");
}

void OfflineRewardedAdService::Show(bool /*allowSkip*/, std::function<void(bool rewarded)> onComplete) {
    if (onComplete) onComplete(false);
}

}  // namespace quillmere
