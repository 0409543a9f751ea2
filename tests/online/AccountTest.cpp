/*
 * Plays whole starts of the game against a real server on loopback, from the anonymous sign-up to
 * provider sign-in, restore grants and counters. Each GameRun is one start: a second one on the
 * same PlayerFolder is a restart, and one on a new folder stands for another device. Web requests
 * are answered only while they are pumped, so a test starts an action, waits with PumpUntil or
 * PumpUntilIdle, and then checks the host's records, the files or the server's own view of the
 * account.
 */
#include <sys/stat.h>

#include "online/Backend.h"
#include "online/BackendAnalytics.h"
#include "online/CloudAccountHandler.h"
#include "online/OnlineFixture.h"
#include "online/StoreProxy.h"
#include "online/TestIssuer.h"
#include "platform/core/AnalyticsService.h"

namespace quillmere::online::test {
namespace {

// One start of the game in one data folder: its clients and its host.
struct GameRun {
    explicit GameRun(const PlayerFolder& folder, const std::string& server)
        : auth(requests, server, folder.path()), backend(requests, auth) {
        host.data = GameData::LoadSavedData(SettingsStore::Shared(), host.levels);
    }

    // Kept apart from the constructor so that a test can choose the providers and change the
    // host's data before the handler exists, as the test with an open order does.
    CloudAccountHandler& Account(CloudAccountHandler::Providers providers = {}) {
        account = std::make_unique<CloudAccountHandler>(host, backend, std::move(providers));
        return *account;
    }
    // The player's document as the back end holds it.
    std::optional<Json> Document() {
        // Empty on return when the answer was an error or could not be parsed, so a test can also
        // use it to show that nothing was readable. The callback writes to these locals, which is
        // why the method waits here for the answer.
        std::optional<Json> document;
        bool answered = false;
        WebRequest read =
            backend.Call("GET", "/v1/users/" + auth.currentId(), std::nullopt, [&](const HttpResponse& r) {
                // Set for failed answers too; otherwise a refused read would wait for the full
                // limit and fail the test.
                answered = true;
                if (r.Ok()) document = json::Parse(r.body);
            });
        EXPECT_TRUE(PumpUntil(requests, [&] { return answered; }));
        return document;
    }

    // The order matters: members are built from top to bottom, auth is given requests, and backend
    // is given both. Destruction runs the other way, so account goes first, while the host and the
    // back end it was given still exist.
    WebRequests requests;
    Authentication auth;
    Backend backend;
    RecordingHost host;
    std::unique_ptr<CloudAccountHandler> account;
};

class AccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto providers = server_.folder() / "providers.json";
        // The file must be there before the server starts, since its path is passed on the command
        // line.
        ASSERT_TRUE(WriteTextFileAtomically(providers, json::Dump(Json::array({issuer_.ProviderEntry()}))));
        ASSERT_TRUE(server_.Start({"--providers", providers.string()}));
    }

    CloudAccountHandler::Providers Google() {
        // Only the first provider is filled in. The second stays empty, and the Apple check
        // further down relies on that. The lambda uses the fixture's browser, so the handler must
        // not outlive the test.
        return {ProviderSettings{issuer_.issuer(), TestIssuer::CLIENT_ID, ""}, {}, [this](const std::string& url) {
                    return browser_.Open(url);
                }};
    }

    TestServer server_;
    TestIssuer issuer_;
    TestBrowser browser_;
};

