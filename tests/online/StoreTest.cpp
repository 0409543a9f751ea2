// The test store's client against a real quillmere-server on loopback: a
// purchase adds the back end's coins once; every state an open order can be
// left in at a stop settles to the coins being added exactly once; a back end
// that is down or talks nonsense adds nothing and loses nothing.
#include <algorithm>

#include "online/OnlineFixture.h"
#include "online/StoreProxy.h"
#include "online/TestStore.h"

namespace quillmere::online::test {
namespace {

// One start of the game: its clients, its host and its store.
struct StoreRun {
    StoreRun(PlayerFolder& folder, const std::string& server)
        : auth(requests, server, folder.path()), backend(requests, auth), host(folder) {
        host.data = host.Stored();
        TestStoreInAppPurchases::Hooks hooks;
        hooks.confirm = [this](const InAppPurchaseData& product, const std::string& price,
                               std::function<void(bool)> answer) {
            confirmed.push_back(product.id + " " + price);
            // What is stored when the player is asked: the order is recorded already.
            storedWhileAsked = host.Stored().storeOrders;
            answer(pay);
        };
        hooks.syncToCloud = [this] { ++syncs; };
        store = std::make_unique<TestStoreInAppPurchases>(host, backend, hooks);
    }

    bool SignUp() {
        bool ok = false, done = false;
        WebRequest call = auth.SignUpAnonymously([&](bool answer) {
            ok = answer;
            done = true;
        });
        return PumpUntil(requests, [&] { return done; }) && ok;
    }
    bool Settled() {
        return PumpUntil(requests, [&] { return requests.RunningCount() == 0 && store->RunningCount() == 0; });
    }
    // One store call made directly, as another copy of the game would: its status and order state.
    std::pair<long, std::string> Step(const std::string& path, std::optional<Json> body = std::nullopt) {
        HttpResponse answer;
        bool done = false;
        WebRequest call = backend.Call("POST", path, std::move(body), [&](const HttpResponse& r) {
            answer = r;
            done = true;
        });
        EXPECT_TRUE(PumpUntil(requests, [&] { return done; }));
        const auto parsed = json::Parse(answer.body);
        std::string state;
        if (parsed && parsed->is_object() && parsed->contains("order")) state = (*parsed)["order"].value("state", "");
        if (parsed && parsed->is_object() && parsed->contains("order") && path == "/v1/store/orders") {
            lastOrder = (*parsed)["order"].value("id", "");
        }
        return {answer.status, state};
    }
    std::string NewOrder(const std::string& productId) {
        Step("/v1/store/orders", Json{{"productId", productId}});
        return lastOrder;
    }

    WebRequests requests;
    Authentication auth;
    Backend backend;
    RecordingHost host;
    std::unique_ptr<TestStoreInAppPurchases> store;
    bool pay = true;
    std::vector<std::string> confirmed;
    std::vector<StoreOrder> storedWhileAsked;
    int syncs = 0;
    std::string lastOrder;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server_.Start()); }
    // The saved game as the player folder's store holds it.
    GameData Stored() { return GameData::LoadSavedData(folder_.store(), levels_, analytics_); }

    TestServer server_;
    PlayerFolder folder_;
    const LevelData levels_ = GameLevels();
    LogAnalyticsService analytics_;
};

TEST_F(StoreTest, AConfirmedPurchaseAddsTheGrantedCoinsOnceAndSettlesTheOrder) {
    StoreRun run(folder_, server_.url());
    ASSERT_TRUE(run.SignUp());
    EXPECT_EQ(run.store->GetLocalizedPrice(InAppPurchase::CoinPackM), "Buy");
    run.store->Initialize();
    ASSERT_TRUE(run.Settled());
    ASSERT_TRUE(run.store->IsInitialized());
    EXPECT_EQ(run.store->GetLocalizedPrice(InAppPurchase::CoinPackXS), "\u20ac0.99");
    EXPECT_EQ(run.store->GetLocalizedPrice(InAppPurchase::CoinPackM), "\u20ac5.99");
    EXPECT_EQ(run.store->GetLocalizedPrice(InAppPurchase::BundleSmall), "Buy");

    run.host.data.coins = 40;
    std::optional<bool> granted;
    run.store->Purchase(InAppPurchase::CoinPackM, [&](bool g) { granted = g; });
    ASSERT_TRUE(PumpUntil(run.requests, [&] { return granted.has_value(); }));
    ASSERT_TRUE(run.Settled());
    EXPECT_TRUE(*granted);
    EXPECT_EQ(run.confirmed, (std::vector<std::string>{"coin_pack_m \u20ac5.99"}));
    ASSERT_EQ(run.storedWhileAsked.size(), 1u);
    EXPECT_FALSE(run.storedWhileAsked[0].coinsAdded);
    const std::string order = run.storedWhileAsked[0].orderId;

    EXPECT_EQ(run.host.data.coins, 540);
    EXPECT_EQ(run.host.data.stats.totalPurchases, 1);
    EXPECT_EQ(run.host.data.stats.totalCoinsPurchased, 500);
    EXPECT_EQ(run.host.purchaseEffects, (std::vector<int>{500}));
    EXPECT_TRUE(run.host.Toasted("Thank you for your purchase!"));
    EXPECT_EQ(run.syncs, 1);
    EXPECT_TRUE(run.host.data.storeOrders.empty());
    const GameData stored = Stored();
    EXPECT_EQ(stored.coins, 540);
    EXPECT_TRUE(stored.storeOrders.empty());
    // The back end holds it acknowledged: a copy of this game redeeming it again adds nothing.
    EXPECT_EQ(run.Step("/v1/store/orders/" + order + "/redeem"), (std::pair<long, std::string>{200, "acknowledged"}));
}

