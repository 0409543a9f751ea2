#pragma once

#include <string>

#include "server/SqlDatabase.h"

namespace quillmere::server {

// PostgreSQL through libpq, so several server processes can share one
// database. Statements are written with `?` and sent with $n parameters.
class PostgresDatabase final : public SqlDatabase {
public:
    PostgresDatabase(std::string url, int maxConnections) : SqlDatabase(maxConnections), url_(std::move(url)) {}
    Kind kind() const override { return Kind::Postgres; }

    // `?` placeholders as $1, $2, ...; the statements never hold a `?` of
    // their own inside quotes.
    static std::string NumberedPlaceholders(std::string_view sql);

protected:
    std::unique_ptr<SqlConnection> Connect(std::string* error) override;

private:
    std::string url_;  // may hold a password: never logged
};

}  // namespace quillmere::server
