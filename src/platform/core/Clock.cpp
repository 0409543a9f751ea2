/*
 * Supplies the current instant and the local offset, and turns instants into stored text and back.
 * While an Override exists it answers for both the system clock and the time zone, so local
 * midnight, formatting and the fallback in Timestamp::Read follow it too. Instants are held in
 * UTC: formatting adds the offset to get the local reading, and parsing takes it off again.
 */
#include "platform/core/Clock.h"

#include <cstdio>
#include <ctime>

#include "platform/core/Log.h"

namespace quillmere {

using std::chrono::days;
using std::chrono::minutes;
using std::chrono::seconds;

// Returned by reference so that Override can relink it; null means the system clock is in charge.
Clock::Override*& Clock::Current() {
    static Override* current = nullptr;
    return current;
}

// previous_ is initialised before the body replaces Current(), so it holds the override in force
// until now and overrides stack up.
Clock::Override::Override(TimePoint now, minutes offset) : now_(now), offset_(offset), previous_(Current()) {
    Current() = this;
}

// Overrides must end in reverse order of creation. If an outer one ended first, the inner one
// would later restore a pointer to a destroyed object.
Clock::Override::~Override() { Current() = previous_; }

TimePoint Clock::Now() {
    if (const Override* o = Current()) return o->now_;
    return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}

minutes Clock::LocalOffset(TimePoint at) {
    if (const Override* o = Current()) return o->offset_;
    // floor rounds towards the past, so half a second before the epoch is second -1, where a plain
    // cast would give 0.
    const std::time_t t = static_cast<std::time_t>(std::chrono::floor<seconds>(at).time_since_epoch().count());
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return minutes{0};
    // tm_gmtoff counts seconds east of UTC; any part below a whole minute is cut off.
    return std::chrono::duration_cast<minutes>(seconds{local.tm_gmtoff});
}

TimePoint Clock::LocalMidnight(TimePoint at) {
    const minutes offset = LocalOffset(at);
    // Shifting by the offset first puts the day boundary at local midnight: 23:30 UTC at +60
    // minutes is 00:30, which belongs to the next day.
    const auto localDay = std::chrono::floor<days>(at + offset);
    // The offset at midnight may differ from the one now (a daylight-saving
    // change during the day); ask again at the candidate instant.
    const TimePoint guess = localDay - offset;
    // If clocks went from +60 to +120 minutes at 01:00 UTC, noon gives a guess of 22:00 UTC. The
    // offset there is still +60, so midnight is correctly 23:00 UTC.
    return localDay - LocalOffset(guess);
}

std::string Timestamp::Format(TimePoint at) { return Format(at, Clock::LocalOffset(at)); }

std::string Timestamp::Format(TimePoint at, minutes offset) {
    const TimePoint local = at + offset;
    const auto day = std::chrono::floor<days>(local);
    const std::chrono::year_month_day ymd{std::chrono::sys_days{day.time_since_epoch()}};
    // Because the day was floored, this lies from 0 up to just under 24 hours even for instants
    // before 1970, and the pieces below are never negative.
    const Ticks inDay = local - day;
    const auto h = std::chrono::floor<std::chrono::hours>(inDay);
    const auto m = std::chrono::floor<minutes>(inDay - h);
    const auto s = std::chrono::floor<seconds>(inDay - h - m);
    const Ticks fraction = inDay - h - m - s;
    const int off = static_cast<int>(offset.count());
    // The sign is printed on its own, so hours and minutes come from the absolute value: -90 gives
    // "-01:30".
    const int absOff = off < 0 ? -off : off;
    char text[128];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%07d%c%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(h.count()),
                  static_cast<int>(m.count()), static_cast<int>(s.count()), static_cast<int>(fraction.count()),
                  off < 0 ? '-' : '+', absOff / 60 % 100, absOff % 60);
    return text;
}

namespace {

// Reads exactly `count` decimal digits at `pos`.
bool Digits(std::string_view text, std::size_t& pos, int count, int& value) {
    if (pos + static_cast<std::size_t>(count) > text.size()) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos++];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<TimePoint> Timestamp::Parse(std::string_view text) {
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, pos, 4, year) || !Expect(text, pos, '-') || !Digits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !Digits(text, pos, 2, day) || !Expect(text, pos, 'T') ||
        !Digits(text, pos, 2, hour) || !Expect(text, pos, ':') || !Digits(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !Digits(text, pos, 2, second))
        return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    // ok() refuses dates the calendar lacks, such as 30 February. A leap second written as 60 is
    // refused as well.
    if (!ymd.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;

    std::int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (digits < 7) fraction = fraction * 10 + (text[pos] - '0');  // finer digits are dropped
            ++digits;
            ++pos;
        }
        if (digits == 0) return std::nullopt;
        // Scales short fractions up to ticks: ".5" is read as 5 and multiplied by ten six times,
        // giving 5000000 ticks, half a second.
        for (int i = digits; i < 7; ++i) fraction *= 10;
    }

    minutes offset{0};
    if (pos < text.size() && text[pos] == 'Z') {
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const bool negative = text[pos] == '-';
        ++pos;
        int oh = 0, om = 0;
        if (!Digits(text, pos, 2, oh) || !Expect(text, pos, ':') || !Digits(text, pos, 2, om) || oh > 23 || om > 59)
            return std::nullopt;
        offset = minutes{oh * 60 + om};
        if (negative) offset = -offset;
    } else {
        return std::nullopt;
    }
    // Text left over after the zone makes the whole timestamp unreadable.
    if (pos != text.size()) return std::nullopt;

    const TimePoint local = TimePoint{std::chrono::sys_days{ymd}.time_since_epoch()} + std::chrono::hours{hour} +
                            minutes{minute} + seconds{second} + Ticks{fraction};
    // The offset is what local time is ahead of UTC, so 14:30 at +01:00 becomes 13:30 UTC.
    return local - offset;
}

TimePoint Timestamp::Read(std::string_view text) {
    if (text.empty()) return Clock::Now();
    if (auto at = Parse(text)) return *at;
    Log::Error("Timestamp \"" + std::string(text) + "\" cannot be read; using the current time");
    return Clock::Now();
}

}  // namespace quillmere