TEST_F(StoreTest, ADeclinedOrderIsCancelledAndAddsNothing) {
    StoreRun run(folder_, server_.url());
    ASSERT_TRUE(run.SignUp());
    run.store->Initialize();
    ASSERT_TRUE(run.Settled());
    run.pay = false;
    run.host.data.coins = 40;
    std::optional<bool> granted;
    run.store->Purchase(InAppPurchase::CoinPackXS, [&](bool g) { granted = g; });
    ASSERT_TRUE(PumpUntil(run.requests, [&] { return granted.has_value(); }));
    ASSERT_TRUE(run.Settled());
    EXPECT_FALSE(*granted);
    ASSERT_EQ(run.storedWhileAsked.size(), 1u);
    EXPECT_EQ(run.host.data.coins, 40);
    EXPECT_TRUE(Stored().storeOrders.empty());
    EXPECT_TRUE(run.host.purchaseEffects.empty());
    EXPECT_EQ(run.Step("/v1/store/orders/" + run.storedWhileAsked[0].orderId + "/pay").first, 409);
}

// Every state a stop can leave an order in, as the next start finds it in
// the saved game: the coins arrive exactly once over two starts.
TEST_F(StoreTest, EveryOpenOrderSettlesToItsCoinsAddedExactlyOnce) {
    struct Case {
        const char* what;
        const char* product;
        std::vector<std::string> steps;  // taken at the back end before the start
        bool coinsAdded;  // the saved game's flag
        int added;  // coins the start adds
        std::string finalState;  // at the back end afterwards
    };
    const std::vector<Case> cases = {
        {"paid, stopped before the grant", "coin_pack_s", {"pay"}, false, 200, "acknowledged"},
        {"granted, its answer lost", "coin_pack_m", {"pay", "redeem"}, false, 500, "acknowledged"},
        {"granted and added, stopped before the acknowledgement",
         "coin_pack_l",
         {"pay", "redeem"},
         true,
         0,
         "acknowledged"},
        {"acknowledged by a copy of this saved game",
         "coin_pack_xs",
         {"pay", "redeem", "acknowledge"},
         false,
         0,
         "acknowledged"},
        {"never confirmed", "coin_pack_xl", {}, false, 0, "cancelled"},
        {"declined, its cancel lost", "coin_pack_xxl", {"cancel"}, false, 0, "cancelled"},
    };
    std::vector<std::string> ids;
    {
        StoreRun before(folder_, server_.url());
        ASSERT_TRUE(before.SignUp());
        for (const Case& c : cases) {
            const std::string id = before.NewOrder(c.product);
            ASSERT_FALSE(id.empty()) << c.what;
            for (const std::string& step : c.steps) {
                ASSERT_EQ(before.Step("/v1/store/orders/" + id + "/" + step).first, 200) << c.what << " " << step;
            }
            before.host.data.storeOrders.push_back({id, c.coinsAdded, ""});
            ids.push_back(id);
        }
        before.host.data.storeOrders.push_back({"NoSuchOrder123", false, ""});
        before.host.data.coins = 7;
        ASSERT_TRUE(before.host.data.Save(folder_.store()));
    }
    const int expected = 7 + 200 + 500;
    for (int start = 0; start < 2; ++start) {
        StoreRun run(folder_, server_.url());
        run.store->Initialize();
        ASSERT_TRUE(run.Settled());
        EXPECT_EQ(run.host.data.coins, expected) << "start " << start;
        EXPECT_TRUE(run.host.data.storeOrders.empty()) << "start " << start;
        const GameData stored = Stored();
        EXPECT_EQ(stored.coins, expected) << "start " << start;
        EXPECT_TRUE(stored.storeOrders.empty()) << "start " << start;
        if (start == 0) {
            std::vector<int> effects = run.host.purchaseEffects;  // the orders settle side by side
            std::sort(effects.begin(), effects.end());
            EXPECT_EQ(effects, (std::vector<int>{200, 500}));
            EXPECT_EQ(stored.stats.totalPurchases, 2);
            for (std::size_t i = 0; i < cases.size(); ++i) {
                // Cancelling once more is answered with the order as it stands.
                const auto [status, state] = run.Step("/v1/store/orders/" + ids[i] + "/cancel");
                EXPECT_EQ(state, cases[i].finalState) << cases[i].what << " (" << status << ")";
            }
        } else {
            EXPECT_TRUE(run.host.purchaseEffects.empty());
        }
    }
}

