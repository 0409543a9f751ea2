/*
 * Holds the ordered list of schema steps and applies the ones a database still lacks. Migrate
 * first makes sure the schema_migrations table exists, then walks the whole list, giving each step
 * its own transaction that takes the migration lock, reads the highest recorded version, and
 * either skips the step or runs its statements and records its number. That table is the only
 * state carried between steps and between processes. LatestVersion is what the program knows,
 * CurrentVersion what the database has recorded.
 */
#include "server/Migrations.h"

#include <chrono>

namespace quillmere::server {

// The list is built on the first call and then shared by reference. Versions must rise from front
// to back: Migrate compares each one with the highest recorded version, so a step numbered below
// that is skipped without a word, and LatestVersion reads only the last entry. A step that fills
// postgresStatements must repeat its whole schema there, since the two lists are alternatives and
// are never combined; step 6 does so for the sake of one UNLOGGED table.
const std::vector<Migrations::Step>& Migrations::Steps() {
    // Portable SQL only (SQLite 3.35 and PostgreSQL 12 both take it): TEXT and
    // BIGINT columns, times in ms since 1970, flags as 0 / 1.
    static const std::vector<Step> steps = {
        {1,
         {
             "CREATE TABLE users (uid TEXT PRIMARY KEY, provider TEXT NOT NULL, subject TEXT, "
             "created_at BIGINT NOT NULL)",
             // Anonymous accounts have no subject; NULLs never collide here.
             "CREATE UNIQUE INDEX users_provider_subject ON users (provider, subject)",
             "CREATE TABLE refresh_tokens (token_hash TEXT PRIMARY KEY, uid TEXT NOT NULL, "
             "created_at BIGINT NOT NULL, expires_at BIGINT NOT NULL, revoked_at BIGINT)",
             "CREATE INDEX refresh_tokens_uid ON refresh_tokens (uid)",
             "CREATE TABLE documents (uid TEXT PRIMARY KEY, fields TEXT NOT NULL, level BIGINT NOT NULL, "
             "name TEXT NOT NULL, updated_at BIGINT NOT NULL)",
             "CREATE INDEX documents_level ON documents (level DESC, updated_at, uid)",
             "CREATE TABLE grants (id TEXT PRIMARY KEY, uid TEXT NOT NULL, grant_key TEXT NOT NULL, "
             "value TEXT NOT NULL, created_at BIGINT NOT NULL, redeemed_at BIGINT)",
             "CREATE INDEX grants_open ON grants (uid, grant_key, redeemed_at)",
         }},
        {2,
         {
             "CREATE TABLE tournaments (id TEXT PRIMARY KEY, name TEXT NOT NULL, board TEXT NOT NULL, "
             "is_running BIGINT NOT NULL, created_at BIGINT NOT NULL)",
             "CREATE TABLE attempts (id TEXT PRIMARY KEY, tournament_id TEXT NOT NULL, uid TEXT NOT NULL, "
             "name TEXT NOT NULL, avatar BIGINT NOT NULL, player_level BIGINT NOT NULL, attempt BIGINT NOT NULL, "
             "score BIGINT NOT NULL, playback TEXT NOT NULL, accepted BIGINT NOT NULL, verdict TEXT NOT NULL, "
             "created_at BIGINT NOT NULL)",
             "CREATE INDEX attempts_tournament ON attempts (tournament_id, created_at)",
             "CREATE TABLE tournament_best (tournament_id TEXT NOT NULL, uid TEXT NOT NULL, name TEXT NOT NULL, "
             "player_level BIGINT NOT NULL, score BIGINT NOT NULL, playback TEXT NOT NULL, "
             "attempt_id TEXT NOT NULL, updated_at BIGINT NOT NULL, PRIMARY KEY (tournament_id, uid))",
             "CREATE INDEX tournament_best_rank ON tournament_best (tournament_id, score DESC, updated_at)",
         }},
        {3,
         {
             "CREATE TABLE analytics_counters (counter_key TEXT PRIMARY KEY, total BIGINT NOT NULL)",
             "CREATE TABLE analytics_batches (uid TEXT NOT NULL, batch_id TEXT NOT NULL, "
             "created_at BIGINT NOT NULL, PRIMARY KEY (uid, batch_id))",
             "CREATE TABLE analytics_events (id TEXT PRIMARY KEY, uid TEXT NOT NULL, name TEXT NOT NULL, "
             "parameter TEXT NOT NULL, value TEXT NOT NULL, created_at BIGINT NOT NULL)",
             "CREATE INDEX analytics_events_name ON analytics_events (name, parameter)",
         }},
        {4,
         {
             // The SHA-256 of each attempt's recording: a rejected attempt
             // keeps only the start of its recording, and a recording
             // belongs to the first player who posted it.
             "ALTER TABLE attempts ADD COLUMN recording_hash TEXT NOT NULL DEFAULT ''",
             "CREATE TABLE tournament_recordings (tournament_id TEXT NOT NULL, recording_hash TEXT NOT NULL, "
             "uid TEXT NOT NULL, PRIMARY KEY (tournament_id, recording_hash))",
         }},
        {5,
         {
             // The test store's orders; coins and price are kept as sold.
             "CREATE TABLE orders (id TEXT PRIMARY KEY, uid TEXT NOT NULL, product_id TEXT NOT NULL, "
             "coins BIGINT NOT NULL, price BIGINT NOT NULL, state TEXT NOT NULL, created_at BIGINT NOT NULL, "
             "updated_at BIGINT NOT NULL)",
             "CREATE INDEX orders_user ON orders (uid, state, created_at)",
         }},
        {6,
         {
             // The limits every process shares (used on PostgreSQL): one
             // row per key (a user, an address) whose bucket is not full, its "theoretical arrival
             // time" in microseconds (see Store::TakeFromLimit). A row
             // whose time has passed is a full bucket and is swept away.
             "CREATE TABLE rate_limits (bucket_key TEXT PRIMARY KEY, tat BIGINT NOT NULL, allowed BIGINT NOT NULL)",
             // Named events older than the retention, counted by day.
             "CREATE TABLE analytics_event_days (day BIGINT NOT NULL, name TEXT NOT NULL, parameter TEXT NOT NULL, "
             "value TEXT NOT NULL, events BIGINT NOT NULL, PRIMARY KEY (day, name, parameter, value))",
             "CREATE INDEX analytics_events_created ON analytics_events (created_at)",
             "CREATE INDEX analytics_batches_created ON analytics_batches (created_at)",
         },
         {
             // Unlogged: a limit's state need not survive a crash, and a
             // write to it then waits for no WAL flush.
             "CREATE UNLOGGED TABLE rate_limits (bucket_key TEXT PRIMARY KEY, tat BIGINT NOT NULL, "
             "allowed BIGINT NOT NULL)",
             "CREATE TABLE analytics_event_days (day BIGINT NOT NULL, name TEXT NOT NULL, parameter TEXT NOT NULL, "
             "value TEXT NOT NULL, events BIGINT NOT NULL, PRIMARY KEY (day, name, parameter, value))",
             "CREATE INDEX analytics_events_created ON analytics_events (created_at)",
             "CREATE INDEX analytics_batches_created ON analytics_batches (created_at)",
         }},
        {7,
         {
             // The daily cups' boards, made ahead by the level generator
             // with the hint bot's pass rate and swipes (in thousandths);
             // published: its tournament was opened.
             "CREATE TABLE daily_cups (day BIGINT PRIMARY KEY, tournament_id TEXT NOT NULL, name TEXT NOT NULL, "
             "board TEXT NOT NULL, pass_milli BIGINT NOT NULL, steps_milli BIGINT NOT NULL, published BIGINT NOT NULL, "
             "created_at BIGINT NOT NULL)",
         }},
    };
    return steps;
}

// Relies on the list not being empty and on its last step having the highest number.
int Migrations::LatestVersion() { return Steps().back().version; }

int Migrations::CurrentVersion(SqlDatabase& db) {
    // Stays -1 unless the query succeeds and gives a row, so a failure cannot be mistaken for a
    // real version.
    int version = -1;
    db.Use([&](SqlConnection& c) {
        // An aggregate without GROUP BY gives one row even for an empty table; MAX is then NULL.
        auto r = c.Exec("SELECT MAX(version) FROM schema_migrations");
        if (r && !r.rows.empty()) version = static_cast<int>(r.rows[0].Int(0));
    });
    return version;
}

// Stops at the first step that fails. Steps before it keep their own transactions and recorded
// numbers, so a later call takes up the work at the failed step. The reason is collected in a
// local string and copied out only on failure, so a caller may pass a null error.
bool Migrations::Migrate(SqlDatabase& db, std::string* error) {
    std::string failure;
    const bool created = db.Transaction(
        [&](SqlConnection& c) {
            // The lock comes before the CREATE because IF NOT EXISTS alone is not enough on
            // PostgreSQL: two sessions creating the same table at once can both find it absent,
            // and one then fails on a duplicate catalog entry.
            if (auto lock = c.LockForMigrations(); !lock) {
                failure = lock.error;
                return false;
            }
            auto r = c.Exec(
                "CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, "
                "applied_at BIGINT NOT NULL)");
            if (!r) failure = r.error;
            // The cast keeps the lambda's return type bool, matching the plain false returned
            // above.
            return static_cast<bool>(r);
        },
        &failure);
    if (!created) {
        if (error) *error = "cannot create the migration table: " + failure;
        return false;
    }
    // Every step is visited on each start, also on a database that is up to date; the version
    // check inside the transaction decides whether there is work to do.
    for (const Step& step : Steps()) {
        const bool ok = db.Transaction(
            [&](SqlConnection& c) {
                // Taken anew for each step, since on PostgreSQL the lock ends with its
                // transaction. Another process may therefore apply steps between two rounds of
                // this loop.
                if (auto r = c.LockForMigrations(); !r) {
                    failure = r.error;
                    return false;
                }
                // Must be read after the lock is held. Read earlier, the version could be out of
                // date by the time the lock is granted, and two processes would both run the same
                // step.
                auto applied = c.Exec("SELECT MAX(version) FROM schema_migrations");
                if (!applied) {
                    failure = applied.error;
                    return false;
                }
                const auto current = applied.rows.empty() ? 0 : applied.rows[0].Int(0);
                // Checked before anything is skipped or run: a database at version 9 would
                // otherwise pass every step up to 7 as already applied, and this program would go
                // on to use a schema it does not know.
                if (current > LatestVersion()) {
                    failure = "the database has schema version " + std::to_string(current) +
                              ", newer than this program's " + std::to_string(LatestVersion());
                    return false;
                }
                // Already applied, here or by another process, which counts as success. With
                // version 5 recorded, steps 1 to 5 return here, step 6 runs and records 6, and
                // step 7 then reads 6 and runs.
                if (current >= step.version) return true;
                // Falls back to the common statements when a step has no PostgreSQL list of its
                // own. On PostgreSQL, step 6 uses its own list and the other steps use the shared
                // one.
                const bool postgres = db.kind() == SqlDatabase::Kind::Postgres && !step.postgresStatements.empty();
                for (const std::string& statement : postgres ? step.postgresStatements : step.statements) {
                    // Statements run in list order, so a table must come before its indexes. The
                    // first error ends the step, and its number goes into the reason.
                    if (auto r = c.Exec(statement); !r) {
                        failure = "schema step " + std::to_string(step.version) + ": " + r.error;
                        return false;
                    }
                }
                const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
                // Recorded in the same transaction as the statements, so the schema change and its
                // number are committed together. The primary key on version also refuses a second
                // row for the same step.
                auto r = c.Exec("INSERT INTO schema_migrations (version, applied_at) VALUES (?, ?)",
                                {std::int64_t{step.version}, std::int64_t{now}});
                if (!r) failure = r.error;
                return static_cast<bool>(r);
            },
            &failure);
        if (!ok) {
            if (error) *error = failure;
            return false;
        }
    }
    return true;
}

}  // namespace quillmere::server
