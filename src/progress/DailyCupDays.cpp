/*
 * Converts between points in time, day numbers, date texts and daily cup tournament ids, all in
 * UTC. DayOf and DateOf lead from a time to a date; DayOfTournament strips the prefix and leaves
 * the strict parsing to DayOfDate. For example, "2027-01-04" is day 20822.
 */
#include "progress/DailyCupDays.h"

#include <charconv>
#include <cstdio>

namespace quillmere {

std::int64_t DailyCupDays::DayOf(TimePoint at) {
    // Floor rather than truncation: a second before 1970 belongs to day -1, not day 0.
    return std::chrono::floor<std::chrono::days>(at).time_since_epoch().count();
}

std::string DailyCupDays::DateOf(std::int64_t day) {
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::optional<std::int64_t> DailyCupDays::DayOfDate(std::string_view date) {
    // Checking the length first keeps every index below within the text.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    const auto number = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        const char* first = date.data() + at;
        for (std::size_t i = 0; i < length; ++i) {
            // from_chars alone would accept a minus sign and stop quietly at a stray character,
            // reading "1x" as 1.
            if (first[i] < '0' || first[i] > '9') return std::nullopt;
        }
        std::from_chars(first, first + length, value);
        return value;
    };
    const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (!y || !m || !d) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{*y}, std::chrono::month{static_cast<unsigned>(*m)},
                                          std::chrono::day{static_cast<unsigned>(*d)}};
    // Without this check 2027-02-30 would roll over to 2 March in the conversion.
    if (!ymd.ok()) return std::nullopt;
    return std::chrono::sys_days{ymd}.time_since_epoch().count();
}

std::optional<std::int64_t> DailyCupDays::DayOfTournament(std::string_view tournamentId) {
    if (!tournamentId.starts_with(DAILY_CUP_PREFIX)) return std::nullopt;
    return DayOfDate(tournamentId.substr(DAILY_CUP_PREFIX.size()));
}

}  // namespace quillmere