TEST_F(AccountTest, AFirstStartSignsUpAndWritesTheDocument) {
    PlayerFolder folder;
    std::string uid;
    {
        GameRun run(folder, server_.url());
        CloudAccountHandler& account = run.Account();
        // The sign-up is a web request, so the account's id can be read only after this wait.
        ASSERT_TRUE(PumpUntil(run.requests, [&] { return run.auth.HasUser(); }));
        uid = account.currentId();
        // An anonymous account has an id but does not count as signed in.
        EXPECT_FALSE(account.IsSignedIn());

        struct stat info {};
        ASSERT_EQ(stat((folder.path() / Authentication::ACCOUNT_FILE).c_str(), &info), 0);
        // The mask keeps the permission bits and drops the file type; 0600 lets the owner read and
        // write and gives group and others nothing.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << "the refresh token must be the player's alone";

        run.host.data.name = "Robin";
        run.host.data.level = 7;
        account.SyncGameDataToCloud(run.host.data);
        // The sync has only begun when the call returns. Reading the document before the requests
        // are done could miss the write.
        ASSERT_TRUE(PumpUntilIdle(run.requests));
        const auto document = run.Document();
        ASSERT_TRUE(document);
        EXPECT_EQ((*document)["id"], uid);
        EXPECT_EQ((*document)["name"], "Robin");
        EXPECT_EQ((*document)["level"], 7);
        EXPECT_EQ((*document)["signedIn"], false);
        // The whole game is stored under one key, and name and level are repeated beside it as
        // fields of their own.
        EXPECT_EQ((*document)["game"], run.host.data.ToJson());
        EXPECT_TRUE((*document)["pushNotificationsToken"].is_null());
        EXPECT_TRUE((*document)["lastSync"].is_string()) << "the server's own time of the write";
        EXPECT_TRUE((*document)["lastLevelCompletedAt"].get<std::string>().ends_with("+00:00"));
        EXPECT_FALSE((*document)["device"].get<std::string>().empty());
    }
    // The next start keeps the account (its refresh token was spent and
    // replaced: a second refresh with the first one would revoke it).
    for (int start = 0; start < 2; ++start) {
        // Two restarts are needed: the first spends the token left by the sign-up, and the second
        // works only if the first one stored its replacement.
        GameRun run(folder, server_.url());
        run.Account();
        // Nothing has been pumped yet, so the id comes from the data folder and not from the
        // server.
        EXPECT_EQ(run.auth.currentId(), uid);
        const auto document = run.Document();
        ASSERT_TRUE(document) << "start " << start;
        EXPECT_EQ((*document)["level"], 7);
    }
}

TEST_F(AccountTest, ALostRefreshAnswerKeepsTheAccount) {
    StoreProxy proxy("127.0.0.1", std::stoi(server_.url().substr(server_.url().rfind(':') + 1)));
    PlayerFolder folder;
    std::string uid;
    {
        GameRun run(folder, proxy.url());
        run.Account();
        ASSERT_TRUE(PumpUntil(run.requests, [&] { return run.auth.HasUser(); }));
        uid = run.auth.currentId();
    }
    {
        // The back end spends the token, and every answer is lost on the way.
        proxy.Set("/refresh", StoreProxy::Rule::LoseAnswer);
        GameRun run(folder, proxy.url());
        run.Account();
        EXPECT_FALSE(run.Document()) << "no session: nothing could be read";
        // The way back: the spent token is asked again and gives the same new one.
        proxy.Set("/refresh", StoreProxy::Rule::Forward);
        // Called for the refresh it sets off; the two checks below look at the session and not at
        // the document.
        run.Document();
        // A lost answer must not be taken for a refusal, which would cost the player the account.
        EXPECT_FALSE(run.auth.SessionRefused());
        EXPECT_EQ(run.auth.currentId(), uid);
    }
    // The token the lost answers held is the one kept now: the next start signs in with it.
    GameRun run(folder, proxy.url());
    run.Account();
    run.Document();
    EXPECT_FALSE(run.auth.SessionRefused());
    EXPECT_EQ(run.auth.currentId(), uid);
    // The player hears nothing of the lost answers, as the account was never in doubt.
    EXPECT_TRUE(run.host.toasts.empty());
}

