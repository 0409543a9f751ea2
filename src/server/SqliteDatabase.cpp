#include "server/SqliteDatabase.h"

#include <sqlite3.h>

#include <unordered_map>

namespace quillmere::server {
namespace {

// How long a writer waits for another connection's write lock, in ms.
constexpr int BUSY_TIMEOUT_MS = 10000;

class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    ~SqliteConnection() override {
        // Statements belong to the connection and are finalized before it closes, so that the
        // close can release the database at once.
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close_v2(db_);
    }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    SqlResult Exec(std::string_view sql, const SqlParams& params) override {
        SqlResult result;
        sqlite3_stmt* statement = Prepare(sql, result);
        if (!statement) return result;
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int index = static_cast<int>(i) + 1;
            int rc = SQLITE_OK;
            if (const auto* n = std::get_if<std::int64_t>(&params[i])) {
                rc = sqlite3_bind_int64(statement, index, *n);
            } else if (const auto* s = std::get_if<std::string>(&params[i])) {
                rc = sqlite3_bind_text(statement, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            } else {
                rc = sqlite3_bind_null(statement, index);
            }
            if (rc != SQLITE_OK) return Fail(result, statement);
        }
        const int columns = sqlite3_column_count(statement);
        for (;;) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) return Fail(result, statement);
            SqlRow row;
            row.cells.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    row.cells.emplace_back();
                } else {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                    row.cells.emplace_back(
                        std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
                }
            }
            result.rows.push_back(std::move(row));
        }
        result.changes = sqlite3_changes64(db_);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return result;
    }

    SqlResult Begin() override { return Exec("BEGIN IMMEDIATE", {}); }
    SqlResult Commit() override { return Exec("COMMIT", {}); }
    void Rollback() override {
        // Some errors make SQLite roll back by itself; ROLLBACK would then fail for want of a
        // transaction.
        if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK", {});
    }
    SqlResult LockForMigrations() override { return {}; }  // BEGIN IMMEDIATE already excludes other writers
    // Autocommit off means a transaction is still open; Release then drops the connection, so the
    // next borrower does not start inside it.
    bool Healthy() const override { return sqlite3_get_autocommit(db_) != 0; }

private:
    sqlite3_stmt* Prepare(std::string_view sql, SqlResult& result) {
        std::string key(sql);
        // Values are bound and not part of the text, so repeated calls with other values find the
        // same statement.
        if (auto it = statements_.find(key); it != statements_.end()) return it->second;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, key.c_str(), static_cast<int>(key.size()), &statement, nullptr) != SQLITE_OK) {
            result.ok = false;
            result.error = sqlite3_errmsg(db_);
            sqlite3_finalize(statement);
            return nullptr;
        }
        statements_.emplace(std::move(key), statement);
        return statement;
    }

    SqlResult& Fail(SqlResult& result, sqlite3_stmt* statement) {
        result.ok = false;
        // The message is copied first, since the reset below can replace it.
        result.error = sqlite3_errmsg(db_);
        result.rows.clear();
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return result;
    }

    sqlite3* db_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<SqlConnection> SqliteDatabase::Connect(std::string* error) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves out SQLite's own locking for the connection, as the pool never shares one
    // between threads.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path_.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        if (error) *error = "cannot open the database " + path_ + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // A failed open can still return a handle, which has to be closed; closing null does
        // nothing.
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    auto connection = std::make_unique<SqliteConnection>(db);
    // foreign_keys and synchronous are settings of a connection, not of the file, so each new one
    // sets them.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
        if (auto r = connection->Exec(pragma, {}); !r) {
            if (error) *error = "cannot set up the database " + path_ + ": " + r.error;
            return nullptr;
        }
    }
    return connection;
}

}  // namespace quillmere::server
