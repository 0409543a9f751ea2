#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "progress/AnalyticsLevelEvent.h"

namespace quillmere {

// The pending counter increments, stored under ANALYTICS_STORED_KEY after
// every change and sent in one batch by Send().
class AnalyticsEvents final {
public:
    static constexpr const char* ANALYTICS_STORED_KEY = "Quillmere_AnalyticsEvents";

    std::vector<AnalyticsLevelEvent> events;

    static AnalyticsEvents Load();
    bool Save() const;
    void Clear();
    static AnalyticsEvents FromJson(std::string_view json);
    std::string ToJson() const;
    // "level12/started" -> summed count.
    std::map<std::string, int> ToDictionary() const;
    void AddEvent(int level, AnalyticsEvent analyticsEvent, int count);
    // Hands the batch to the analytics service. The increments stay stored
    // until the service reports them delivered, so nothing is lost offline;
    // increments added meanwhile are kept for the next batch.
    void Send();

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("events", self.events);
    }
};

}  // namespace quillmere
