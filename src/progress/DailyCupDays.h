#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Clock.h"

namespace quillmere {

// The daily cup's days: UTC calendar days, numbered from 1970-01-01, the
// same for every player wherever they are. A daily cup's tournament id is
// DAILY_CUP_PREFIX followed by its date ("daily-2027-01-04").
struct DailyCupDays {
    static constexpr std::string_view DAILY_CUP_PREFIX = "daily-";

    static std::int64_t DayOf(TimePoint at);
    static std::int64_t Today() { return DayOf(Clock::Now()); }
    // "2027-01-04".
    static std::string DateOf(std::int64_t day);
    // The day of a date text; nullopt for anything but a real date.
    static std::optional<std::int64_t> DayOfDate(std::string_view date);
    // The day of a daily cup's tournament id; nullopt for another tournament.
    static std::optional<std::int64_t> DayOfTournament(std::string_view tournamentId);
};

}  // namespace quillmere
