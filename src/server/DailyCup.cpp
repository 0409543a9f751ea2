/*
 * Keeps one board per UTC day in the daily_cups table and turns it into a running tournament for
 * that day. Prepare fills the days ahead, Roll opens today's row and closes past ones, and Today
 * reads what Roll has opened. They share no state in memory: the published column and the
 * tournament's own is_running carry progress between rounds, so a round can be repeated. Prepare
 * has to have kept a day's board before Roll can open it.
 */
#include "server/DailyCup.h"

#include "platform/core/Log.h"
#include "server/ReplayJudge.h"

namespace quillmere::server {

namespace {

// Percentages are kept as thousandths, so the columns stay integers.
std::int64_t Milli(double value) { return static_cast<std::int64_t>(value * 1000.0 + 0.5); }

}  // namespace

// Rounds down on both sides of 1970, where plain division would round towards zero: -1 ms gives
// -((1 + DAY_MS - 1) / DAY_MS) = -1, not day 0.
std::int64_t DailyCup::DayOf(std::int64_t ms) { return ms >= 0 ? ms / DAY_MS : -((-ms + DAY_MS - 1) / DAY_MS); }

Stored<DailyCupRecord> DailyCup::Find(std::int64_t day) {
    Stored<DailyCupRecord> out;
    SqlResult r;
    const bool used = db_.Use([&](SqlConnection& c) {
        r = c.Exec(
            "SELECT day, tournament_id, name, board, pass_milli, steps_milli, published FROM daily_cups WHERE day = ?",
            {day});
    });
    // Kept apart from the NotFound below, because Prepare makes a board only on NotFound and gives
    // up on a storage failure.
    if (!used || !r) {
        Log::Error("storage: daily cup: " + r.error);
        out.message = "storage failure";
        return out;
    }
    if (r.rows.empty()) {
        out.status = StoreStatus::NotFound;
        out.message = "no board for " + DailyCupDays::DateOf(day);
        return out;
    }
    const SqlRow& row = r.rows[0];
    // Undoes the thousandths of the columns: 12.3456 was stored as 12346 and comes back as 12.346.
    out.value = {row.Int(0),
                 row.Text(1),
                 row.Text(2),
                 {row.Text(3), static_cast<double>(row.Int(4)) / 1000.0, static_cast<double>(row.Int(5)) / 1000.0},
                 row.Int(6) != 0};
    out.status = StoreStatus::Ok;
    return out;
}

Stored<int> DailyCup::Prepare(std::int64_t nowMs, int days) {
    Stored<int> out;
    out.value = 0;
    const std::int64_t today = DayOf(nowMs);
    // Today counts as the first day, so `days` = 2 covers today and tomorrow. An early return
    // leaves the boards already inserted in place, and the next call skips them.
    for (std::int64_t day = today; day < today + days; ++day) {
        auto kept = Find(day);
        if (kept.ok()) continue;
        if (kept.status != StoreStatus::NotFound) {
            out.message = kept.message;
            return out;
        }
        if (!maker_) {
            out.status = StoreStatus::Invalid;
            out.message = "no recipe to make the board of " + DailyCupDays::DateOf(day);
            return out;
        }
        std::string why;
        // Runs outside db_.Use, so no connection is held while the board is made.
        auto made = maker_(day, &why);
        // The board is played as the tournament: it must read as one.
        if (made && !ReplayJudge::TournamentBoard(made->board, IdOf(day), TitleOf(day), &why)) made.reset();
        if (!made) {
            out.status = StoreStatus::Invalid;
            out.message = "no board for " + DailyCupDays::DateOf(day) + ": " + why;
            return out;
        }
        SqlResult r;
        // The first row for a day wins: DO NOTHING leaves it untouched and reports no change, so
        // only the process that inserted it counts it.
        const bool used = db_.Use([&](SqlConnection& c) {
            r = c.Exec(
                "INSERT INTO daily_cups (day, tournament_id, name, board, pass_milli, steps_milli, published, "
                "created_at) VALUES (?, ?, ?, ?, ?, ?, 0, ?) ON CONFLICT (day) DO NOTHING",
                {day, IdOf(day), TitleOf(day), made->board, Milli(made->passPercentage), Milli(made->averageSteps),
                 nowMs});
        });
        if (!used || !r) {
            Log::Error("storage: keep daily board: " + r.error);
            out.message = "storage failure";
            return out;
        }
        // Another process may have kept the same board first.
        if (r.changes > 0) ++out.value;
    }
    out.status = StoreStatus::Ok;
    return out;
}

Stored<bool> DailyCup::Roll(std::int64_t nowMs) {
    Stored<bool> out;
    const std::int64_t today = DayOf(nowMs);
    auto cup = Find(today);
    if (cup.ok() && !cup.value.published) {
        auto added = store_.AddTournament({cup.value.tournamentId, cup.value.name, cup.value.board.board, true, nowMs});
        // Conflict passes as success, so a tournament added earlier without its row being marked
        // published still gets marked now.
        if (!added.ok() && added.status != StoreStatus::Conflict) {
            out.message = added.message;
            return out;
        }
        db_.Use([&](SqlConnection& c) { c.Exec("UPDATE daily_cups SET published = 1 WHERE day = ?", {today}); });
        Log::Info("daily cup " + cup.value.tournamentId + " opened");
    } else if (!cup.ok() && cup.status != StoreStatus::NotFound) {
        out.message = cup.message;
        return out;
    }
    // Every published cup whose results grace has passed and whose
    // tournament still runs.
    SqlResult r;
    // Looks back over all earlier days, so cups that ended while nothing ran are closed too;
    // is_running drops those already closed.
    db_.Use([&](SqlConnection& c) {
        r = c.Exec(
            "SELECT d.tournament_id, d.day FROM daily_cups d JOIN tournaments t ON t.id = d.tournament_id "
            "WHERE d.published = 1 AND t.is_running = 1 AND d.day < ?",
            {today});
    });
    if (!r) {
        Log::Error("storage: daily cups: " + r.error);
        out.message = "storage failure";
        return out;
    }
    for (const SqlRow& row : r.rows) {
        // Yesterday's cup stays open through the grace: day 0 ends at 86400000 ms and closes from
        // 87300000 ms on.
        if (nowMs < EndOf(row.Int(1)) + RESULTS_GRACE_MS) continue;
        store_.CloseTournament(row.Text(0));
        Log::Info("daily cup " + row.Text(0) + " closed");
    }
    out.status = StoreStatus::Ok;
    out.value = true;
    return out;
}

Stored<DailyCupRecord> DailyCup::Today(std::int64_t nowMs) {
    auto cup = Find(DayOf(nowMs));
    // A board kept ahead must not show before Roll opens it. Only status and message change; the
    // value still holds the record, so callers must check the status first.
    if (cup.ok() && !cup.value.published) {
        cup.status = StoreStatus::NotFound;
        cup.message = "today's cup is not open yet";
    }
    return cup;
}

}  // namespace quillmere::server
