/*
 * Sells coin packs through the back end's test store and makes each order survive a stop of the
 * game. A purchase runs from Order through the player's confirmation to Pay, Settle, Redeemed,
 * Grant and Acknowledge, and each step starts from the answer to the one before. The saved game's
 * `storeOrders` is the record of what is unfinished: an entry is saved before payment, marked once
 * its coins are added, and dropped when the order is closed. Initialize sends the entries left
 * from earlier runs through Settle again, so each step must bear being repeated.
 */
#include "online/TestStore.h"

#include <algorithm>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/OutsideText.h"
#include "progress/Analytics.h"
#include "progress/GameData.h"

namespace quillmere {
namespace {

constexpr const char* THANKS = "Thank you for your purchase!";

// Gives none for a body that is not an object, so callers may look up members without testing the
// type.
std::optional<Json> Body(const HttpResponse& response) {
    std::optional<Json> body = response.Parsed();
    if (!body || !body->is_object()) return std::nullopt;
    return body;
}

// The order an answer carries ({"order": {...}}), or an empty object.
Json OrderOf(const std::optional<Json>& body) {
    // Everything else ends as an empty object, from which Text reads empty strings.
    if (body && body->contains("order") && (*body)["order"].is_object()) return (*body)["order"];
    return Json::object();
}

std::string Text(const Json& object, const char* key) {
    return object.contains(key) && object[key].is_string() ? object[key].get<std::string>() : std::string();
}

// The back end's order ids are letters and digits; anything else is not one of its answers.
bool IsOrderId(const std::string& id) {
    // The id becomes part of request paths; with these characters alone it needs no escaping.
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// A call that did not complete matches no status, so it is never taken for a refusal.
bool Is(const HttpResponse& response, long status) { return response.completed && response.status == status; }

}  // namespace

TestStoreInAppPurchases::TestStoreInAppPurchases(OnlineHost& host, Backend& backend, Hooks hooks)
    : host_(host), backend_(backend), hooks_(std::move(hooks)) {}

void TestStoreInAppPurchases::Initialize() {
    Keep(backend_.Call("GET", "/v1/store/products", std::nullopt,
                       [this](const HttpResponse& response) { TakeProducts(response); }));
    // The ids are copied first: settling can end in Drop, which erases from `storeOrders` and
    // would upset a loop over that list.
    std::vector<std::string> open;
    for (const StoreOrder& entry : host_.Data().storeOrders) open.push_back(entry.orderId);
    for (const std::string& id : open) Settle(id);
}

void TestStoreInAppPurchases::TakeProducts(const HttpResponse& response) {
    if (!response.Ok()) {
        Log::Error("In-App purchases error: PurchasingUnavailable " + response.Describe());
        return;
    }
    const std::optional<Json> body = Body(response);
    // Anything but a JSON true is refused, the text "true" included.
    if (!body || !body->contains("testStore") || (*body)["testStore"] != true) {
        // Only a store that says it takes no money may be offered behind the test store's confirmation.
        Log::Error("In-App purchases error: AppNotKnown the answer is not the test store's");
        return;
    }
    if (body->contains("products") && (*body)["products"].is_array()) {
        for (const Json& product : (*body)["products"]) {
            if (!product.is_object()) continue;
            const InAppPurchaseData* record = GetInAppPurchase(Text(product, "id"));
            const std::string price = OutsideText::Clean(Text(product, "priceText"), MAX_PRICE_TEXT);
            // Products the game has no record of are skipped, and so is a price with nothing left
            // after cleaning; that product then shows the fallback price.
            if (record != nullptr && !price.empty()) prices_[record->iap] = price;
        }
    }
    if (prices_.empty()) {
        Log::Error("In-App purchases error: NoProductsAvailable");
        return;
    }
    // Set last, with at least one price known. Until then Purchase refuses and every price reads
    // as the fallback.
    initialized_ = true;
    Log::Info("In-App purchases initialised: " + std::to_string(prices_.size()) + " products of the test store.");
}

std::string TestStoreInAppPurchases::GetLocalizedPrice(InAppPurchase iap) const {
    const auto found = prices_.find(iap);
    return initialized_ && found != prices_.end() ? found->second : std::string(FALLBACK_PRICE);
}

void TestStoreInAppPurchases::Purchase(InAppPurchase iap, std::function<void(bool granted)> onDone) {
    const InAppPurchaseData* product = GetInAppPurchase(iap);
    // One purchase at a time: a second one is answered false at once and leaves the first alone.
    if (product == nullptr || !initialized_ || purchasing_) {
        Log::Info(purchasing_ ? "A purchase is under way already."
                              : "The store is not initialised: the purchase was not started.");
        if (onDone) onDone(false);
        return;
    }
    purchasing_ = true;
    // Order must call this exactly once on each path, or no further purchase could start. The flag
    // is cleared before `onDone`, so `onDone` may buy again.
    Order(*product, [this, onDone = std::move(onDone)](bool granted) {
        purchasing_ = false;
        if (onDone) onDone(granted);
    });
}

void TestStoreInAppPurchases::Order(const InAppPurchaseData& product, std::function<void(bool)> onDone) {
    Keep(Post(
        "/v1/store/orders", Json{{"productId", product.id}}, [this, product, onDone](const HttpResponse& response) {
            const std::string id = Text(OrderOf(Body(response)), "id");
            // Even a successful answer needs a usable id, as the later steps address the order by
            // it.
            if (!response.Ok() || !IsOrderId(id)) {
                Log::Warning(product.id + " PurchasingUnavailable " +
                             (response.Ok() ? std::string("the order answer holds no order") : response.Describe()));
                onDone(false);
                return;
            }
            GameData& data = host_.Data();
            // The account is kept with the order, so that Settle can tell when another one is
            // signed in.
            const StoreOrder entry{id, false, backend_.auth().currentId()};
            data.storeOrders.push_back(entry);
            if (!data.Save(host_.Store())) {
                // Unrecorded, a payment could not be settled after a stop: it is not made.
                Log::Error("Could not save the store order " + id + "; it is cancelled.");
                std::erase(data.storeOrders, entry);
                Cancel(id);
                onDone(false);
                return;
            }
            // With no way to ask the player, the order ends as if the player had said no.
            if (!hooks_.confirm) {
                Drop(id);
                Cancel(id);
                onDone(false);
                return;
            }
            // The confirmation may be answered after this store is gone; the weak pointer then has
            // expired and nothing of the store is touched. While the question is open,
            // `purchasing_` stays set.
            std::weak_ptr<int> alive = life_;
            hooks_.confirm(product, GetLocalizedPrice(product.iap), [this, alive, id, product, onDone](bool pay) {
                if (alive.expired()) return;
                if (pay) {
                    Pay(id, onDone);
                    return;
                }
                Log::Info(product.id + " UserCancelled");
                // The entry goes from the saved game before the cancel is sent, so a stop in
                // between leaves nothing to settle.
                Drop(id);
                Cancel(id);
                onDone(false);
            });
        }));
}

void TestStoreInAppPurchases::Pay(const std::string& orderId, std::function<void(bool)> onDone) {
    Keep(Post(
        "/v1/store/orders/" + orderId + "/pay", std::nullopt, [this, orderId, onDone](const HttpResponse& response) {
            if (Is(response, 200)) {
                Settle(orderId, onDone);
                return;
            }
            // These two are definite refusals, so the entry can go. After any other answer the
            // payment may still have been made: the entry stays, and Initialize asks again.
            if (Is(response, 409) || Is(response, 404)) {
                Log::Warning("The store refused the payment of the order " + orderId + ": " + response.Describe());
                Drop(orderId);
            } else {
                Log::Warning("The payment of the order " + orderId + " was not answered (" + response.Describe() +
                             "); it is settled at the next start.");
            }
            onDone(false);
        }));
}

void TestStoreInAppPurchases::Settle(const std::string& orderId, std::function<void(bool granted)> done) {
    // An empty callback, as Initialize leaves it, becomes one that does nothing, so the steps
    // below call `done` untested.
    if (!done) done = [](bool) {};
    const StoreOrder* entry = Entry(orderId);
    if (entry == nullptr) {
        done(false);
        return;
    }
    // An entry without an account is settled under whichever one is current.
    if (!entry->uid.empty() && entry->uid != backend_.auth().currentId()) {
        // Under this account the back end would not know it (404) and the
        // entry would be dropped: it waits for its own account to be back.
        Log::Warning("The store order " + orderId + " belongs to the account " + entry->uid +
                     "; it waits for that account.");
        done(false);
        return;
    }
    // The coins are in the saved game already. Only the acknowledgement is outstanding, and
    // redeeming again could add them twice.
    if (entry->coinsAdded) {
        Acknowledge(orderId, done);
        return;
    }
    Keep(Post("/v1/store/orders/" + orderId + "/redeem", std::nullopt,
              [this, orderId, done](const HttpResponse& response) { Redeemed(orderId, response, done); }));
}

void TestStoreInAppPurchases::Redeemed(const std::string& orderId, const HttpResponse& response,
                                       std::function<void(bool)> done) {
    const std::optional<Json> body = Body(response);
    const Json order = OrderOf(body);
    const std::string state = Text(order, "state");
    // A state that is not empty was read from `body`, so `body` holds a value here. The amount
    // must fit an int and not be negative.
    if (Is(response, 200) && state == "granted" && body->contains("coins") &&
        json::HoldsInteger<int>((*body)["coins"]) && (*body)["coins"].get<int>() >= 0) {
        const bool saved = Grant(orderId, order, (*body)["coins"].get<int>());
        // Only saved coins are acknowledged. If an unsaved grant were closed, the next start would
        // load a game without the coins and find the order already finished.
        if (saved) Acknowledge(orderId, [](bool) {});
        done(true);
        return;
    }
    if (Is(response, 200) && state == "acknowledged") {
        // A copy of this saved game added these coins already.
        Drop(orderId);
    } else if (Is(response, 409)) {
        if (state == "created") Cancel(orderId);  // never confirmed
        Drop(orderId);
    } else if (Is(response, 404)) {
        // The back end does not know the order, so asking again would bring nothing.
        Drop(orderId);
    } else {
        Log::Warning("The grant of the order " + orderId + " was not answered (" +
                     (Is(response, 200) ? std::string("an answer without a grant") : response.Describe()) +
                     "); it is settled at the next start.");
    }
    done(false);
}

// Adds the coins of one order at most once and tells whether the saved game holds the result,
// which decides if the order may be acknowledged.
bool TestStoreInAppPurchases::Grant(const std::string& orderId, const Json& order, int coins) {
    StoreOrder* entry = Entry(orderId);
    if (entry == nullptr || entry->coinsAdded) return true;  // settled meanwhile
    GameData& data = host_.Data();
    const InAppPurchaseData* record = GetInAppPurchase(Text(order, "productId"));
    // The mark and the coins go into the same Save below, so the stored game has both or neither.
    entry->coinsAdded = true;
    if (record == nullptr) {
        Log::Warning("The order " + orderId + " is for a product the game does not sell; nothing is added.");
        // The entry is marked all the same, so the order is acknowledged and does not return at
        // each start.
        return data.Save(host_.Store());
    }
    InAppPurchaseData bought = *record;
    // If the table says 200 and the answer says 250, then 250 are added, counted in the statistics
    // and shown.
    bought.coins = coins;  // what the back end granted is what the player gets
    data.AddCoins(coins);
    // The booster count comes from the game's own table, and each of the three kinds gets that
    // many.
    for (const Booster booster : {Booster::Hammer, Booster::Zap, Booster::Shuffle}) {
        data.AddBooster(booster, bought.boostersCount);
    }
    data.stats.PurchaseMade(data.level, bought);
    const bool saved = data.Save(host_.Store());
    if (!saved)
        Log::Error("Could not save the coins of the order " + orderId + "; it is settled again at the next start.");
    Analytics::PurchaseDone(host_.Analytics(), bought.id, data.level, data.levelAttemps);
    if (hooks_.syncToCloud) hooks_.syncToCloud();
    // The effect may end after this store is gone, so its callback holds the host and not `this`.
    OnlineHost* host = &host_;
    host_.AnimatePurchase(coins, bought.boostersCount, [host]() { host->Toast(THANKS, 2.0f); });
    return saved;
}

void TestStoreInAppPurchases::Acknowledge(const std::string& orderId, std::function<void(bool)> done) {
    Keep(Post("/v1/store/orders/" + orderId + "/acknowledge", std::nullopt,
              [this, orderId, done](const HttpResponse& response) {
                  // A refusal or an unknown order closes the entry too, as sending again would not
                  // change the answer. Only a call without a clear answer keeps it.
                  if (Is(response, 200) || Is(response, 409) || Is(response, 404)) {
                      Drop(orderId);
                  } else {
                      Log::Warning("The acknowledgement of the order " + orderId + " was not answered (" +
                                   response.Describe() + "); it is sent again at the next start.");
                  }
                  // False because this call adds no coins; an earlier Grant did.
                  done(false);
              }));
}

void TestStoreInAppPurchases::Drop(const std::string& orderId) {
    GameData& data = host_.Data();
    const auto removed =
        std::erase_if(data.storeOrders, [&](const StoreOrder& entry) { return entry.orderId == orderId; });
    // Saves only when something was removed, so dropping an order twice writes once.
    if (removed > 0) data.Save(host_.Store());
}

// Speaks to the back end only; removing the entry from the saved game is left to the caller.
void TestStoreInAppPurchases::Cancel(const std::string& orderId) {
    // Not awaited: an order never paid also expires by itself.
    Keep(Post("/v1/store/orders/" + orderId + "/cancel", std::nullopt, [](const HttpResponse&) {}));
}

// The pointer leads into the list itself and is good only until an entry is added or removed.
StoreOrder* TestStoreInAppPurchases::Entry(const std::string& orderId) {
    for (StoreOrder& entry : host_.Data().storeOrders) {
        if (entry.orderId == orderId) return &entry;
    }
    return nullptr;
}

WebRequest TestStoreInAppPurchases::Post(const std::string& path, std::optional<Json> body,
                                         std::function<void(const HttpResponse&)> done) {
    return backend_.Call("POST", path, std::move(body), std::move(done));
}

void TestStoreInAppPurchases::Keep(WebRequest call) {
    // Finished calls are cleared out here, at the next call, so the list does not grow with each
    // request.
    std::erase_if(calls_, [](const WebRequest& running) { return !running.Running(); });
    calls_.push_back(std::move(call));
}

// Counts rather than taking the list's size, because finished calls stay in it until the next
// Keep.
std::size_t TestStoreInAppPurchases::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const WebRequest& call) { return call.Running(); }));
}

}  // namespace quillmere
