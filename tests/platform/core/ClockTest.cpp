/*
 * Checks Timestamp, which turns instants into text with a zone offset and back, and Clock, which
 * supplies the instant and the offset. At builds the expected instants in ticks, 10,000,000 to the
 * second, which matches the seven digits in the text. Clock::Override replaces the clock while it
 * exists, so tests that depend on the present time are exact; the last test reads the system clock
 * instead.
 */
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace quillmere {
namespace {

using namespace std::chrono_literals;

// The fields are UTC and are added up as durations, so ticks = 5000000 adds half a second.
TimePoint At(int y, unsigned mo, unsigned d, int h, int mi, int s, std::int64_t ticks = 0) {
    const std::chrono::sys_days day{std::chrono::year{y} / mo / d};
    return TimePoint{day.time_since_epoch()} + std::chrono::hours{h} + std::chrono::minutes{mi} +
           std::chrono::seconds{s} + Ticks{ticks};
}

TEST(TimestampTest, FormatsLocalTimeWithSevenDigitsAndOffset) {
    // 02:00:05 UTC less 210 minutes falls on the day before, and 11:00 plus 840 minutes reaches
    // the leap day. The 1969 row is one tick before the epoch, a count of -1: division that rounds
    // toward zero would give second 0 and a negative fraction instead of 59.9999999.
    const struct {
        TimePoint at;
        std::chrono::minutes offset;
        const char* text;
    } cases[] = {
        {At(2026, 12, 23, 13, 30, 0, 1234567), 60min, "2026-12-23T14:30:00.1234567+01:00"},
        {At(2026, 12, 23, 2, 0, 5), -210min, "2026-12-22T22:30:05.0000000-03:30"},
        {At(2026, 1, 1, 0, 0, 0, 1), 0min, "2026-01-01T00:00:00.0000001+00:00"},
        {At(1969, 12, 31, 23, 59, 59, 9999999), 0min, "1969-12-31T23:59:59.9999999+00:00"},
        {At(2024, 2, 28, 11, 0, 0), 840min, "2024-02-29T01:00:00.0000000+14:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Timestamp::Format(c.at, c.offset), c.text);
        const auto back = Timestamp::Parse(c.text);
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(back->time_since_epoch().count(), c.at.time_since_epoch().count()) << c.text;
    }
}

TEST(TimestampTest, FormatUsesTheClockZoneAndParseKeepsTheInstant) {
    Clock::Override clock(At(2026, 6, 1, 10, 0, 0, 42), 120min);
    const std::string text = Timestamp::Now();
    EXPECT_EQ(text, "2026-06-01T12:00:00.0000042+02:00");
    clock.SetOffset(-300min);  // the player flies to another zone
    // The text carries its own +02:00, so the new offset must not shift the result: 12:00 at
    // +02:00 is still 10:00 UTC.
    EXPECT_EQ(Timestamp::Read(text), Clock::Now());
    EXPECT_EQ(Timestamp::Now(), "2026-06-01T05:00:00.0000042-05:00");
}

TEST(TimestampTest, ParseAcceptsOtherWritersForms) {
    // A fraction of another length is scaled to ticks: .5 becomes 5000000, and .123456789 is cut,
    // not rounded, to 1234567. The offset is subtracted, so 14:30 at -01:00 is 15:30 UTC.
    const struct {
        const char* text;
        TimePoint at;
    } cases[] = {
        {"2026-12-23T14:30:00Z", At(2026, 12, 23, 14, 30, 0)},
        {"2026-12-23T14:30:00.5+00:00", At(2026, 12, 23, 14, 30, 0, 5000000)},
        {"2026-12-23T14:30:00.123456789-01:00", At(2026, 12, 23, 15, 30, 0, 1234567)},
    };
    for (const auto& c : cases) {
        const auto at = Timestamp::Parse(c.text);
        ASSERT_TRUE(at.has_value()) << c.text;
        EXPECT_EQ(*at, c.at) << c.text;
    }
}

TEST(TimestampTest, ParseRejectsWhatIsNotATimestamp) {
    // The offset is required and needs its colon, a dot needs digits after it, T must separate
    // date and time, and nothing may follow. Month 13, February 30 and hour 24 are refused, not
    // carried over.
    for (const char* text : {"", "yesterday", "2026-12-23", "2026-12-23T14:30:00", "2026-13-01T00:00:00Z",
                             "2026-02-30T00:00:00Z", "2026-12-23T24:00:00Z", "2026-12-23T14:30:00.+01:00",
                             "2026-12-23T14:30:00+0100", "2026-12-23T14:30:00Z trailing", "2026-12-23 14:30:00Z"}) {
        EXPECT_FALSE(Timestamp::Parse(text).has_value()) << text;
    }
}

TEST(TimestampTest, ReadGivesNowForEmptyAndLogsBadText) {
    Clock::Override clock(At(2026, 12, 23, 7, 0, 0));
    EXPECT_EQ(Timestamp::Read(""), Clock::Now());
    // The capture starts after the empty text was read, so the log check concerns the bad text
    // alone.
    Log::Capture log;
    EXPECT_EQ(Timestamp::Read("not a time"), Clock::Now());
    EXPECT_TRUE(log.Contains("not a time"));
}

TEST(ClockTest, OverrideAdvancesAndNests) {
    Clock::Override outer(At(2026, 12, 23, 12, 0, 0));
    {
        // Destroying inner must bring outer's time back, so overrides have to end in the reverse
        // order of their creation.
        Clock::Override inner(At(2000, 1, 1, 0, 0, 0));
        EXPECT_EQ(Clock::Now(), At(2000, 1, 1, 0, 0, 0));
    }
    EXPECT_EQ(Clock::Now(), At(2026, 12, 23, 12, 0, 0));
    outer.Advance(std::chrono::duration_cast<Ticks>(30min));
    EXPECT_EQ(Clock::Now(), At(2026, 12, 23, 12, 30, 0));
}

TEST(ClockTest, LocalMidnightFollowsTheLocalCalendarDay) {
    // 23:30 local on the 22nd at UTC-5 is 04:30 UTC on the 23rd.
    Clock::Override clock(At(2026, 12, 23, 4, 30, 0), -300min);
    // Midnight of the 22nd at UTC-5 is 05:00 UTC.
    EXPECT_EQ(Clock::LocalMidnight(Clock::Now()), At(2026, 12, 22, 5, 0, 0));
    clock.SetOffset(60min);
    // At UTC+1 the same instant is 05:30 on the 23rd, and that day began at 23:00 UTC on the 22nd.
    EXPECT_EQ(Clock::LocalMidnight(Clock::Now()), At(2026, 12, 22, 23, 0, 0));
}

TEST(ClockTest, SystemClockIsCloseToTheStandardClock) {
    const auto ours = Clock::Now();
    const auto theirs = std::chrono::system_clock::now();
    EXPECT_LT(std::chrono::abs(std::chrono::duration_cast<std::chrono::milliseconds>(theirs - ours)), 5000ms);
    // The offset of the system zone is whole minutes within a day.
    EXPECT_LT(std::chrono::abs(Clock::LocalOffset(ours)), std::chrono::minutes{24 * 60});
}

}  // namespace
}  // namespace quillmere
