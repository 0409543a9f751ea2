// Journeys of the shop's test store: the real game, headless and scripted
// (tests/e2e/shop-*.qms), against a real quillmere-server on loopback behind
// a stand-in that can hold or lose chosen answers, so that the game can be
// killed (SIGKILL) at a chosen moment of a purchase.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "online/OnlineFixture.h"
#include "online/StoreProxy.h"

namespace quillmere::online::test {
namespace {

const std::string SCRIPTS = QUILLMERE_JOURNEYS;
const std::string PICTURES = QUILLMERE_PICTURES;

// The game's process, running one script.
class GameProcess final {
public:
    GameProcess(const std::filesystem::path& folder, const std::string& script, const std::string& server,
                const std::string& log) {
        std::vector<std::string> args = {QUILLMERE_GAME_PROGRAM, "--headless",    "--seed",   "1",
                                         "--data-dir",           folder.string(), "--script", SCRIPTS + "/" + script};
        if (!server.empty()) args.insert(args.end(), {"--server", server});
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            // The game draws its pictures offscreen with Mesa, which keeps a few allocations for good.
            setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
            if (chdir(PICTURES.c_str()) != 0) _exit(126);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~GameProcess() { Kill(); }
    // The exit code; -1 when it was killed or did not end within `limit`.
    int Wait(std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (pid_ > 0 && std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Kill();
        return -1;
    }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

class ShopJourneysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Start());
        const std::string url = server_.url();
        proxy_ = std::make_unique<StoreProxy>("127.0.0.1", std::stoi(url.substr(url.rfind(':') + 1)));
    }

