/*
 * Keeps counter increments in a stored list until the analytics service confirms them. AddEvent
 * appends and saves; Send marks the entries not in flight with a new batch number, sums them by
 * level and counter, and hands them over. The answer reaches Answered, which drops that batch's
 * entries or unmarks them for the next Send. The marks in sentIn_ run parallel to events and are
 * not stored, so after a reload every entry counts as unsent.
 */
#include "progress/AnalyticsEvents.h"

#include <algorithm>
#include <array>
#include <memory>

#include "platform/core/AnalyticsService.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"

namespace quillmere {

std::string_view AnalyticsEventName(AnalyticsEvent event) {
    // Indexed by the enumerator's number, so the order must match AnalyticsEvent exactly; a name
    // missing here would shift the later ones and leave the last one empty.
    static constexpr std::array<std::string_view, ANALYTICS_EVENT_COUNT> names{
        "unlocked",
        "started",
        "failed",
        "ended",
        "completed",
        "completedWithoutBoosters",
        "completedWithBoosters",
        "stepsCompletedTotal",
        "stepsCompletedEntries",
        "stepsFailedTotal",
        "stepsFailedEntries",
        "scoreCompletedTotal",
        "scoreCompletedEntries",
        "scoreFailedTotal",
        "scoreFailedEntries",
        "nightStarted",
        "nightSkipped",
        "playtimeCompletedTotal",
        "playtimeCompletedEntries",
        "playtimeFailedTotal",
        "playtimeFailedEntries",
        "boosterHammersUsed",
        "boosterHammersPurchasedLevelFailedView",
        "boosterHammersPurchasedShopView",
        "boosterZapsUsed",
        "boosterZapsPurchasedLevelFailedView",
        "boosterZapsPurchasedShopView",
        "boosterShufflesUsed",
        "boosterShufflesPurchasedLevelFailedView",
        "boosterShufflesPurchasedShopView",
        "coinsAdded",
        "coinsAddedEntries",
        "coinsUsed",
        "coinsUsedEntries",
        "adsCompleted",
        "adsToGetBoosterHammer",
        "adsToGetBoosterZap",
        "adsToGetBoosterShuffle",
        "adsToDoubleUpDailyChest",
        "adsToDoubleUpLevelChest",
        "dailyChestsOpened",
        "adChestsOpened",
        "levelChestsOpened",
        "goldenChestsOpened",
        "achievementsClaimed",
        "inAppPurchaseCoinPackXS",
        "inAppPurchaseCoinPackS",
        "inAppPurchaseCoinPackM",
        "inAppPurchaseCoinPackL",
        "inAppPurchaseCoinPackXL",
        "inAppPurchaseCoinPackXXL",
        "inAppPurchases01",
        "inAppPurchases02",
        "inAppPurchases03",
        "inAppPurchases04",
        "inAppPurchases05",
        "inAppPurchases06",
        "inAppPurchases07",
        "inAppPurchases08",
        "inAppPurchases09",
        "inAppPurchases10orMore",
    };
    const auto i = static_cast<std::int32_t>(event);
    if (i >= 0 && i < ANALYTICS_EVENT_COUNT) return names[static_cast<std::size_t>(i)];
    // The returned view needs storage that outlives the call. It stays valid only until the next
    // unknown number is named on the same thread, so callers should copy it, as CounterKey does.
    static thread_local std::string unknown;
    unknown = "event" + std::to_string(i);
    return unknown;
}

namespace {

// "level12/started"
std::string CounterKey(const AnalyticsLevelEvent& e) {
    return "level" + std::to_string(e.level) + "/" + std::string(AnalyticsEventName(e.analyticsEvent));
}

}  // namespace

AnalyticsEvents AnalyticsEvents::Load(SettingsStore& store) {
    const auto text = store.GetString(ANALYTICS_STORED_KEY);
    // An absent or empty text is a normal first run and gives an empty list without the error
    // FromJson would log.
    AnalyticsEvents out = text && !text->empty() ? FromJson(*text) : AnalyticsEvents{};
    // FromJson leaves the store unset, and Save does nothing without it; the store must outlive
    // the list.
    out.store_ = &store;
    return out;
}

bool AnalyticsEvents::Save() const { return store_ != nullptr && store_->SetString(ANALYTICS_STORED_KEY, ToJson()); }

void AnalyticsEvents::Clear() {
    events.clear();
    Save();
}

AnalyticsEvents AnalyticsEvents::FromJson(std::string_view text) {
    AnalyticsEvents out;
    std::string error;
    const auto j = json::Parse(text, &error);
    if (!j) {
        Log::Error("Stored analytics counters cannot be read: " + error);
        return out;
    }
    json::Read(*j, out);
    return out;
}

std::string AnalyticsEvents::ToJson() const { return json::Dump(json::ToJson(*this)); }

std::map<std::string, int> AnalyticsEvents::ToDictionary() const {
    std::map<std::string, int> out;
    // Repeated increments share a key: two of 1 for the same level and counter give 2.
    for (const auto& e : events) out[CounterKey(e)] += e.count;
    return out;
}

void AnalyticsEvents::AddEvent(int level, AnalyticsEvent analyticsEvent, int count) {
    events.push_back({level, analyticsEvent, count});
    Save();
}

void AnalyticsEvents::Send(AnalyticsService& service) {
    Align();
    // Batch numbers start at 1, because 0 in sentIn_ means that no batch carries the entry.
    const std::uint64_t batch = lastBatch_ + 1;
    std::map<std::string, int> sums;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (sentIn_[i] != 0) continue;
        // Marking and summing in one pass keeps the marks equal to what is sent, and they are in
        // place before the call should the answer come at once.
        sentIn_[i] = batch;
        sums[CounterKey(events[i])] += events[i].count;
    }
    // Everything is already in flight or the list is empty: no call is made and no batch number is
    // used up.
    if (sums.empty()) return;
    lastBatch_ = batch;
    Json data = Json::object();
    for (const auto& [key, count] : sums) data[key] = count;
    // One shared cell serves all batches of this list. The destructor sets it to null, and the
    // callback's copy keeps the cell itself alive, so a late answer finds null instead of a
    // destroyed list.
    if (!owner_) owner_ = std::make_shared<AnalyticsEvents*>(this);
    service.CallFunction("analyticsEvent", data, [owner = owner_, batch](bool delivered) {
        if (AnalyticsEvents* self = *owner) self->Answered(batch, delivered);
    });
}

void AnalyticsEvents::Answered(std::uint64_t batch, bool delivered) {
    // Entries added since Send have no mark yet; they get 0 here and so belong to no batch.
    Align();
    if (!delivered) {
        // The entries stay in the list and only lose their mark, so the next Send includes them
        // under a new number.
        std::replace(sentIn_.begin(), sentIn_.end(), batch, std::uint64_t{0});
        return;
    }
    // Compacts both vectors in place, keeping order. With marks {1, 0, 1, 2} and batch 1
    // delivered, entries 1 and 3 move to 0 and 1, and kept ends at 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (sentIn_[i] == batch) continue;
        events[kept] = events[i];
        sentIn_[kept] = sentIn_[i];
        ++kept;
    }
    // No entry carried this batch, so there is nothing to store.
    if (kept == events.size()) return;
    events.resize(kept);
    sentIn_.resize(kept);
    Save();
}

}  // namespace quillmere
