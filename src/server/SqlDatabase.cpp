/*
 * Lends database connections to callers and takes them back, opening new ones up to
 * maxConnections_. Open picks the database by the location's prefix and puts a first connection in
 * the pool; Use and Transaction then borrow one through Acquire and return it through Release.
 * mutex_ guards idle_ and open_, where open_ counts lent, idle and currently opening connections
 * together.
 */
#include "server/SqlDatabase.h"

#include <charconv>

#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"

namespace quillmere::server {

std::int64_t SqlRow::Int(std::size_t i) const {
    if (IsNull(i)) return 0;
    const std::string& text = *cells[i];
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole cell must be a number that fits 64 bits: "12" gives 12, but "12a" gives 0.
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

bool SqlDatabase::IsPostgresUrl(std::string_view location) {
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::unique_ptr<SqlDatabase> SqlDatabase::Open(const std::string& location, int maxConnections, std::string* error) {
    std::unique_ptr<SqlDatabase> db;
    if (IsPostgresUrl(location)) {
        db = std::make_unique<PostgresDatabase>(location, maxConnections);
    } else {
        db = std::make_unique<SqliteDatabase>(location, maxConnections);
    }
    // Open one connection now so that a wrong location fails at start-up.
    auto first = db->Connect(error);
    if (!first) return nullptr;
    db->Prime(std::move(first));
    return db;
}

void SqlDatabase::Prime(std::unique_ptr<SqlConnection> connection) {
    std::lock_guard lock(mutex_);
    ++open_;
    idle_.push_back(std::move(connection));
}

std::unique_ptr<SqlConnection> SqlDatabase::Acquire(std::string* error) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return connection;
        }
        if (open_ < maxConnections_) {
            // The place is taken before unlocking, so threads connecting at the same time cannot
            // exceed the limit while the slow Connect runs unlocked.
            ++open_;
            lock.unlock();
            auto connection = Connect(error);
            if (!connection) {
                lock.lock();
                --open_;
                // The place is free again, so a waiting thread may try to connect itself.
                returned_.notify_one();
            }
            return connection;
        }
        returned_.wait(lock);
    }
}

void SqlDatabase::Release(std::unique_ptr<SqlConnection> connection) {
    std::lock_guard lock(mutex_);
    // A null or unhealthy connection gives up its place instead of going to the next borrower.
    if (connection && connection->Healthy()) {
        idle_.push_back(std::move(connection));
    } else {
        // A broken connection is dropped; the next Acquire opens a fresh one.
        --open_;
    }
    returned_.notify_one();
}

bool SqlDatabase::Use(const std::function<void(SqlConnection&)>& work, std::string* error) {
    auto connection = Acquire(error);
    if (!connection) return false;
    work(*connection);
    Release(std::move(connection));
    return true;
}

bool SqlDatabase::Transaction(const std::function<bool(SqlConnection&)>& work, std::string* error) {
    auto connection = Acquire(error);
    if (!connection) return false;
    // Taken after the connection: a thread holding the write lock never waits for the pool, so the
    // two waits cannot block each other.
    auto writing = WriteLock();
    bool done = false;
    if (auto begun = connection->Begin(); !begun) {
        if (error) *error = begun.error;
    } else if (!work(*connection)) {
        connection->Rollback();
    } else if (auto committed = connection->Commit(); !committed) {
        connection->Rollback();
        if (error) *error = committed.error;
    } else {
        done = true;
    }
    // The default WriteLock returns an empty lock, and unlocking that would throw.
    if (writing.owns_lock()) writing.unlock();
    Release(std::move(connection));
    return done;
}

}  // namespace quillmere::server
