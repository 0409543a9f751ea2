#pragma once

#include <string>

#include "server/SqlDatabase.h"

namespace quillmere::server {

// SQLite in one file: WAL journal, so readers run beside the one writer, and
// synchronous=FULL, so a commit that returned is on disk.
class SqliteDatabase final : public SqlDatabase {
public:
    SqliteDatabase(std::string path, int maxConnections) : SqlDatabase(maxConnections), path_(std::move(path)) {}
    Kind kind() const override { return Kind::Sqlite; }

protected:
    std::unique_ptr<SqlConnection> Connect(std::string* error) override;
    std::unique_lock<std::mutex> WriteLock() override { return std::unique_lock(writeMutex_); }

private:
    std::string path_;
    std::mutex writeMutex_;
};

}  // namespace quillmere::server
