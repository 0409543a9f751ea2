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

private:
    std::string path_;
};

}  // namespace quillmere::server
