#pragma once

#include <string>
#include <vector>

#include "server/SqlDatabase.h"

namespace quillmere::server {

// The schema as numbered steps. A step, once released, never changes; a new
// schema is a new step at the end. Each step runs in one transaction with its
// number recorded in "schema_migrations", so a step runs once per database,
// also when several processes start together.
class Migrations final {
public:
    struct Step {
        int version;
        std::vector<std::string> statements;
        // When not empty, what PostgreSQL runs instead of `statements`.
        std::vector<std::string> postgresStatements = {};
    };

    static const std::vector<Step>& Steps();
    static int LatestVersion();

    // Brings the database up to LatestVersion(); false and a reason when a
    // step fails or the database is newer than this program.
    static bool Migrate(SqlDatabase& db, std::string* error);
    // The highest applied version; 0 for an empty database, -1 on failure.
    static int CurrentVersion(SqlDatabase& db);
};

}  // namespace quillmere::server
