/*
 * Checks the day numbers behind the daily cup and the streak built on them. Dates and tournament
 * ids convert to a count of UTC days, GameData records the last day played, and the streak is
 * worked out against whichever day the caller passes as today.
 */
#include <gtest/gtest.h>

#include "progress/DailyCupDays.h"
#include "progress/GameData.h"

namespace quillmere {
namespace {

// Days since 1970-01-01, the form that DayOfDate, DayOfTournament and Today return.
constexpr std::int64_t JAN_4 = 20822;  // 2027-01-04

TEST(DailyCupDaysTest, DatesAndDailyCupIdsReadBackAsTheirDay) {
    EXPECT_EQ(DailyCupDays::DateOf(JAN_4), "2027-01-04");
    EXPECT_EQ(DailyCupDays::DayOfDate("2027-01-04"), JAN_4);
    EXPECT_EQ(DailyCupDays::DayOfTournament("daily-2027-01-04"), JAN_4);
    EXPECT_EQ(DailyCupDays::DayOfTournament("daily-2028-02-29"), DailyCupDays::DayOfDate("2028-02-29"));
    // An id must match exactly: prefix in lower case, two-digit month and day, a real date and
    // nothing after it.
    for (const char* other : {"winter-cup", "daily-2027-02-30", "daily-2027-1-04", "daily-2027-01-04x", "daily-",
                              "Daily-2027-01-04", "daily-+027-01-04"}) {
        EXPECT_FALSE(DailyCupDays::DayOfTournament(other)) << other;
    }
    // A UTC day, whatever the player's zone.
    const TimePoint lateOnJan4 = TimePoint{std::chrono::days{JAN_4 + 1}} - Ticks{1};
    // One tick before midnight UTC on 4 January is already 5 January at UTC+10, yet the day stays
    // the 4th.
    Clock::Override clock(lateOnJan4, std::chrono::minutes{+600});
    EXPECT_EQ(DailyCupDays::Today(), JAN_4);
}

TEST(DailyCupDaysTest, TheStreakCountsDaysInARowAndIsKeptInTheSavedGame) {
    const struct {
        std::int64_t played;  // -1: only looked at
        std::int64_t today;
        int streak;
        bool playedToday;
    } steps[] = {
        {JAN_4, JAN_4, 1, true},         {JAN_4, JAN_4, 1, true},  // again the same day
        {JAN_4 + 1, JAN_4 + 1, 2, true}, {-1, JAN_4 + 2, 2, false},  // not yet played today: still running
        {-1, JAN_4 + 3, 0, false},       {JAN_4 + 3, JAN_4 + 3, 1, true},  // a day missed: from 1 again
        {JAN_4 + 2, JAN_4 + 3, 1, true},  // an older cup posted late moves nothing
        {JAN_4 + 4, JAN_4 + 4, 2, true},
    };
    GameData data;
    for (const auto& step : steps) {
        // The steps share one record, so their order matters. Looking at a later day reports 0
        // without a new play, and the next play starts again from 1.
        if (step.played >= 0) data.DailyCupPlayed(step.played);
        EXPECT_EQ(data.DailyCupStreak(step.today), step.streak) << step.played << " " << step.today;
        EXPECT_EQ(data.PlayedDailyCupOn(step.today), step.playedToday) << step.today;
    }
    const GameData back = GameData::FromJson(std::string_view(data.ToJson()));
    EXPECT_EQ(back.DailyCupStreak(JAN_4 + 4), 2);
    EXPECT_EQ(back.dailyCupLastDate, "2027-01-08");
}

}  // namespace
}  // namespace quillmere