// The back end down, or a stand-in answering garbage, at every step: nothing
// is added, nothing stored is lost, and the store says it cannot sell.
TEST_F(StoreTest, ABackEndDownOrTalkingNonsenseAddsNothingAndKeepsTheOpenOrders) {
    std::string paid;
    {
        StoreRun before(folder_, server_.url());
        ASSERT_TRUE(before.SignUp());
        paid = before.NewOrder("coin_pack_m");
        ASSERT_EQ(before.Step("/v1/store/orders/" + paid + "/pay").first, 200);
        before.host.data.storeOrders = {{paid, false, ""}};
        before.host.data.coins = 3;
        ASSERT_TRUE(before.host.data.Save(folder_.store()));
    }
    StoreProxy garbage("127.0.0.1", 1);
    garbage.Set("", StoreProxy::Rule::Garbage);
    const std::string down = "http://127.0.0.1:" + std::to_string(server::test::FreePort());
    for (const std::string& server : {down, garbage.url()}) {
        StoreRun run(folder_, server);
        run.store->Initialize();
        ASSERT_TRUE(run.Settled()) << server;
        EXPECT_FALSE(run.store->IsInitialized()) << server;
        EXPECT_EQ(run.store->GetLocalizedPrice(InAppPurchase::CoinPackM), "Buy");
        std::optional<bool> granted;
        run.store->Purchase(InAppPurchase::CoinPackM, [&](bool g) { granted = g; });
        EXPECT_EQ(granted, false) << "not started: " << server;
        EXPECT_TRUE(run.confirmed.empty());
        EXPECT_EQ(run.host.data.coins, 3);
        EXPECT_EQ(Stored().storeOrders, (std::vector<StoreOrder>{{paid, false, ""}})) << server;
    }
    // Back again: the paid order's coins arrive.
    StoreRun back(folder_, server_.url());
    back.store->Initialize();
    ASSERT_TRUE(back.Settled());
    EXPECT_EQ(back.host.data.coins, 503);
}

// A stop at each moment of a purchase, made by answers that never come: the
// order stays recorded, and the next start adds its coins once.
TEST_F(StoreTest, APurchaseCutOffAtAnyStepIsSettledByTheNextStart) {
    struct Case {
        const char* step;
        StoreProxy::Rule rule;
        int addedAtOnce;  // by the cut-off purchase itself
        bool coinsAdded;  // the entry it leaves
    };
    const std::vector<Case> cases = {
        {"/pay", StoreProxy::Rule::LoseAnswer, 0, false},
        {"/redeem", StoreProxy::Rule::Hold, 0, false},
        {"/redeem", StoreProxy::Rule::LoseAnswer, 0, false},
        {"/acknowledge", StoreProxy::Rule::LoseAnswer, 850, true},
    };
    // Every start goes through the stand-in: an account belongs to the address it was made at.
    StoreProxy proxy("127.0.0.1", std::stoi(server_.url().substr(server_.url().rfind(':') + 1)));
    int coins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + (c.rule == StoreProxy::Rule::Hold ? " held" : " lost"));
        {
            proxy.Set(c.step, c.rule);
            StoreRun run(folder_, proxy.url());
            if (!run.auth.HasUser()) {
                ASSERT_TRUE(run.SignUp());
            }
            run.host.data.coins = coins;
            run.store->Initialize();
            ASSERT_TRUE(run.Settled());
            const std::size_t seen = proxy.paths().size();
            run.store->Purchase(InAppPurchase::CoinPackL, {});
            ASSERT_TRUE(PumpUntil(run.requests, [&] {
                const std::vector<std::string> paths = proxy.paths();
                return std::any_of(paths.begin() + static_cast<long>(seen), paths.end(),
                                   [&](const std::string& path) { return path.ends_with(c.step); });
            }));
            // The stop: what has come so far is taken in, then the store goes with its calls.
            for (int i = 0; i < 20; ++i) run.requests.Pump();
            EXPECT_EQ(run.host.data.coins, coins + c.addedAtOnce);
            const GameData stored = Stored();
            EXPECT_EQ(stored.coins, coins + c.addedAtOnce);
            ASSERT_EQ(stored.storeOrders.size(), 1u);
            EXPECT_EQ(stored.storeOrders[0].coinsAdded, c.coinsAdded);
            run.store.reset();
            proxy.Release();
        }
        coins += 850;
        for (int start = 0; start < 2; ++start) {
            StoreRun next(folder_, proxy.url());
            next.store->Initialize();
            ASSERT_TRUE(next.Settled());
            EXPECT_EQ(Stored().coins, coins) << "start " << start;
            EXPECT_TRUE(Stored().storeOrders.empty()) << "start " << start;
        }
    }
}

}  // namespace
}  // namespace quillmere::online::test
