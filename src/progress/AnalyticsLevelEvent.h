/*
 * A plain record whose one key list serves both reading and writing, so the quoted names are the
 * stored form of each increment.
 */
#pragma once

#include "progress/AnalyticsEvent.h"

namespace quillmere {

// One counter increment for one level.
struct AnalyticsLevelEvent {
    int level = 0;
    AnalyticsEvent analyticsEvent = AnalyticsEvent::unlocked;
    int count = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("level", self.level);
        v("analyticsEvent", self.analyticsEvent);
        v("count", self.count);
    }
};

}  // namespace quillmere
