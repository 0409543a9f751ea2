/*
 * Ties the player's local game to an account and its document at the back end: it uploads, offers,
 * restores and deletes saves, and moves between anonymous and provider accounts. Account changes
 * run as chains of callbacks in which the old account's document is dealt with while its session
 * still exists. Callbacks that use this handler belong to requests held in `calls_` or to
 * `signIn_`, so they are tied to its lifetime; the upload uses nothing of it and is detached.
 * Games from outside are checked before they can replace the local one.
 */
#include "online/CloudAccountHandler.h"

#include <algorithm>
#include <limits>

#include "board/LevelData.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "progress/Analytics.h"
#include "progress/GameData.h"

namespace quillmere {
namespace {

// A "restore" number as the game takes it: null gives 0 (nothing granted);
// a number outside the saved game's ranges is refused (logged) and gives 0.
int GrantedNumber(const Json& value, const std::string& key) {
    // Null, zero and negative numbers end here without a log line, so -5 quietly gives 0.
    // Everything else, text included, must pass GrantProblem before it is read as an int.
    if (value.is_null() || (value.is_number() && value.get<double>() <= 0)) return 0;
    if (const auto problem = GameData::GrantProblem(value)) {
        Log::Error("The restored \"" + key + "\" was refused: " + *problem);
        return 0;
    }
    return value.get<int>();
}

// A saved game from the back end, taken only when it could be the player's
// own: a damaged one would replace the local game with an empty one.
std::optional<GameData> OutsideGame(const std::string& text, const char* what, const LevelData& catalogue) {
    // The level catalogue bounds which levels a saved game may claim. Only the first problem found
    // is logged, but a single one is enough to refuse the game.
    const std::vector<std::string> problems = GameData::ImportProblems(text, catalogue.MaxLevel());
    if (!problems.empty()) {
        Log::Error(std::string(what) + " was refused: " + problems.front());
        return std::nullopt;
    }
    return GameData::FromJson(std::string_view(text));
}

void LogFailure(const char* what, const HttpResponse& response) {
    if (!response.Ok()) Log::Warning(std::string(what) + ": " + response.Describe());
}

}  // namespace

CloudAccountHandler::CloudAccountHandler(OnlineHost& host, Backend& backend, Providers providers)
    : host_(host), backend_(backend), providers_(std::move(providers)) {
    // Registered before any request is started, so a refusal during the first one is heard. An
    // existing anonymous account needs neither branch below.
    backend_.auth().OnSessionRefused([this]() { SessionRefused(); });
    if (!backend_.auth().HasUser()) {
        LoginWithAnonomousUser(nullptr);
    } else if (IsSignedIn()) {
        AskToLoadGameFromCloudIfHigherLevel();
    }
}

// Authentication is only referenced here and can outlive this handler; a callback left behind
// would hold a dangling `this`.
CloudAccountHandler::~CloudAccountHandler() { backend_.auth().OnSessionRefused(nullptr); }

void CloudAccountHandler::SessionRefused() {
    const GameData& data = host_.Data();
    if (!data.storeOrders.empty() || !data.unpostedAttempts.empty()) {
        // Paid orders and unposted attempts belong to this account: it is not
        // let go while they wait, and is asked for again later.
        host_.Toast(SESSION_REFUSED_KEPT, 3.0f);
        return;
    }
    // The account is set aside before the sign-up, because a sign-up replaces the current account.
    backend_.auth().SetAside();
    LoginWithAnonomousUser([this]() {
        host_.UpdateViews();
        host_.Toast(SESSION_REFUSED_NEW, 3.0f);
    });
}

void CloudAccountHandler::Keep(WebRequest call) {
    // Finished handles are swept out whenever a new one comes in, which keeps the list from
    // growing over a long session.
    std::erase_if(calls_, [](const WebRequest& c) { return !c.Running(); });
    calls_.push_back(std::move(call));
}

// An anonymous account has a user id but does not count as signed in, so this is narrower than
// HasUser().
bool CloudAccountHandler::IsSignedIn() const {
    const std::string& provider = backend_.auth().provider();
    return provider == Authentication::GOOGLE || provider == Authentication::APPLE;
}

void CloudAccountHandler::LoginWithAnonomousUser(std::function<void()> onComplete) {
    Keep(backend_.auth().SignUpAnonymously([onComplete = std::move(onComplete)](bool /*ok*/) {
        if (onComplete) onComplete();
    }));
}

void CloudAccountHandler::SyncGameDataToCloud(GameData& data) {
    if (!backend_.auth().HasUser()) return;
    // The fields are a snapshot taken now: later changes to `data` do not reach this request. An
    // empty push token is written as null, not as empty text.
    const Json fields{
        {"name", data.name},
        {"id", currentId()},
        {"level", data.level},
        // The back end keeps times as ISO 8601 text in UTC.
        {"lastLevelCompletedAt", Timestamp::Format(data.lastLevelCompletedAt(), std::chrono::minutes{0})},
        {"lastSync", Json{{"$serverTimestamp", true}}},
        {"signedIn", IsSignedIn()},
        {"device", platform::Application::DeviceModel()},
        {"version", platform::Application::Version()},
        {"notificationsEnabled", data.notificationsEnabled},
        {"pushNotificationsToken",
         data.pushNotificationsToken.empty() ? Json(nullptr) : Json(data.pushNotificationsToken)},
        {"game", data.ToJson()},
    };
    backend_
        .Call("PATCH", DocumentPath(), fields,
              [](const HttpResponse& r) { LogFailure("Could not write the cloud save", r); })
        .Detach();
}

// Compares the cloud save with the local game. A document that does not exist, or has no "game",
// is filled from the local game; any other failure changes neither side, so an unreadable answer
// never leads to an upload over the cloud save.
void CloudAccountHandler::AskToLoadGameFromCloudIfHigherLevel() {
    if (!backend_.auth().HasUser()) return;
    Keep(backend_.Call("GET", DocumentPath(), std::nullopt, [this](const HttpResponse& response) {
        if (response.completed && response.status == 404) {
            SyncGameDataToCloud(host_.Data());
            return;
        }
        const auto document = response.Ok() ? response.Parsed() : std::nullopt;
        if (!document || !document->is_object()) {
            Log::Error("Could not read the cloud save: " +
                       (response.Ok() ? std::string("not a JSON object") : response.Describe()));
            return;
        }
        const auto game = document->find("game");
        if (game == document->end()) {
            SyncGameDataToCloud(host_.Data());
            return;
        }
        if (!game->is_string()) {
            Log::Error("The cloud save's \"game\" is not a text.");
            return;
        }
        const std::optional<GameData> cloudGame =
            OutsideGame(game->get<std::string>(), "The cloud game", host_.Levels());
        // Only a cloud game strictly ahead is offered: with the local game at level 12, a cloud
        // game at 12 is ignored and one at 13 is offered.
        if (!cloudGame || host_.Data().level >= cloudGame->level) return;
        // The answer may come after this handler has gone, so the callback holds the host and its
        // own copy of the game instead of `this`. The game is stored before the reload, so that
        // the new scene can find it.
        host_.OfferCloudGame(*cloudGame, [&host = host_, cloudGame = *cloudGame]() {
            cloudGame.Save(host.Store());
            host.ReloadScene();
        });
    }));
}

void CloudAccountHandler::RestoreDataFromServer(const std::string& key) {
    if (!backend_.auth().HasUser()) {
        Log::Warning("Can't restore \"" + key + "\": not signed in to the server.");
        return;
    }
    Keep(backend_.CallFunction(
        "restore", Json{{"uid", currentId()}, {"key", key}}, [this, key](std::optional<Json> result) {
            // CallFunction has already logged the failure. A key other than the three below is
            // ignored.
            if (!result) return;
            GameData& data = host_.Data();
            if (key == "game") {
                if (!result->is_string() || result->get<std::string>().empty()) return;
                const std::optional<GameData> restored =
                    OutsideGame(result->get<std::string>(), "The restored game", host_.Levels());
                if (!restored) return;
                restored->Save(host_.Store());
                host_.ReloadScene();
            } else if (key == "coins") {
                const int n = GrantedNumber(*result, key);
                if (n <= 0) return;
                data.AddCoins(n);
                // The coins are saved before the animation starts, so the grant does not depend on
                // it finishing.
                data.Save(host_.Store());
                host_.AnimatePurchase(n, 0,
                                      [&host = host_, n]() { host.Toast(std::to_string(n) + " coins added!", 2.0f); });
            } else if (key == "freeNightSkips") {
                const int n = GrantedNumber(*result, key);
                if (n <= 0) return;
                data.AddFreeSkipNights(n);
                data.Save(host_.Store());
                host_.Toast(std::to_string(n) + " free night skips added!", 2.0f);
            }
        }));
}

void CloudAccountHandler::LoginWithGoogle() { LoginWithProvider(Authentication::GOOGLE, providers_.google, "Google"); }

void CloudAccountHandler::LoginWithApple() { LoginWithProvider(Authentication::APPLE, providers_.apple, "Apple"); }

bool CloudAccountHandler::CanSignInWithGoogle() const { return providers_.google.Configured(); }

bool CloudAccountHandler::CanSignInWithApple() const { return providers_.apple.Configured(); }

void CloudAccountHandler::LoginWithProvider(const std::string& provider, const ProviderSettings& settings,
                                            const std::string& label) {
    if (!settings.Configured()) {
        Log::Warning(label + " sign-in is not set up: the online settings name no issuer and client id for it.");
        host_.Toast(label + " sign-in is not available.", 2.0f);
        return;
    }
    // A new attempt replaces one still waiting for the browser.
    signIn_ = std::make_unique<ProviderSignIn>(backend_.requests(), settings, providers_.openBrowser);
    signIn_->Start([this, provider](std::optional<ProviderSignIn::Result> result) {
        if (!result) return;  // cancelled or failed: the sign-in screen stays
        // The result is copied because signing in may happen only after the DELETE below has
        // answered, when this callback's argument is gone.
        auto signIn = [this, provider, result = *result]() {
            Keep(backend_.auth().SignInWithProvider(provider, result.idToken, result.rawNonce, [this](bool ok) {
                if (ok) SuccessfullySignedIn();
            }));
        };
        // The DELETE needs the anonymous account's id for the path and its token for the header,
        // and both are lost once the provider account replaces it. A failed DELETE is logged and
        // does not stop the sign-in. Without an anonymous account there is nothing to delete
        // first.
        if (backend_.auth().provider() != Authentication::ANONYMOUS) return signIn();
        // The anonymous account being replaced takes its cloud save along, before its session goes.
        Keep(backend_.Call("DELETE", DocumentPath(), std::nullopt, [signIn](const HttpResponse& response) {
            LogFailure("Could not delete the replaced account's cloud save", response);
            signIn();
        }));
    });
}

// Runs once the provider account is current, so the check at the end reads that account's
// document. If it has none yet, the local game is uploaded straight away.
void CloudAccountHandler::SuccessfullySignedIn() {
    host_.CloseSignInView();
    host_.UpdateViews();
    host_.Data().changesToBeSynced = true;
    host_.Toast("Cloud save enabled!", 2.0f);
    Analytics::SignIn(host_.Analytics());
    AskToLoadGameFromCloudIfHigherLevel();
}

void CloudAccountHandler::SignOut() {
    if (!IsSignedIn()) return;
    // The order matters: the document is deleted while the session can still authorise it, then
    // the account is forgotten, then a new anonymous one is requested. A failed DELETE is only
    // logged and the sign-out goes on. The local game is not touched.
    Keep(backend_.Call("DELETE", DocumentPath(), std::nullopt, [this](const HttpResponse& response) {
        LogFailure("Could not delete the cloud save", response);
        backend_.auth().SignOut();
        Analytics::SignOut(host_.Analytics());
        LoginWithAnonomousUser([this]() {
            host_.UpdateViews();
            host_.Toast("Cloud save disabled!", 2.0f);
        });
    }));
}

}  // namespace quillmere
