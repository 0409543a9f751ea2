/*
 * Keeps the daily cup streak as a count plus the date of the newest cup played, comparing dates as
 * day numbers.
 */
#include <algorithm>

#include "progress/DailyCupDays.h"
#include "progress/GameData.h"

namespace quillmere {

void GameData::DailyCupPlayed(std::int64_t day) {
    const auto last = DailyCupDays::DayOfDate(dailyCupLastDate);
    if (last && *last == day) return;
    // An attempt of an older cup (posted late) never moves the streak back.
    if (last && *last > day) return;
    // With last day 10 and streak 3, day 11 gives 4 and day 12 gives 1. The clamp keeps the sum
    // within MAX_TOTAL.
    dailyCupStreak = last && *last == day - 1 ? std::clamp(dailyCupStreak, 0, MAX_TOTAL - 1) + 1 : 1;
    dailyCupLastDate = DailyCupDays::DateOf(day);
}

int GameData::DailyCupStreak(std::int64_t today) const {
    const auto last = DailyCupDays::DayOfDate(dailyCupLastDate);
    if (!last || *last < today - 1 || *last > today) return 0;
    return std::max(dailyCupStreak, 0);
}

bool GameData::PlayedDailyCupOn(std::int64_t day) const {
    const auto last = DailyCupDays::DayOfDate(dailyCupLastDate);
    return last && *last == day;
}

}  // namespace quillmere
