#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "progress/AnalyticsLevelEvent.h"

namespace quillmere {

class AnalyticsService;
class SettingsStore;

// The pending counter increments, stored under ANALYTICS_STORED_KEY after
// every change and sent in one batch by Send().
class AnalyticsEvents final {
public:
    static constexpr const char* ANALYTICS_STORED_KEY = "Quillmere_AnalyticsEvents";

    std::vector<AnalyticsLevelEvent> events;

    AnalyticsEvents() = default;
    // Copies take the events and the store only: an answer to a batch goes to the list that
    // sent it, and to none once that list is gone.
    AnalyticsEvents(const AnalyticsEvents& other) : events(other.events), store_(other.store_) {}
    AnalyticsEvents(AnalyticsEvents&& other) noexcept : events(std::move(other.events)), store_(other.store_) {}
    AnalyticsEvents& operator=(const AnalyticsEvents& other) {
        events = other.events;
        store_ = other.store_;
        return *this;
    }
    AnalyticsEvents& operator=(AnalyticsEvents&& other) noexcept {
        events = std::move(other.events);
        store_ = other.store_;
        return *this;
    }
    ~AnalyticsEvents() {
        if (owner_) *owner_ = nullptr;
    }

    // The list stored in `store`, which it then stores itself in.
    static AnalyticsEvents Load(SettingsStore& store);
    // Writes the list to the store it was loaded from (false without one).
    bool Save() const;
    void Clear();
    static AnalyticsEvents FromJson(std::string_view json);
    std::string ToJson() const;
    // "level12/started" -> summed count.
    std::map<std::string, int> ToDictionary() const;
    void AddEvent(int level, AnalyticsEvent analyticsEvent, int count);
    // Hands the increments that no unanswered batch carries to `service` as
    // one batch. Each increment stays stored until its batch is
    // reported delivered, so nothing is lost offline; one whose batch failed
    // goes with the next Send, and one added meanwhile with a later one.
    // Change `events` only through AddEvent and Clear while a batch is out.
    void Send(AnalyticsService& service);

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("events", self.events);
    }

private:
    void Answered(std::uint64_t batch, bool delivered);
    void Align() { sentIn_.resize(events.size(), 0); }

    // For each entry of `events`, the unanswered batch carrying it (0: none).
    // Not copied: a copy gets no answers, so it holds nothing in flight.
    std::vector<std::uint64_t> sentIn_;
    std::uint64_t lastBatch_ = 0;
    SettingsStore* store_ = nullptr;  // where the list stores itself
    std::shared_ptr<AnalyticsEvents*> owner_;  // this list while it lives, for answers that come later
};

}  // namespace quillmere
