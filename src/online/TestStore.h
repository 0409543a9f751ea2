#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/Backend.h"
#include "online/OnlineHost.h"
#include "online/OnlineServices.h"
#include "platform/core/Json.h"
#include "progress/StoreOrder.h"

namespace quillmere {

// The screen that asks the player to pay for a test store order: it says
// plainly that no money is taken, and answers once.
class ITestStoreConfirmation {
public:
    virtual ~ITestStoreConfirmation() = default;
    virtual void ConfirmTestPurchase(const InAppPurchaseData& product, const std::string& priceText,
                                     std::function<void(bool pay)> answer) = 0;
};

// The test store of our back end (/v1/store/...): the coin packs with their
// prices, sold without money changing hands. The player confirms each order
// on a screen that says so, and the coins come only from the back end's
// grant, exactly once, whenever the game stops:
//   1. the order is created and put in the saved game's `storeOrders`
//      (coinsAdded false), saved, before anything else;
//   2. declined: cancelled and dropped; confirmed: paid;
//   3. an entry is settled after its payment and at every start: coinsAdded
//      false → redeem; a "granted" order adds its coins and sets coinsAdded
//      in one save, then is acknowledged; an "acknowledged" one was counted
//      by a copy of this saved game and is dropped; one never paid is
//      cancelled and dropped; one the back end refuses otherwise is dropped.
//      coinsAdded true → acknowledge, then dropped. With no answer (or a
//      5xx, or an answer that makes no sense) the entry waits for the next start.
// Calls whose answers come back here stop when the store goes (a scene
// reload); an entry they left is settled by the next start.
class TestStoreInAppPurchases final : public InAppPurchases {
public:
    // Asks the player to pay for `product` at `priceText`; `answer(pay)` once.
    using Confirm = std::function<void(const InAppPurchaseData& product, const std::string& priceText,
                                       std::function<void(bool pay)> answer)>;

    struct Hooks {
        Confirm confirm;  // none: every order is declined
        std::function<void()> syncToCloud;  // the controller's SyncDataToCloud(false)
    };

    TestStoreInAppPurchases(OnlineHost& host, Backend& backend, Hooks hooks);

    // Asks for the products and their prices, and settles every open order.
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    std::string GetLocalizedPrice(InAppPurchase iap) const override;
    void Purchase(InAppPurchase iap, std::function<void(bool granted)> onDone) override;

    // Settles the saved game's entry of `orderId` as step 3 says;
    // `done(granted)` runs when this attempt has ended (the entry settled or
    // kept), true when it added the order's coins.
    void Settle(const std::string& orderId, std::function<void(bool granted)> done = {});
    // Requests of this store still running.
    std::size_t RunningCount() const;

    static constexpr std::size_t MAX_PRICE_TEXT = 16;  // characters of a price from the back end

private:
    void TakeProducts(const HttpResponse& response);
    void Order(const InAppPurchaseData& product, std::function<void(bool)> onDone);
    void Pay(const std::string& orderId, std::function<void(bool)> onDone);
    void Redeemed(const std::string& orderId, const HttpResponse& response, std::function<void(bool)> done);
    void Acknowledge(const std::string& orderId, std::function<void(bool)> done);
    // Adds the coins of an order and marks its entry, in one save; false when
    // the save failed (then nothing is acknowledged, and the next start
    // finds the entry as it was stored: not added).
    bool Grant(const std::string& orderId, const Json& order, int coins);
    void Drop(const std::string& orderId);
    void Cancel(const std::string& orderId);
    StoreOrder* Entry(const std::string& orderId);
    WebRequest Post(const std::string& path, std::optional<Json> body, std::function<void(const HttpResponse&)> done);
    void Keep(WebRequest call);

    OnlineHost& host_;
    Backend& backend_;
    Hooks hooks_;
    bool initialized_ = false;
    bool purchasing_ = false;  // one purchase at a time
    std::map<InAppPurchase, std::string> prices_;
    std::vector<WebRequest> calls_;
    // Answers of the confirmation that come after the store has gone are ignored.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace quillmere
