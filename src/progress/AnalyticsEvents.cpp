#include "progress/AnalyticsEvents.h"

#include <array>
#include <memory>

#include "platform/core/AnalyticsService.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"

namespace quillmere {

std::string_view AnalyticsEventName(AnalyticsEvent event) {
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
    static thread_local std::string unknown;
    unknown = "event" + std::to_string(i);
    return unknown;
}

AnalyticsEvents AnalyticsEvents::Load() {
    const auto text = SettingsStore::Shared().GetString(ANALYTICS_STORED_KEY);
    if (!text || text->empty()) return {};
    return FromJson(*text);
}

bool AnalyticsEvents::Save() const { return SettingsStore::Shared().SetString(ANALYTICS_STORED_KEY, ToJson()); }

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
    for (const auto& e : events)
        out["level" + std::to_string(e.level) + "/" + std::string(AnalyticsEventName(e.analyticsEvent))] += e.count;
    return out;
}

void AnalyticsEvents::AddEvent(int level, AnalyticsEvent analyticsEvent, int count) {
    events.push_back({level, analyticsEvent, count});
    Save();
}

void AnalyticsEvents::Send() {
    if (events.empty()) return;
    Json data = Json::object();
    for (const auto& [key, count] : ToDictionary()) data[key] = count;
    // Only the increments of this batch go when it is delivered; the list may
    // have grown (or been sent again) by the time the answer comes.
    auto batch = std::make_shared<std::vector<AnalyticsLevelEvent>>(events);
    if (!owner_) owner_ = std::make_shared<AnalyticsEvents*>(this);
    AnalyticsService::Shared().CallFunction("analyticsEvent", data, [owner = owner_, batch](bool delivered) {
        AnalyticsEvents* self = *owner;
        if (!delivered || self == nullptr) return;
        auto& pendingEvents = self->events;
        const std::size_t n = batch->size();
        if (pendingEvents.size() < n) return;
        for (std::size_t i = 0; i < n; ++i) {
            const auto& a = pendingEvents[i];
            const auto& b = (*batch)[i];
            if (a.level != b.level || a.analyticsEvent != b.analyticsEvent || a.count != b.count) return;
        }
        pendingEvents.erase(pendingEvents.begin(), pendingEvents.begin() + static_cast<std::ptrdiff_t>(n));
        self->Save();
    });
}

}  // namespace quillmere
