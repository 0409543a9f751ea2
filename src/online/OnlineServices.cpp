#include "online/OnlineServices.h"

#include "online/OnlineHost.h"
#include "platform/core/Log.h"
#include "progress/GameData.h"

namespace quillmere {

void Notifications::EnableNotifications(OnlineHost& host, bool /*skipIOSPermissions*/) {
    GameData& data = host.Data();
    data.notificationsEnabled = true;
    data.askedToEnabledNotifications = true;
    data.changesToBeSynced = true;
    data.Save();
    host.UpdateViews();
    host.Toast("Notifications enabled!", 2.0f);
}

void Notifications::DisabledNotifications(OnlineHost& host) {
    ClearLocalNotifications();
    GameData& data = host.Data();
    data.notificationsEnabled = false;
    data.changesToBeSynced = true;
    data.Save();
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
    onAnswer(std::nullopt);
    return {};
}

WebRequest OfflineWebApi::PostTournamentResults(const GameData& /*data*/,
                                                std::function<void(std::optional<TournamentResultsFromApi>)> onAnswer) {
    onAnswer(std::nullopt);
    return {};
}

void OfflineInAppPurchases::Initialize() { Log::Info("The store is not initialised: no store is configured."); }

void OfflineRewardedAdService::Initialize(const std::string& /*gameId*/, bool /*testMode*/,
                                          InitializationListener listener) {
    if (listener.failed) listener.failed("NOT_CONFIGURED", "No advert service is configured.");
}

void OfflineRewardedAdService::Show(bool /*allowSkip*/, std::function<void(bool rewarded)> onComplete) {
    if (onComplete) onComplete(false);
}

}  // namespace quillmere
