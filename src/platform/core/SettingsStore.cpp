/*
 * Keeps text values by key in a SQLite database, where a save adds a numbered generation and trims
 * the oldest, and a second table holds copies set aside with a reason. Reads pass through
 * EnsureOpen and writes through EnsureWritable, which call Open again when the handle is missing
 * or, for writes, read-only. Open creates the tables, moves a damaged file out of the way and
 * otherwise falls back to OpenReadOnly. These methods share db_ and readOnly_, which must change
 * together: readOnly_ describes the handle now in db_.
 */
#include "platform/core/SettingsStore.h"

#include <cstdlib>
#include <system_error>

#include <sqlite3.h>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace quillmere {
namespace {

// A prepared statement that finalizes itself.
class Statement final {
public:
    // A failed prepare leaves stmt_ null. Bind then does nothing and Next returns the connection's
    // error code, so callers can chain the calls and check only the result of Next.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    Statement& Bind(int i, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary may be bound.
        // Parameters count from 1, the columns of Text and Int from 0.
        if (stmt_ != nullptr) sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, std::int64_t value) {
        if (stmt_ != nullptr) sqlite3_bind_int64(stmt_, i, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Next() { return stmt_ == nullptr ? sqlite3_errcode(db_) : sqlite3_step(stmt_); }
    std::string Text(int column) const {
        // The text is fetched before its size, because fetching may convert the column and change
        // its byte count. Both need a current row, that is, a Next that returned SQLITE_ROW.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        const int n = sqlite3_column_bytes(stmt_, column);
        return p == nullptr ? std::string() : std::string(p, static_cast<std::size_t>(n));
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    // Borrowed from the store, which closes it; used here only to look up the error code.
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

// A failed Open is not reported here; db_ stays null and the next call that needs the store tries
// again.
SettingsStore::SettingsStore(std::filesystem::path folder) : folder_(std::move(folder)) { Open(); }

SettingsStore::~SettingsStore() { Close(); }

void SettingsStore::Close() {
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
    readOnly_ = false;
}

// Needs an open db_. SQLite allocates the message, so it is freed here once logged.
bool SettingsStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    Log::Error("Settings store " + DatabasePath().string() + ": " + (message != nullptr ? message : "error"));
    sqlite3_free(message);
    return false;
}

// Makes at most two attempts: the first may find a damaged file and move it away, the second then
// creates a fresh one under the same name. True can also mean a read-only store, so writers must
// check readOnly_ as well.
bool SettingsStore::Open() {
    Close();
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const auto path = DatabasePath();
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            Log::Error("Settings store " + path.string() +
                       " cannot be opened: " + (db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory"));
            // SQLite can hand back a handle even when opening fails. It holds the error text
            // logged above and still has to be closed.
            sqlite3_close_v2(db_);
            db_ = nullptr;
            return OpenReadOnly();
        }
        // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(db_, 5000);
        // synchronous=FULL: a write has reached the disk when SetString returns,
        // so a power loss right after a save keeps that save.
        const bool ready = Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") &&
                           Exec(
                               "CREATE TABLE IF NOT EXISTS settings(key TEXT NOT NULL, generation INTEGER NOT NULL, "
                               "value TEXT NOT NULL, writtenAt TEXT NOT NULL, PRIMARY KEY(key, generation))") &&
                           Exec(
                               "CREATE TABLE IF NOT EXISTS kept(id INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT NOT "
                               "NULL, value TEXT NOT NULL, reason TEXT NOT NULL, keptAt TEXT NOT NULL)");
        if (ready) {
            unreadable_ = false;
            return true;
        }
        // Read before the close, which gives up the handle. The low byte is the primary code, so
        // an extended one such as SQLITE_CORRUPT_VTAB (267) counts as SQLITE_CORRUPT (11).
        const int code = sqlite3_errcode(db_) & 0xff;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        if (attempt > 0) return false;
        // Other errors, such as a lock or missing write permission, do not show that the file is
        // damaged, so it stays in place and is tried for reading.
        if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT) return OpenReadOnly();
        // The file is not a database any more. Set it aside (never delete what
        // the player had: support may still recover it) and start a new one.
        const auto stamp =
            std::to_string(std::chrono::floor<std::chrono::seconds>(Clock::Now()).time_since_epoch().count());
        auto aside = path;
        aside += ".damaged-" + stamp;
        for (int n = 2; std::filesystem::exists(aside, ec); ++n) {  // never replace an earlier one
            aside = path;
            aside += ".damaged-" + stamp + "-" + std::to_string(n);
        }
        std::filesystem::rename(path, aside, ec);
        // The side files belong to the old database: its WAL may hold commits not yet in the main
        // file, and must not lie beside the new one. Either may be absent, so a failed rename is
        // ignored.
        for (const char* suffix : {"-wal", "-shm"}) {
            auto extra = path;
            extra += suffix;
            auto extraAside = aside;
            extraAside += suffix;
            std::filesystem::rename(extra, extraAside, ec);
        }
        Log::Error("Settings store " + path.string() + " was damaged; set aside as " + aside.string());
        setAside_ = aside;
    }
    return false;
}

// Expects db_ to be null. A file that does not exist returns false without touching unreadable_;
// that flag is set only when the file is there and both modes fail.
bool SettingsStore::OpenReadOnly() {
    const auto path = DatabasePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    // The path as a URI, with the characters that mean something there escaped.
    std::string uri = "file:";
    // For example, '#' (0x23) becomes "%23". '%' is escaped too, or a folder name containing "%41"
    // would be decoded to "A".
    for (const char c : path.string()) {
        if (c == '?' || c == '#' || c == '%') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    // Plain read-only first: it sees commits still in the WAL file when the
    // WAL index can be read; immutable reads the main file alone.
    for (const char* mode : {"?mode=ro", "?mode=ro&immutable=1"}) {
        const std::string target = uri + mode;
        if (sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX,
                            nullptr) == SQLITE_OK) {
            // SQLite opens files lazily, so a successful open proves little; counting the rows
            // forces a real read of the table. The probe is finalized at the end of this block,
            // before the handle is closed below.
            Statement probe(db_, "SELECT COUNT(*) FROM settings");
            if (probe.ok() && probe.Next() == SQLITE_ROW) {
                readOnly_ = true;
                unreadable_ = false;
                Log::Error("Settings store " + path.string() + " can only be read; saves wait until it can be written");
                return true;
            }
        }
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    unreadable_ = true;
    Log::Error("Settings store " + path.string() + " exists but cannot be read");
    return false;
}

// A read-only handle is enough here. While the store is closed, each call tries to open it again.
bool SettingsStore::EnsureOpen() { return db_ != nullptr || Open(); }

// A read-only store is reopened on each write, so saving resumes once the file can be written.
// Open may succeed read-only again, hence the second check.
bool SettingsStore::EnsureWritable() {
    if (db_ != nullptr && !readOnly_) return true;
    return Open() && !readOnly_;
}

// Returns the newest generation. Both a missing key and a failed read give std::nullopt; only the
// failure is logged.
std::optional<std::string> SettingsStore::GetString(std::string_view key) {
    if (!EnsureOpen()) return std::nullopt;
    Statement s(db_, "SELECT value FROM settings WHERE key = ?1 ORDER BY generation DESC LIMIT 1");
    s.Bind(1, key);
    const int rc = s.Next();
    if (rc == SQLITE_ROW) return s.Text(0);
    if (rc != SQLITE_DONE)
        Log::Error("Settings store: reading " + std::string(key) + " failed: " + sqlite3_errmsg(db_));
    return std::nullopt;
}

// Generation numbers are small integers counted up by one per write. A number
// that is no integer (edited in by hand, or by another tool) or so large that
// the next one could not be counted would make every later write fail or be
// hidden behind it: such generations are renumbered in the order they were
// written (the table's rowid), with a log line, inside the caller's transaction.
bool SettingsStore::RepairGenerations(std::string_view key) {
    {
        Statement s(db_,
                    "SELECT COUNT(*) FROM settings WHERE key = ?1 AND (typeof(generation) != 'integer' OR "
                    "generation < 1 OR generation > ?2)");
        s.Bind(1, key).Bind(2, MAX_GENERATION);
        if (s.Next() != SQLITE_ROW) return false;
        // The usual case: the numbers are all usable and nothing is written.
        if (s.Int(0) == 0) return true;
    }
    std::vector<std::int64_t> rows;
    {
        // The row ids are collected before any update, so the query does not walk a table that is
        // changing under it.
        Statement s(db_, "SELECT rowid FROM settings WHERE key = ?1 ORDER BY rowid");
        s.Bind(1, key);
        while (s.Next() == SQLITE_ROW) rows.push_back(s.Int(0));
    }
    Log::Warning("Settings store: the generation numbers of " + std::string(key) +
                 " were out of order (not whole numbers, or too large); they are numbered again by age");
    // Two passes, so no new number meets an old one on the way.
    for (const std::int64_t sign : {-1, 1}) {
        // Counting restarts in each pass, so a row gets the same number with both signs. Rows
        // written in the order 3, 'x', 1 become -1, -2, -3 and then 1, 2, 3; numbered directly,
        // the first would clash with the third under the primary key.
        std::int64_t number = 0;
        for (const std::int64_t row : rows) {
            Statement s(db_, "UPDATE settings SET generation = ?1 WHERE rowid = ?2");
            s.Bind(1, sign * ++number).Bind(2, row);
            // Leaves the rows half renumbered, which is why the caller must roll back.
            if (s.Next() != SQLITE_DONE) return false;
        }
    }
    return true;
}

// Repair, reading the newest number, insert and trim share one transaction, so another program
// sees either the old generations or the finished save.
bool SettingsStore::SetString(std::string_view key, std::string_view value, int keepGenerations) {
    if (!EnsureWritable()) {
        Log::Error("Settings store: saving " + std::string(key) + " failed (the store cannot be written)");
        return false;
    }
    // With 0 the trim below would delete the row just inserted.
    if (keepGenerations < 1) keepGenerations = 1;
    // Logs before rolling back, because the rollback would replace the error text that
    // sqlite3_errmsg returns.
    const auto fail = [&](const char* what) {
        Log::Error("Settings store: saving " + std::string(key) + " failed (" + what + "): " + sqlite3_errmsg(db_));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // IMMEDIATE takes the write lock now, so no other connection can add a generation between
    // reading the newest and inserting the next. If it fails there is no transaction to roll back,
    // so fail is not used.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error("Settings store: saving " + std::string(key) + " failed (begin): " + sqlite3_errmsg(db_));
        return false;
    }
    if (!RepairGenerations(key)) return fail("renumber");
    // Stays 0 for a key without rows, which makes its first generation 1.
    std::int64_t newest = 0;
    {
        Statement s(db_, "SELECT COALESCE(MAX(generation), 0) FROM settings WHERE key = ?1");
        s.Bind(1, key);
        if (s.Next() != SQLITE_ROW) return fail("read");
        newest = s.Int(0);
    }
    {
        Statement s(db_, "INSERT INTO settings(key, generation, value, writtenAt) VALUES(?1, ?2, ?3, ?4)");
        s.Bind(1, key).Bind(2, newest + 1).Bind(3, value).Bind(4, Timestamp::Now());
        if (s.Next() != SQLITE_DONE) return fail("insert");
    }
    {
        Statement s(db_, "DELETE FROM settings WHERE key = ?1 AND generation <= ?2");
        // With newest 7 and keepGenerations 3, the new row is 8 and rows up to 5 go, leaving 6, 7
        // and 8.
        s.Bind(1, key).Bind(2, newest + 1 - keepGenerations);
        if (s.Next() != SQLITE_DONE) return fail("trim");
    }
    // A commit that fails can leave the transaction open, so this too goes through the rollback.
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
    return true;
}

// Removes all generations of the key but leaves its rows in the kept table. A key that has none
// also gives true.
bool SettingsStore::DeleteKey(std::string_view key) {
    if (!EnsureWritable()) return false;
    Statement s(db_, "DELETE FROM settings WHERE key = ?1");
    s.Bind(1, key);
    if (s.Next() == SQLITE_DONE) return true;
    Log::Error("Settings store: deleting " + std::string(key) + " failed: " + sqlite3_errmsg(db_));
    return false;
}

std::vector<SettingsStore::Generation> SettingsStore::Generations(std::string_view key) {
    std::vector<Generation> out;
    if (!EnsureOpen()) return out;
    // Read in a sound order: generations a write could not count on are renumbered first.
    if (!readOnly_ && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        // RepairGenerations relies on its caller's transaction. If none can be started, the list
        // is read as it stands.
        const bool repaired = RepairGenerations(key);
        sqlite3_exec(db_, repaired ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Statement s(db_, "SELECT generation, value, writtenAt FROM settings WHERE key = ?1 ORDER BY generation DESC");
    s.Bind(1, key);
    int rc;
    while ((rc = s.Next()) == SQLITE_ROW) out.push_back({s.Int(0), s.Text(1), s.Text(2)});
    // The last code tells the end of the rows from an error; rows read before an error are still
    // returned.
    if (rc != SQLITE_DONE)
        Log::Error("Settings store: reading " + std::string(key) + " failed: " + sqlite3_errmsg(db_));
    return out;
}

bool SettingsStore::Keep(std::string_view key, std::string_view value, std::string_view reason) {
    if (!EnsureWritable()) return false;
    {
        // The same value kept for the same key and reason counts as done, so repeated calls do not
        // pile up copies.
        Statement s(db_, "SELECT 1 FROM kept WHERE key = ?1 AND reason = ?2 AND value = ?3");
        s.Bind(1, key).Bind(2, reason).Bind(3, value);
        if (s.Next() == SQLITE_ROW) return true;
    }
    Statement s(db_, "INSERT INTO kept(key, value, reason, keptAt) VALUES(?1, ?2, ?3, ?4)");
    s.Bind(1, key).Bind(2, value).Bind(3, reason).Bind(4, Timestamp::Now());
    if (s.Next() == SQLITE_DONE) return true;
    Log::Error("Settings store: keeping a copy of " + std::string(key) + " failed: " + sqlite3_errmsg(db_));
    return false;
}

std::vector<SettingsStore::Kept> SettingsStore::KeptValues(std::string_view key) {
    std::vector<Kept> out;
    if (!EnsureOpen()) return out;
    // The id grows with each insert, so the oldest copy comes first.
    Statement s(db_, "SELECT key, value, reason, keptAt FROM kept WHERE key = ?1 ORDER BY id");
    s.Bind(1, key);
    while (s.Next() == SQLITE_ROW) out.push_back({s.Text(0), s.Text(1), s.Text(2), s.Text(3)});
    return out;
}

void SettingsStore::LimitPages(int pages) {
    if (!EnsureOpen()) return;
    // SQLite holds this limit per connection and does not store it in the file, so it is gone
    // after a reopen.
    Exec(("PRAGMA max_page_count=" + std::to_string(pages)).c_str());
}

// Gives 0 as well when the store cannot be opened or the query fails.
int SettingsStore::PageCount() {
    if (!EnsureOpen()) return 0;
    Statement s(db_, "PRAGMA page_count");
    return s.Next() == SQLITE_ROW ? static_cast<int>(s.Int(0)) : 0;
}

std::filesystem::path SettingsStore::DefaultFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts; an empty or relative one falls through to HOME. With
    // HOME=/home/player the result is /home/player/.local/share/quillmere.
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "quillmere";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::filesystem::path(home) / ".local" / "share" / "quillmere";
    // With neither variable usable, the folder is relative to the working directory, so it depends
    // on where the program is started.
    return std::filesystem::path(".quillmere");
}

}  // namespace quillmere