    std::string Log(const std::string& script) const { return (player_.path() / (script + ".log")).string(); }
    std::string Output(const std::string& script) const {
        std::ifstream in(Log(script));
        std::stringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Runs `script` to its end; its exit code (its output is shown when it is not 0).
    int Play(const std::string& script, std::optional<std::string> server = std::nullopt) {
        GameProcess game(player_.path(), script, server ? *server : proxy_->url(), Log(script));
        const int code = game.Wait();
        if (code != 0) ADD_FAILURE() << script << " exited with " << code << ":\n" << Output(script);
        return code;
    }
    // The player's saved game as the game left it.
    GameData Saved() {
        SettingsStore store(player_.path());
        LogAnalyticsService analytics;
        return GameData::LoadSavedData(store, GameLevels(), analytics);
    }
    // The back end's view of the player: its account, document and orders.
    std::string Account() {
        const auto text = ReadTextFile(player_.path() / "account.json");
        const auto account = text ? json::Parse(*text) : std::nullopt;
        if (!account || !account->is_object()) return "<no account>";
        return server_.Command("user show " + account->value("uid", "")).value_or("<no user>");
    }

    TestServer server_;
    std::unique_ptr<StoreProxy> proxy_;
    TempFolder player_;
};

TEST_F(ShopJourneysTest, ATestStorePurchaseAddsItsCoinsOnce) {
    ASSERT_EQ(Play("shop-buy.qms"), 0);
    const GameData bought = Saved();
    EXPECT_EQ(bought.coins, GameData::INITIAL_COINS + 500);
    EXPECT_TRUE(bought.storeOrders.empty());
    EXPECT_EQ(bought.stats.totalPurchases, 1);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(PICTURES) / "shop-confirm.png"));
    ASSERT_EQ(Play("shop-settle.qms"), 0);
    EXPECT_EQ(Saved().coins, GameData::INITIAL_COINS + 500);
}

// The game killed at three moments of a purchase: the grant never asked
// for, the grant made but its answer lost, the coins saved but the
// acknowledgement not sent. The next start adds the coins if they are not
// in yet, and the start after it adds nothing.
TEST_F(ShopJourneysTest, AGameKilledBetweenPaymentAndGrantGetsTheCoinsOnceAtTheNextStart) {
    struct Case {
        const char* step;
        StoreProxy::Rule rule;
        int coinsWhenKilled;  // above the first game's
    };
    int base = GameData::INITIAL_COINS;
    for (const Case& c : {Case{"/redeem", StoreProxy::Rule::Hold, 0}, Case{"/redeem", StoreProxy::Rule::LoseAnswer, 0},
                          Case{"/acknowledge", StoreProxy::Rule::Hold, 500}}) {
        SCOPED_TRACE(std::string(c.step) + (c.rule == StoreProxy::Rule::Hold ? " held" : " lost"));
        proxy_->Set(c.step, c.rule);
        const std::size_t before = proxy_->paths().size();
        {
            GameProcess game(player_.path(), "shop-pay-and-wait.qms", proxy_->url(), Log("shop-pay-and-wait.qms"));
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            bool reached = false;
            while (!reached && std::chrono::steady_clock::now() < until) {
                const std::vector<std::string> paths = proxy_->paths();
                reached = std::any_of(paths.begin() + static_cast<long>(before), paths.end(),
                                      [&](const std::string& path) { return path.ends_with(c.step); });
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ASSERT_TRUE(reached) << Output("shop-pay-and-wait.qms");
            // The stand-in has taken the request (or lost its answer): the game is stopped dead now.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            game.Kill();
        }
        const GameData killed = Saved();
        EXPECT_EQ(killed.coins, base + c.coinsWhenKilled);
        ASSERT_EQ(killed.storeOrders.size(), 1u);
        EXPECT_EQ(killed.storeOrders[0].coinsAdded, c.coinsWhenKilled > 0);
        proxy_->Release();

        ASSERT_EQ(Play("shop-settle.qms"), 0);
        EXPECT_EQ(Saved().coins, base + 500);
        EXPECT_TRUE(Saved().storeOrders.empty());
        ASSERT_EQ(Play("shop-settle.qms"), 0);
        EXPECT_EQ(Saved().coins, base + 500) << "no more at the start after";
        const std::string account = Account();
        EXPECT_NE(account.find(killed.storeOrders[0].orderId), std::string::npos) << account;
        base += 500;
    }
}

// The back end gone, then a stand-in answering garbage: the shop shows the
// fallback prices and starts nothing, and an order paid before stays for later.
TEST_F(ShopJourneysTest, ABackEndDownOrAnsweringGarbageLosesNothing) {
    proxy_->Set("/redeem", StoreProxy::Rule::Hold);
    {
        GameProcess game(player_.path(), "shop-pay-and-wait.qms", proxy_->url(), Log("shop-pay-and-wait.qms"));
        ASSERT_TRUE(proxy_->AwaitRequest("/redeem", std::chrono::seconds(30))) << Output("shop-pay-and-wait.qms");
        game.Kill();
    }
    proxy_->Release();
    const int coins = Saved().coins;
    const std::string url = proxy_->url();
    proxy_.reset();  // nothing listens there now
    ASSERT_EQ(Play("shop-down.qms", url), 0);
    EXPECT_NE(Output("shop-down.qms").find("In-App purchases error: PurchasingUnavailable"), std::string::npos);
    EXPECT_EQ(Saved().coins, coins);
    EXPECT_EQ(Saved().storeOrders.size(), 1u);

    StoreProxy garbage("127.0.0.1", 1);
    garbage.Set("", StoreProxy::Rule::Garbage);
    ASSERT_EQ(Play("shop-down.qms", garbage.url()), 0);
    EXPECT_EQ(Saved().coins, coins);
    EXPECT_EQ(Saved().storeOrders.size(), 1u);
}

TEST_F(ShopJourneysTest, WithNoServerTheShopShowsTheFallbackPricesAndTheStoreIsNotInitialised) {
    ASSERT_EQ(Play("shop-offline.qms", ""), 0);
    EXPECT_NE(Output("shop-offline.qms").find("The store is not initialised"), std::string::npos);
    EXPECT_EQ(Saved().coins, GameData::INITIAL_COINS);
}

}  // namespace
}  // namespace quillmere::online::test
