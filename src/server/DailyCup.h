#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "progress/DailyCupDays.h"
#include "server/SqlDatabase.h"
#include "server/Store.h"

namespace quillmere::server {

// A day's board as the level generator made it, with the hint bot's
// figures on it (the bot won it before it was kept).
struct DailyBoard {
    std::string board;  // one level record as JSON text
    double passPercentage = 0;
    double averageSteps = 0;  // the bot's swipes per play
};

// Makes the board of day `day` (days since 1970-01-01 UTC): the same board
// for the same day in every process. Nullopt and why when none was found.
using DailyBoardMaker = std::function<std::optional<DailyBoard>(std::int64_t day, std::string* why)>;

struct DailyCupRecord {
    std::int64_t day = 0;
    std::string tournamentId;
    std::string name;
    DailyBoard board;
    bool published = false;  // its tournament is open (or was)
};

// One tournament a day (UTC). Boards are made ahead and kept beside the
// tournaments; a day's tournament is published when the day starts and
// closed RESULTS_GRACE_MS after it ends, so that an attempt finished just
// before midnight is still ranked. Safe to run from several processes.
class DailyCup final {
public:
    static constexpr std::int64_t DAY_MS = 24LL * 3600 * 1000;
    static constexpr std::int64_t RESULTS_GRACE_MS = 15LL * 60 * 1000;

    static std::int64_t DayOf(std::int64_t ms);
    static std::string IdOf(std::int64_t day) {
        return std::string(DailyCupDays::DAILY_CUP_PREFIX) + DailyCupDays::DateOf(day);
    }
    static std::string TitleOf(std::int64_t day) { return "Daily cup " + DailyCupDays::DateOf(day); }
    static std::int64_t EndOf(std::int64_t day) { return (day + 1) * DAY_MS; }

    // Without a maker, only the boards made before are published.
    DailyCup(Store& store, SqlDatabase& db, DailyBoardMaker maker = {})
        : store_(store), db_(db), maker_(std::move(maker)) {}

    // Makes and keeps the boards of the `days` days from the day of `nowMs`
    // on that have none yet; the number made. Invalid (with why) when a
    // board could not be made.
    Stored<int> Prepare(std::int64_t nowMs, int days);
    // Publishes today's cup when its board is kept and closes the cups
    // whose day ended RESULTS_GRACE_MS ago.
    Stored<bool> Roll(std::int64_t nowMs);
    Stored<DailyCupRecord> Find(std::int64_t day);
    // The cup of the day of `nowMs`, once published.
    Stored<DailyCupRecord> Today(std::int64_t nowMs);

private:
    Store& store_;
    SqlDatabase& db_;
    DailyBoardMaker maker_;
};

}  // namespace quillmere::server
