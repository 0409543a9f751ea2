/*
 * Runs SQL on PostgreSQL through libpq behind the SqlConnection interface. Connect opens a session
 * and wraps it in a PostgresConnection, whose Exec rewrites the placeholders, sends the values
 * apart from the text and copies the answer into an SqlResult. Begin, Commit, Rollback and the
 * migration lock all go through Exec as well. Two flags, for a broken link and an open
 * transaction, feed Healthy, which tells whether the connection is fit for further use.
 */
#include "server/PostgresDatabase.h"

#include <libpq-fe.h>

#include <charconv>
#include <unordered_map>

namespace quillmere::server {
namespace {

// Any number; the same in every server process.
constexpr const char* MIGRATION_LOCK = "SELECT pg_advisory_xact_lock(7210461)";

std::string OneLine(const char* text) {
    std::string line = text ? text : "unknown error";
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    for (char& c : line) {
        if (c == '\n') c = ' ';
    }
    return line;
}

// Owns the PGconn and closes it when destroyed; copying is deleted because two owners would close
// it twice. Nothing here locks, so one thread at a time may use a connection.
class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(PGconn* conn) : conn_(conn) {}
    ~PostgresConnection() override { PQfinish(conn_); }
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    SqlResult Exec(std::string_view sql, const SqlParams& params) override {
        SqlResult result;
        const std::string& text = Numbered(sql);
        // Sized once and never grown, because the pointers below refer into these strings and a
        // reallocation could move them.
        std::vector<std::string> values(params.size());
        // A pointer left null is sent as SQL NULL, which is what a parameter that is neither a
        // number nor a string becomes.
        std::vector<const char*> pointers(params.size(), nullptr);
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (const auto* n = std::get_if<std::int64_t>(&params[i])) {
                values[i] = std::to_string(*n);
                pointers[i] = values[i].c_str();
            } else if (const auto* s = std::get_if<std::string>(&params[i])) {
                pointers[i] = s->c_str();
            }
        }
        // With no types given the server infers each parameter's type from the statement; the
        // final 0 asks for results as text.
        PGresult* res = PQexecParams(conn_, text.c_str(), static_cast<int>(params.size()), nullptr, pointers.data(),
                                     nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            result.ok = false;
            result.error = OneLine(res ? PQresultErrorMessage(res) : PQerrorMessage(conn_));
            // No result at all means libpq could not send the command or ran out of memory. An
            // ordinary SQL error has a result and leaves the connection usable.
            if (!res) broken_ = true;
            PQclear(res);
            if (PQstatus(conn_) != CONNECTION_OK) broken_ = true;
            return result;
        }
        const int rows = PQntuples(res);
        const int columns = PQnfields(res);
        result.rows.reserve(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            SqlRow row;
            row.cells.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                // PQgetvalue gives an empty string for NULL too, so only this test tells the two
                // apart.
                if (PQgetisnull(res, r, c)) {
                    row.cells.emplace_back();
                } else {
                    row.cells.emplace_back(
                        std::string(PQgetvalue(res, r, c), static_cast<std::size_t>(PQgetlength(res, r, c))));
                }
            }
            result.rows.push_back(std::move(row));
        }
        // The count is text owned by the result, so it is parsed before PQclear. It is empty for
        // statements such as CREATE TABLE, and changes then keeps its initial value.
        const char* tuples = PQcmdTuples(res);
        if (tuples && *tuples) std::from_chars(tuples, tuples + std::char_traits<char>::length(tuples), result.changes);
        PQclear(res);
        return result;
    }

    SqlResult Begin() override {
        // Set before BEGIN is sent, so even a failed BEGIN leaves the connection unhealthy until
        // Rollback.
        inTransaction_ = true;
        return Exec("BEGIN", {});
    }
    SqlResult Commit() override {
        auto r = Exec("COMMIT", {});
        if (r) inTransaction_ = false;
        return r;
    }
    void Rollback() override {
        Exec("ROLLBACK", {});
        inTransaction_ = false;
    }
    // The lock is released when the surrounding transaction ends, so this has an effect only
    // between Begin and Commit or Rollback.
    SqlResult LockForMigrations() override { return Exec(MIGRATION_LOCK, {}); }
    bool Healthy() const override { return !broken_ && !inTransaction_ && PQstatus(conn_) == CONNECTION_OK; }

private:
    // Rewrites each distinct text once and keeps it for the connection's life. The returned
    // reference stays valid as the map grows, since unordered_map does not move its elements.
    const std::string& Numbered(std::string_view sql) {
        std::string key(sql);
        auto it = numbered_.find(key);
        if (it == numbered_.end()) it = numbered_.emplace(key, PostgresDatabase::NumberedPlaceholders(sql)).first;
        return it->second;
    }

    PGconn* conn_;
    bool broken_ = false;
    bool inTransaction_ = false;
    std::unordered_map<std::string, std::string> numbered_;
};

}  // namespace

// Numbers count from 1 in order of appearance: "uid = ? AND id = ?" becomes "uid = $1 AND id =
// $2".
std::string PostgresDatabase::NumberedPlaceholders(std::string_view sql) {
    std::string out;
    out.reserve(sql.size() + 16);
    int n = 0;
    for (char c : sql) {
        if (c == '?') {
            out += '$';
            out += std::to_string(++n);
        } else {
            out += c;
        }
    }
    return out;
}

std::unique_ptr<SqlConnection> PostgresDatabase::Connect(std::string* error) {
    PGconn* conn = PQconnectdb(url_.c_str());
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        if (error) *error = "cannot connect to PostgreSQL: " + OneLine(conn ? PQerrorMessage(conn) : "out of memory");
        // A failed attempt still returns an object that must be freed; for null this does nothing.
        PQfinish(conn);
        return nullptr;
    }
    auto connection = std::make_unique<PostgresConnection>(conn);
    // Notices (for example "relation already exists, skipping") stay off stderr.
    if (auto r = connection->Exec("SET client_min_messages TO warning", {}); !r) {
        if (error) *error = "cannot set up the PostgreSQL session: " + r.error;
        return nullptr;
    }
    return connection;
}

}  // namespace quillmere::server
