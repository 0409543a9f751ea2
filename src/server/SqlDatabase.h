#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillmere::server {

// A bound parameter: NULL, an integer or a text.
using SqlValue = std::variant<std::monostate, std::int64_t, std::string>;
using SqlParams = std::vector<SqlValue>;

// One result row; every cell arrives as text (or NULL).
struct SqlRow {
    std::vector<std::optional<std::string>> cells;

    bool IsNull(std::size_t i) const { return i >= cells.size() || !cells[i]; }
    std::string Text(std::size_t i) const { return IsNull(i) ? std::string() : *cells[i]; }
    std::int64_t Int(std::size_t i) const;  // 0 for NULL or a cell that is not a number
};

struct SqlResult {
    bool ok = true;
    std::string error;  // the driver's one-line reason when !ok
    std::vector<SqlRow> rows;
    std::int64_t changes = 0;  // rows written by INSERT / UPDATE / DELETE

    explicit operator bool() const { return ok; }
};

// One open connection. Statements use `?` placeholders in both dialects and
// values are always bound, never pasted into the text.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual SqlResult Exec(std::string_view sql, const SqlParams& params = {}) = 0;
    // A write transaction: SQLite takes the write lock at once, so two writers
    // never deadlock on a lock upgrade.
    virtual SqlResult Begin() = 0;
    virtual SqlResult Commit() = 0;
    virtual void Rollback() = 0;
    // Serialises schema migrations between processes sharing the database.
    virtual SqlResult LockForMigrations() = 0;
    virtual bool Healthy() const = 0;
};

// A pool of connections to one database: SQLite (a file) or PostgreSQL.
class SqlDatabase {
public:
    enum class Kind { Sqlite, Postgres };

    virtual ~SqlDatabase() = default;
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;

    // "postgresql://..." or "postgres://..." opens PostgreSQL, anything else is
    // a SQLite file path. Null and a one-line reason (never the URL, which may
    // hold a password) when the first connection fails.
    static std::unique_ptr<SqlDatabase> Open(const std::string& location, int maxConnections, std::string* error);

    static bool IsPostgresUrl(std::string_view location);

    virtual Kind kind() const = 0;

    // Runs `work` on one pooled connection outside a transaction; false when
    // no connection could be had.
    bool Use(const std::function<void(SqlConnection&)>& work, std::string* error = nullptr);

    // Runs `work` in one transaction, committed when it returns true and
    // rolled back otherwise. False when `work` refused (`error` is left as
    // `work` set it) or the database failed (`error` then says why).
    bool Transaction(const std::function<bool(SqlConnection&)>& work, std::string* error = nullptr);

protected:
    explicit SqlDatabase(int maxConnections) : maxConnections_(maxConnections < 1 ? 1 : maxConnections) {}
    virtual std::unique_ptr<SqlConnection> Connect(std::string* error) = 0;
    // Held around each transaction; SQLite has one writer at a time, and
    // waiting here is fairer and faster than its busy-wait sleeps.
    virtual std::unique_lock<std::mutex> WriteLock() { return {}; }

    // Hands out a connection, opening one while the pool is below its size,
    // otherwise waiting for one to come back.
    std::unique_ptr<SqlConnection> Acquire(std::string* error);
    void Release(std::unique_ptr<SqlConnection> connection);
    void Prime(std::unique_ptr<SqlConnection> connection);

private:
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
    int open_ = 0;
    int maxConnections_;
};

}  // namespace quillmere::server