TEST_F(AccountTest, ARefusedSessionIsKeptWhileOrdersAreOpenAndOnlyThenReplacedWithAMessage) {
    PlayerFolder folder;
    std::string uid;
    {
        GameRun run(folder, server_.url());
        run.Account();
        ASSERT_TRUE(PumpUntil(run.requests, [&] { return run.auth.HasUser(); }));
        uid = run.auth.currentId();
    }
    // The session is not known any more (as after a data folder restored from an old copy).
    const auto file = folder.path() / Authentication::ACCOUNT_FILE;
    auto account = json::Parse(*ReadTextFile(file));
    // Only the token is changed. The id stays, so the client still knows which account it had when
    // the server refuses the session.
    ASSERT_TRUE(account);
    (*account)["refreshToken"] = "spent-long-ago";
    ASSERT_TRUE(WriteTextFileAtomically(file, json::Dump(*account)));
    {
        GameRun run(folder, server_.url());
        // Added before the handler is made, and tied to the old uid: this order is what keeps the
        // refused account from being replaced.
        run.host.data.storeOrders.push_back({"AnOpenOrder1", false, uid});
        run.Account();
        run.Document();
        ASSERT_TRUE(PumpUntilIdle(run.requests));
        EXPECT_TRUE(run.auth.SessionRefused());
        EXPECT_EQ(run.auth.currentId(), uid) << "the order's account is kept";
        EXPECT_TRUE(run.host.Toasted(CloudAccountHandler::SESSION_REFUSED_KEPT));
        // With the file still in place, the next start meets the same refusal again.
        EXPECT_TRUE(std::filesystem::exists(file));
    }
    // This start adds no open order, so the refused account may now give way to a new one.
    GameRun run(folder, server_.url());
    run.Account();
    run.Document();
    // HasUser alone would not do: a refused account keeps its id, as the run above shows. The wait
    // ends only with a session that is not refused.
    ASSERT_TRUE(PumpUntil(run.requests, [&] { return run.auth.HasUser() && !run.auth.SessionRefused(); }));
    ASSERT_TRUE(PumpUntilIdle(run.requests));
    EXPECT_NE(run.auth.currentId(), uid);
    EXPECT_TRUE(run.host.Toasted(CloudAccountHandler::SESSION_REFUSED_NEW));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / Authentication::REFUSED_ACCOUNT_FILE))
        << "kept aside, not deleted";
}

TEST_F(AccountTest, AProviderAccountCarriesTheCloudGameToAnotherDataFolder) {
    std::string googleUid;
    {
        PlayerFolder folder;
        GameRun run(folder, server_.url());
        CloudAccountHandler& account = run.Account(Google());
        ASSERT_TRUE(PumpUntil(run.requests, [&] { return run.auth.HasUser(); }));
        const std::string anonymousUid = account.currentId();
        run.host.data.level = 12;
        account.SyncGameDataToCloud(run.host.data);  // the anonymous account's document
        ASSERT_TRUE(PumpUntilIdle(run.requests));

        account.LoginWithGoogle();
        // Signing in takes several steps through the browser, the issuer and the server; the toast
        // marks the end of them.
        ASSERT_TRUE(PumpUntil(run.requests, [&] { return run.host.Toasted("Cloud save enabled!"); }));
        EXPECT_TRUE(account.IsSignedIn());
        // Signing in moves to an account of its own instead of turning the anonymous one into it,
        // so the id changes.
        EXPECT_NE(account.currentId(), anonymousUid);
        EXPECT_EQ(run.host.signInClosed, 1);
        EXPECT_TRUE(run.host.data.changesToBeSynced);
        ASSERT_TRUE(PumpUntilIdle(run.requests));
        googleUid = account.currentId();
        // No cloud game yet: the local one is written at once.
        const auto document = run.Document();
        ASSERT_TRUE(document);
        EXPECT_EQ((*document)["level"], 12);
        EXPECT_EQ((*document)["signedIn"], true);
        const auto shown = server_.Command("user show " + anonymousUid);
        ASSERT_TRUE(shown);
        EXPECT_NE(shown->find("document none"), std::string::npos)
            << "the replaced anonymous account takes its save along: " << *shown;
    }
    // A new folder knows nothing of the first one: it signs up anonymously with level 3 and meets
    // the cloud game of level 12.
    PlayerFolder other;
    GameRun run(other, server_.url());
    CloudAccountHandler& account = run.Account(Google());
    ASSERT_TRUE(PumpUntil(run.requests, [&] { return run.auth.HasUser(); }));
    run.host.data.level = 3;
    account.LoginWithGoogle();
    // This time a cloud game exists, so the wait is for the offer: the player has to choose before
    // anything is replaced.
    ASSERT_TRUE(PumpUntil(run.requests, [&] { return run.host.offered.has_value(); }));
    EXPECT_EQ(account.currentId(), googleUid);
    EXPECT_EQ(run.host.offered->level, 12);
    // The host only kept the action; calling it plays the player's choice to load the cloud game.
    run.host.loadFromCloud();
    EXPECT_EQ(run.host.reloads, 1);
    EXPECT_EQ(GameData::LoadSavedData(SettingsStore::Shared(), run.host.levels).level, 12)
        << "the cloud game is the stored one now";
    EXPECT_EQ(issuer_.refusedExchanges(), 0);

    // Apple is not set up here: a clear message, and no sign-in.
    account.LoginWithApple();
    EXPECT_TRUE(run.host.Toasted("Apple sign-in is not available."));

    account.SignOut();
    ASSERT_TRUE(PumpUntil(run.requests, [&] { return run.host.Toasted("Cloud save disabled!"); }));
    EXPECT_FALSE(account.IsSignedIn());
    // After signing out there is an account again, and it is a different one from the provider's.
    EXPECT_FALSE(account.currentId().empty());
    EXPECT_NE(account.currentId(), googleUid);
    const auto shown = server_.Command("user show " + googleUid);
    ASSERT_TRUE(shown);
    EXPECT_NE(shown->find("document none"), std::string::npos) << "signing out removes the cloud save: " << *shown;
}

TEST_F(AccountTest, ARestoreGrantArrivesOnce) {
    const struct {
        const char* key;
        const char* amount;
        const char* toast;
        // A pointer to member lets one loop check either counter: host.data.*c.field reads coins
        // in the first case and freeSkipNights in the second.
        int GameData::*field;
    } cases[] = {
        {"coins", "25", "25 coins added!", &GameData::coins},
        {"freeNightSkips", "2", "2 free night skips added!", &GameData::freeSkipNights},
    };
    PlayerFolder folder;
    GameRun run(folder, server_.url());
    CloudAccountHandler& account = run.Account();
    ASSERT_TRUE(PumpUntil(run.requests, [&] { return run.auth.HasUser(); }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(server_.Command(std::string("grant ") + account.currentId() + " " + c.key + " " + c.amount));
        // Taken before the restore, so the check holds whatever amount a new game starts with.
        const int before = run.host.data.*c.field;
        account.RestoreDataFromServer(c.key);
        ASSERT_TRUE(PumpUntil(run.requests, [&] { return run.host.Toasted(c.toast); }));
        EXPECT_EQ(run.host.data.*c.field, before + std::atoi(c.amount));
        EXPECT_EQ(GameData::LoadSavedData(SettingsStore::Shared(), run.host.levels).*c.field,
                  before + std::atoi(c.amount))
            << "saved at once";

        // The second restore should say nothing, so there is no toast to wait for. The number of
        // toasts is compared once the requests are idle.
        const std::size_t toasts = run.host.toasts.size();
        account.RestoreDataFromServer(c.key);
        ASSERT_TRUE(PumpUntilIdle(run.requests));
        EXPECT_EQ(run.host.data.*c.field, before + std::atoi(c.amount)) << "a redeemed grant gives nothing again";
        EXPECT_EQ(run.host.toasts.size(), toasts);
    }
    // One entry for two cases and four restores: only the coins grant plays the effect, and only
    // the first time.
    EXPECT_EQ(run.host.purchaseEffects, std::vector<int>{25});
}

// Two counter batches in one round trip reach the back end once each.
TEST_F(AccountTest, AnalyticsCountersAreCountedOnce) {
    PlayerFolder folder;
    GameRun run(folder, server_.url());
    run.Account();
    ASSERT_TRUE(PumpUntil(run.requests, [&] { return run.auth.HasUser(); }));
    BackendAnalyticsService service(run.backend);
    AnalyticsEvents events = AnalyticsEvents::Load(SettingsStore::Shared());
    events.AddEvent(7, AnalyticsEvent::completed, 1);
    // Nothing is pumped between the two sends, so the second batch starts while the first has no
    // answer yet. If it carried the first counter again, the server would count completed as 2.
    events.Send(service);
    events.AddEvent(7, AnalyticsEvent::coinsAdded, 25);
    events.Send(service);
    ASSERT_TRUE(PumpUntilIdle(run.requests));
    events.Send(service);  // nothing left: no third batch
    ASSERT_TRUE(PumpUntilIdle(run.requests));
    EXPECT_TRUE(events.events.empty());
    const auto counted = server_.Command("analytics");
    ASSERT_TRUE(counted);
    // The line break belongs to the search: without it, a count of 10 would also match "completed
    // 1".
    EXPECT_NE(counted->find("level7/completed 1\n"), std::string::npos) << *counted;
    EXPECT_NE(counted->find("level7/coinsAdded 25\n"), std::string::npos) << *counted;
}

}  // namespace
}  // namespace quillmere::online::test
