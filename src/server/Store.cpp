#include "server/Store.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "platform/core/Log.h"
#include "progress/Avatars.h"
#include "progress/GameData.h"
#include "server/Crypto.h"
#include "server/JsonLimits.h"
#include "server/SafeText.h"

namespace quillmere::server {
namespace {

constexpr const char* ANONYMOUS = "anonymous";
constexpr std::int64_t DAY_MS = 24 * 3600 * 1000;

// For outcomes without a result: value stays as constructed, so a caller must look at the status
// first.
template <class T>
Stored<T> Answer(StoreStatus status, std::string message = {}) {
    Stored<T> s;
    s.status = status;
    s.message = std::move(message);
    return s;
}

template <class T>
Stored<T> Value(T value) {
    Stored<T> s;
    s.status = StoreStatus::Ok;
    s.value = std::move(value);
    return s;
}

void LogFailure(const std::string& what, const std::string& error) {
    // A database's message can quote the values of a statement.
    Log::Error("Storage failure (" + what + "): " + SafeText::Escape(error));
}

// The database's own message goes to the log only; the caller gets a fixed text that tells nothing
// of tables or values.
template <class T>
Stored<T> Failure(const std::string& what, const std::string& error) {
    LogFailure(what, error);
    return Answer<T>(StoreStatus::Failed, "storage failure");
}

// Runs one statement outside a transaction, on a connection borrowed just for it. The rows are
// copied into the result, so they stay valid after the connection goes back.
SqlResult Query(SqlDatabase& db, std::string_view sql, const SqlParams& params = {}) {
    SqlResult result;
    std::string error;
    if (!db.Use([&](SqlConnection& c) { result = c.Exec(sql, params); }, &error)) {
        // Without a connection the lambda never ran, and result still holds its default ok = true.
        result.ok = false;
        result.error = error;
    }
    return result;
}

// A single-statement write, in a transaction of its own so that SQLite
// writers queue in the process instead of sleeping on each other's lock.
SqlResult Write(SqlDatabase& db, std::string_view sql, const SqlParams& params = {}) {
    SqlResult result;
    std::string error;
    const bool ok = db.Transaction(
        [&](SqlConnection& c) {
            result = c.Exec(sql, params);
            return result.ok;
        },
        &error);
    // If the statement failed, result already carries its error. If begin or commit failed, or no
    // connection was had, result still says ok, and without this step a lost write would pass for
    // a stored one.
    if (!ok && result.ok) {
        result.ok = false;
        result.error = error;
    }
    return result;
}

std::string NewId() { return Crypto::RandomId(20); }

// Expects uid, provider, subject, created_at in this order; a NULL subject reads as empty text.
UserRecord UserFrom(const SqlRow& row) { return {row.Text(0), row.Text(1), row.Text(2), row.Int(3)}; }

// Expects id, name, board, is_running, created_at in this order, with is_running stored as 0 or 1.
TournamentRecord TournamentFrom(const SqlRow& row) {
    return {row.Text(0), row.Text(1), row.Text(2), row.Int(3) != 0, row.Int(4)};
}

int ClampToInt(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// OrderFrom reads these by position, so a column added or moved here needs the same change there.
// MoveOrder uses the list after RETURNING as well as in a SELECT.
constexpr const char* ORDER_COLUMNS = "id, uid, product_id, coins, price, state, created_at, updated_at";

// A created order past its lifetime reads as expired; it stays "created" in
// the table, so that expiring needs no write.
OrderRecord OrderFrom(const SqlRow& row, std::int64_t now) {
    OrderRecord order{row.Text(0), row.Text(1), row.Text(2), ClampToInt(row.Int(3)),
                      row.Int(4),  row.Text(5), row.Int(6),  row.Int(7)};
    if (order.state == "created" && order.createdAt <= now - Store::ORDER_LIFETIME_MS) order.state = "expired";
    return order;
}

// True only for an object whose single member is SERVER_TIMESTAMP_KEY with the boolean true. With
// a second member, or with 1 in place of true, the value is ordinary data and is stored as sent.
bool IsServerTimestamp(const Json& value) {
    if (!value.is_object() || value.size() != 1) return false;
    auto it = value.find(Store::SERVER_TIMESTAMP_KEY);
    return it != value.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

std::string Store::IsoTimeUtc(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
    return text;
}

// This borrows a pooled connection like other queries, so it waits while the pool is fully lent
// out.
bool Store::Healthy() { return static_cast<bool>(Query(db_, "SELECT 1")); }

// ---- Accounts

Stored<UserRecord> Store::CreateUser(const std::string& provider, const std::string& subject, std::int64_t now) {
    UserRecord user{NewId(), provider.empty() ? ANONYMOUS : provider, subject, now};
    // An empty id means no random bytes could be had; it must not reach the table as a user's key.
    if (user.uid.empty()) return Failure<UserRecord>("new user", "no random bytes");
    // An empty subject is bound as NULL. A unique index by default treats NULLs as different from
    // each other, so users without a subject do not collide on (provider, subject).
    SqlParams params{user.uid, user.provider, subject.empty() ? SqlValue{} : SqlValue{subject}, now};
    auto r = Write(db_, "INSERT INTO users (uid, provider, subject, created_at) VALUES (?, ?, ?, ?)", params);
    if (!r) return Failure<UserRecord>("new user", r.error);
    return Value(std::move(user));
}

Stored<UserRecord> Store::FindOrCreateProviderUser(const std::string& provider, const std::string& subject,
                                                   std::int64_t now) {
    // This id is used only if the insert below adds a row; for a user who already exists it is
    // thrown away.
    const std::string uid = NewId();
    if (uid.empty()) return Failure<UserRecord>("provider user", "no random bytes");
    // Two first sign-ins racing both insert; the unique index keeps one.
    auto r = Write(db_,
                   "INSERT INTO users (uid, provider, subject, created_at) VALUES (?, ?, ?, ?) "
                   "ON CONFLICT (provider, subject) DO NOTHING",
                   {uid, provider, subject, now});
    if (!r) return Failure<UserRecord>("provider user", r.error);
    // The row is read back because the insert does not tell whose uid is stored: the one made
    // above, or that of a user who was there before.
    auto found = Query(db_, "SELECT uid, provider, subject, created_at FROM users WHERE provider = ? AND subject = ?",
                       {provider, subject});
    if (!found) return Failure<UserRecord>("provider user", found.error);
    if (found.rows.empty()) return Failure<UserRecord>("provider user", "row vanished");
    return Value(UserFrom(found.rows[0]));
}

Stored<UserRecord> Store::FindUser(const std::string& uid) {
    auto r = Query(db_, "SELECT uid, provider, subject, created_at FROM users WHERE uid = ?", {uid});
    if (!r) return Failure<UserRecord>("find user", r.error);
    if (r.rows.empty()) return Answer<UserRecord>(StoreStatus::NotFound, "no such user");
    return Value(UserFrom(r.rows[0]));
}

bool Store::SaveRefreshToken(const std::string& uid, const std::string& tokenHash, std::int64_t now,
                             std::int64_t expiresAt) {
    // Only the token's hash is given to this class, and RotateRefreshToken and RevokeRefreshToken
    // look it up by the same hash.
    auto r = Write(db_, "INSERT INTO refresh_tokens (token_hash, uid, created_at, expires_at) VALUES (?, ?, ?, ?)",
                   {tokenHash, uid, now, expiresAt});
    if (!r) LogFailure("refresh token", r.error);
    return static_cast<bool>(r);
}

Stored<std::string> Store::RotateRefreshToken(const std::string& tokenHash, const std::string& newHash,
                                              std::int64_t now, std::int64_t newExpiresAt, std::int64_t graceMs) {
    std::string failure;
    Stored<std::string> answer = Answer<std::string>(StoreStatus::NotFound, "refresh token not accepted");
    const bool ok = db_.Transaction(
        [&](SqlConnection& c) {
            auto spent = c.Exec(
                "UPDATE refresh_tokens SET revoked_at = ? WHERE token_hash = ? AND revoked_at IS NULL AND expires_at > "
                "? "
                "RETURNING uid",
                {now, tokenHash, now});
            if (!spent) {
                failure = spent.error;
                return false;
            }
            if (spent.rows.empty()) {
                auto old = c.Exec("SELECT uid, revoked_at FROM refresh_tokens WHERE token_hash = ?", {tokenHash});
                if (!old) {
                    failure = old.error;
                    return false;
                }
                if (!old.rows.empty() && !old.rows[0].IsNull(1)) {
                    const std::string uid = old.rows[0].Text(0);
                    if (now - old.rows[0].Int(1) <= graceMs) {
                        // Asked again soon: the same successor, if it was never used.
                        auto successor = c.Exec(
                            "SELECT uid FROM refresh_tokens WHERE token_hash = ? AND revoked_at IS NULL AND expires_at "
                            "> ?",
                            {newHash, now});
                        if (!successor) {
                            failure = successor.error;
                            return false;
                        }
                        if (!successor.rows.empty() && successor.rows[0].Text(0) == uid) {
                            answer = Value(uid);
                            return true;
                        }
                    }
                    auto all = c.Exec("UPDATE refresh_tokens SET revoked_at = ? WHERE uid = ? AND revoked_at IS NULL",
                                      {now, uid});
                    if (!all) {
                        failure = all.error;
                        return false;
                    }
                }
                return true;
            }
            const std::string uid = spent.rows[0].Text(0);
            auto added =
                c.Exec("INSERT INTO refresh_tokens (token_hash, uid, created_at, expires_at) VALUES (?, ?, ?, ?)",
                       {newHash, uid, now, newExpiresAt});
            if (!added) {
                failure = added.error;
                return false;
            }
            answer = Value(uid);
            return true;
        },
        &failure);
    if (!ok) return Failure<std::string>("refresh", failure);
    return answer;
}

bool Store::RevokeRefreshToken(const std::string& tokenHash, std::int64_t now) {
    auto r = Write(db_, "UPDATE refresh_tokens SET revoked_at = ? WHERE token_hash = ? AND revoked_at IS NULL",
                   {now, tokenHash});
    if (!r) LogFailure("revoke", r.error);
    // False covers a storage failure, an unknown token and one already revoked. The condition on
    // revoked_at also keeps the time of the first revocation.
    return r && r.changes > 0;
}

// ---- Documents

std::optional<std::string> Store::CheckClientFields(const std::string& uid, const Json& fields) const {
    if (!fields.is_object()) return "the document write must be a JSON object of fields";
    if (fields.empty()) return "the document write holds no field";
    for (const auto& [key, value] : fields.items()) {
        if (key.empty() || key.size() > 128) return "a field name must have 1 to 128 characters";
        if (key == "updatedAt") return "the field \"updatedAt\" is kept by the server";
        if (key == "id" && !(value.is_string() && value.get<std::string>() == uid))
            return "the field \"id\" is kept by the server and must be the user id";
        if (key == "level" && !value.is_number_integer() && !value.is_null())
            return "the field \"level\" must be an integer";
        if (key == "name" && !value.is_string() && !value.is_null()) return "the field \"name\" must be a text";
    }
    // The ranges the game itself keeps to, so that what is stored and ranked
    // is what play can reach: the level (within the campaign, see
    // GameData::RangeProblems), and the totals of the saved game in "game".
    if (const auto level = fields.find("level"); level != fields.end() && level->is_number_integer()) {
        if (!json::HoldsInteger<int>(*level)) return "the field \"level\" is out of range";
        const auto problems = GameData::RangeProblems(Json{{"level", *level}}, campaignLevels_);
        if (!problems.empty()) return "the field \"level\": " + problems.front();
    }
    if (const auto game = fields.find("game"); game != fields.end() && game->is_string()) {
        if (const auto record = JsonLimits::Parse(game->get<std::string>()); record && record->is_object()) {
            std::vector<std::string> problems = json::FormProblems<GameData>(*record);
            for (std::string& problem : GameData::RangeProblems(*record, campaignLevels_))
                problems.push_back(std::move(problem));
            if (!problems.empty()) return "the field \"game\": " + problems.front();
        }
    }
    return std::nullopt;
}

Stored<Json> Store::ReadDocument(const std::string& uid) {
    auto r = Query(db_, "SELECT fields FROM documents WHERE uid = ?", {uid});
    if (!r) return Failure<Json>("read document", r.error);
    if (r.rows.empty()) return Answer<Json>(StoreStatus::NotFound, "no document");
    auto fields = json::Parse(r.rows[0].Text(0));
    // Stored text that does not parse is reported as a storage failure, not as a missing document,
    // so the caller does not take it for a new user.
    if (!fields) return Failure<Json>("read document", "stored fields are not JSON");
    return Value(std::move(*fields));
}

// Reads the stored fields, lays the given ones over them and writes the whole back in one
// transaction. Merging is by top-level field: {"a":1,"b":2} with {"b":{"c":3}} gives
// {"a":1,"b":{"c":3}}, and a nested object is replaced whole. The returned document is the merged
// one, with the server's fields in it.
Stored<Json> Store::MergeDocument(const std::string& uid, const Json& fields, std::int64_t now) {
    std::string failure;
    Json merged;
    bool tooLarge = false;
    // FOR UPDATE is PostgreSQL syntax that SQLite does not accept. SQLite needs no row lock here,
    // because BEGIN IMMEDIATE already keeps other writers out.
    const bool postgres = db_.kind() == SqlDatabase::Kind::Postgres;
    const bool ok = db_.Transaction(
        [&](SqlConnection& c) {
            // The empty row first, so that concurrent writers of a new
            // document queue on its row lock instead of overwriting each other.
            auto placeholder = c.Exec(
                "INSERT INTO documents (uid, fields, level, name, updated_at) VALUES (?, '{}', 0, '', ?) "
                "ON CONFLICT (uid) DO NOTHING",
                {uid, now});
            // If a later step refuses or fails, the rollback removes this empty row too, so a
            // refused first write leaves no document behind.
            if (!placeholder) {
                failure = placeholder.error;
                return false;
            }
            auto current = c.Exec(postgres ? "SELECT fields FROM documents WHERE uid = ? FOR UPDATE"
                                           : "SELECT fields FROM documents WHERE uid = ?",
                                  {uid});
            if (!current || current.rows.empty()) {
                failure = current ? "document row vanished" : current.error;
                return false;
            }
            auto stored = json::Parse(current.rows[0].Text(0));
            // Stored text that is not a JSON object counts as empty, and the document then starts
            // from the given fields.
            merged = stored && stored->is_object() ? std::move(*stored) : Json::object();
            // Formatted once, so each timestamp field of this write and updatedAt hold the same
            // text.
            const std::string serverTime = IsoTimeUtc(now);
            for (const auto& [key, value] : fields.items()) {
                // Only a field's own value is tested for the timestamp marker; one nested deeper
                // is stored as it came.
                merged[key] = IsServerTimestamp(value) ? Json(serverTime) : value;
            }
            // Written after the loop, so these two win over whatever the given fields held under
            // the same names.
            merged["id"] = uid;
            merged["updatedAt"] = serverTime;
            // The limit applies to the merged document, not to one write: many small writes could
            // otherwise grow it without end. The cheap count comes before the text is built.
            if (merged.size() > JsonLimits::MAX_OBJECT_KEYS) {
                tooLarge = true;
                return false;
            }
            // level and name are copied into columns so that Leaderboard can sort and read them
            // without parsing documents. The column holds a clamped number while the document
            // keeps the one sent: a level of 3000000000 is stored as 2147483647 in the column
            // only.
            std::int64_t level = 0;
            if (auto it = merged.find("level"); it != merged.end() && it->is_number_integer())
                level = ClampToInt(it->get<std::int64_t>());
            std::string name;
            if (auto it = merged.find("name"); it != merged.end() && it->is_string()) name = it->get<std::string>();
            std::string text = json::Dump(merged);
            if (text.size() > MAX_DOCUMENT_BYTES) {
                tooLarge = true;
                return false;
            }
            // text is moved into the parameters, so it must not be used after this call; merged is
            // still whole and becomes the answer.
            auto written = c.Exec("UPDATE documents SET fields = ?, level = ?, name = ?, updated_at = ? WHERE uid = ?",
                                  {std::move(text), level, name, now, uid});
            if (!written) failure = written.error;
            return static_cast<bool>(written);
        },
        &failure);
    // Tested before ok, because the lambda also returns false for an oversized document, and that
    // is the caller's mistake and not a storage failure.
    if (tooLarge) {
        return Answer<Json>(StoreStatus::Invalid, "the document would exceed 1 MiB or " +
                                                      std::to_string(JsonLimits::MAX_OBJECT_KEYS) + " fields");
    }
    if (!ok) return Failure<Json>("write document", failure);
    return Value(std::move(merged));
}

Stored<bool> Store::DeleteDocument(const std::string& uid) {
    auto r = Write(db_, "DELETE FROM documents WHERE uid = ?", {uid});
    if (!r) return Failure<bool>("delete document", r.error);
    // Deleting a document that does not exist succeeds with false.
    return Value(r.changes > 0);
}

Stored<std::vector<LeaderboardFromApiItem>> Store::Leaderboard(int limit) {
    // Rows written before levels were checked are not ranked when they lie outside the campaign.
    const int levels = campaignLevels_;
    const std::int64_t highest = levels >= 1 ? levels + 1 : std::numeric_limits<int>::max();
    auto r = Query(db_,
                   "SELECT uid, level, name, fields FROM documents WHERE level >= 1 AND level <= ? "
                   "ORDER BY level DESC, updated_at, uid LIMIT ?",
                   {highest, std::int64_t{limit}});
    if (!r) return Failure<std::vector<LeaderboardFromApiItem>>("leaderboard", r.error);
    std::vector<LeaderboardFromApiItem> items;
    items.reserve(r.rows.size());
    for (const auto& row : r.rows) {
        // The avatar the player chose, from the users document; none when it holds no avatar of the game's.
        std::int32_t avatar = -1;
        if (const auto fields = json::Parse(row.Text(3)); fields && fields->is_object()) {
            if (const auto it = fields->find("avatar"); it != fields->end() && it->is_number_integer()) {
                const std::int64_t chosen = it->get<std::int64_t>();
                if (chosen >= 0 && chosen < Avatars::count) avatar = static_cast<std::int32_t>(chosen);
            }
        }
        LeaderboardFromApiItem item;
        item.id = row.Text(0);
        item.level = ClampToInt(row.Int(1));
        item.name = row.Text(2);
        item.avatar = avatar;
        items.push_back(std::move(item));
    }
    return Value(std::move(items));
}

// ---- Grants

Stored<GrantRecord> Store::AddGrant(const std::string& uid, const std::string& key, const std::string& value,
                                    std::int64_t now) {
    auto user = FindUser(uid);
    // Passes on the reason as it was: NotFound for an unknown user, Failed when the lookup itself
    // failed.
    if (!user.ok()) return Answer<GrantRecord>(user.status, user.message);
    GrantRecord grant{NewId(), uid, key, value, now, std::nullopt};
    auto r = Write(db_, "INSERT INTO grants (id, uid, grant_key, value, created_at) VALUES (?, ?, ?, ?, ?)",
                   {grant.id, uid, key, value, now});
    if (!r) return Failure<GrantRecord>("grant", r.error);
    return Value(std::move(grant));
}

// Marks the open grants of one key as redeemed and returns what they are worth together. For
// "game" that is the text of the newest grant, for other keys the sum of the values. With no open
// grant the answer is still Ok, holding an empty text or 0.
Stored<Json> Store::Redeem(const std::string& uid, const std::string& key, std::int64_t now) {
    // One UPDATE marks and returns the open grants, so a grant is handed out
    // once even when two calls race.
    auto r = Write(db_,
                   "UPDATE grants SET redeemed_at = ? WHERE uid = ? AND grant_key = ? AND redeemed_at IS NULL "
                   "RETURNING value, created_at, id",
                   {now, uid, key});
    if (!r) return Failure<Json>("redeem", r.error);
    // Saved games cannot be added up, so one is chosen. The older open ones were marked redeemed
    // by the same UPDATE and are not handed out later.
    if (key == "game") {
        std::string newest;
        std::int64_t newestAt = std::numeric_limits<std::int64_t>::min();
        std::string newestId;
        for (const auto& row : r.rows) {
            const auto at = row.Int(1);
            // The rows of RETURNING come in no set order, so the newest is searched for. Equal
            // times go to the greater id, which makes the choice repeatable.
            if (at > newestAt || (at == newestAt && row.Text(2) > newestId)) {
                newestAt = at;
                newestId = row.Text(2);
                newest = row.Text(0);
            }
        }
        return Value(Json(newest));
    }
    // Summed in 64 bits and clamped at the end: grants of "3" and "4" give 7, and a value that is
    // not a number counts as 0.
    std::int64_t sum = 0;
    for (const auto& row : r.rows) sum += row.Int(0);
    return Value(Json(ClampToInt(sum)));
}

Stored<std::vector<GrantRecord>> Store::Grants(const std::string& uid) {
    auto r = Query(db_,
                   "SELECT id, uid, grant_key, value, created_at, redeemed_at FROM grants WHERE uid = ? "
                   "ORDER BY created_at, id",
                   {uid});
    if (!r) return Failure<std::vector<GrantRecord>>("grants", r.error);
    std::vector<GrantRecord> grants;
    for (const auto& row : r.rows) {
        GrantRecord g{row.Text(0), row.Text(1), row.Text(2), row.Text(3), row.Int(4), std::nullopt};
        // redeemedAt stays empty for an open grant; reading the NULL with Int would give 0 and
        // make it look redeemed.
        if (!row.IsNull(5)) g.redeemedAt = row.Int(5);
        grants.push_back(std::move(g));
    }
    return Value(std::move(grants));
}

// ---- Orders

Stored<OrderRecord> Store::CreateOrder(const std::string& uid, const std::string& productId, int coins,
                                       std::int64_t price, std::int64_t now) {
    OrderRecord order{NewId(), uid, productId, coins, price, "created", now, now};
    if (order.id.empty()) return Failure<OrderRecord>("new order", "no random bytes");
    std::string failure;
    StoreStatus refusal = StoreStatus::Ok;
    const bool postgres = db_.kind() == SqlDatabase::Kind::Postgres;
    const bool ok = db_.Transaction(
        [&](SqlConnection& c) {
            // The user's row lock queues a user's orders from every process,
            // so the count below cannot be passed by two creating at once.
            auto user = c.Exec(
                postgres ? "SELECT uid FROM users WHERE uid = ? FOR UPDATE" : "SELECT uid FROM users WHERE uid = ?",
                {uid});
            if (!user) {
                failure = user.error;
                return false;
            }
            if (user.rows.empty()) {
                refusal = StoreStatus::NotFound;
                return false;
            }
            auto open = c.Exec("SELECT COUNT(*) FROM orders WHERE uid = ? AND state = 'created' AND created_at > ?",
                               {uid, now - ORDER_LIFETIME_MS});
            if (!open || open.rows.empty()) {
                failure = open ? "no count" : open.error;
                return false;
            }
            if (open.rows[0].Int(0) >= MAX_OPEN_ORDERS) {
                refusal = StoreStatus::Conflict;
                return false;
            }
            auto added = c.Exec(
                "INSERT INTO orders (id, uid, product_id, coins, price, state, created_at, updated_at) "
                "VALUES (?, ?, ?, ?, ?, 'created', ?, ?)",
                {order.id, uid, productId, std::int64_t{coins}, price, now, now});
            if (!added) failure = added.error;
            return static_cast<bool>(added);
        },
        &failure);
    if (refusal == StoreStatus::NotFound) return Answer<OrderRecord>(refusal, "no such user");
    if (refusal == StoreStatus::Conflict)
        return Answer<OrderRecord>(refusal,
                                   "at most " + std::to_string(MAX_OPEN_ORDERS) + " orders may wait for payment");
    if (!ok) return Failure<OrderRecord>("new order", failure);
    return Value(std::move(order));
}

Stored<OrderMove> Store::MoveOrder(const std::string& uid, const std::string& id, std::string_view from,
                                   std::string_view to, std::int64_t now) {
    // Only a created order can expire; for any other the bound is never met.
    const std::int64_t createdAfter =
        from == "created" ? now - ORDER_LIFETIME_MS : std::numeric_limits<std::int64_t>::min();
    std::string failure;
    Stored<OrderMove> answer = Answer<OrderMove>(StoreStatus::NotFound, "no such order");
    const bool ok = db_.Transaction(
        [&](SqlConnection& c) {
            // In PostgreSQL a second caller waits for the first one's row
            // lock and then finds the state changed: it moves nothing.
            auto moved = c.Exec(
                "UPDATE orders SET state = ?, updated_at = ? WHERE id = ? AND uid = ? AND state = ? "
                "AND created_at > ? RETURNING " +
                    std::string(ORDER_COLUMNS),
                {std::string(to), now, id, uid, std::string(from), createdAfter});
            if (!moved) {
                failure = moved.error;
                return false;
            }
            if (!moved.rows.empty()) {
                answer = Value(OrderMove{OrderFrom(moved.rows[0], now), true});
                return true;
            }
            auto found =
                c.Exec("SELECT " + std::string(ORDER_COLUMNS) + " FROM orders WHERE id = ? AND uid = ?", {id, uid});
            if (!found) {
                failure = found.error;
                return false;
            }
            if (!found.rows.empty()) answer = Value(OrderMove{OrderFrom(found.rows[0], now), false});
            return true;
        },
        &failure);
    if (!ok) return Failure<OrderMove>("order", failure);
    return answer;
}

Stored<std::vector<OrderRecord>> Store::Orders(const std::string& uid, std::int64_t now) {
    auto r = Query(db_, "SELECT " + std::string(ORDER_COLUMNS) + " FROM orders WHERE uid = ? ORDER BY created_at, id",
                   {uid});
    if (!r) return Failure<std::vector<OrderRecord>>("orders", r.error);
    std::vector<OrderRecord> orders;
    orders.reserve(r.rows.size());
    for (const auto& row : r.rows) orders.push_back(OrderFrom(row, now));
    return Value(std::move(orders));
}

// ---- Tournaments

Stored<TournamentRecord> Store::AddTournament(const TournamentRecord& t) {
    auto r = Write(db_,
                   "INSERT INTO tournaments (id, name, board, is_running, created_at) VALUES (?, ?, ?, ?, ?) "
                   "ON CONFLICT (id) DO NOTHING",
                   {t.id, t.name, t.board, std::int64_t{t.isRunning ? 1 : 0}, t.createdAt});
    if (!r) return Failure<TournamentRecord>("add tournament", r.error);
    // An existing tournament is left untouched, even when the new one differs from it; the zero
    // count is the only sign of that.
    if (r.changes == 0) return Answer<TournamentRecord>(StoreStatus::Conflict, "a tournament with this id exists");
    return Value(t);
}

Stored<TournamentRecord> Store::FindTournament(const std::string& id) {
    auto r = Query(db_, "SELECT id, name, board, is_running, created_at FROM tournaments WHERE id = ?", {id});
    if (!r) return Failure<TournamentRecord>("find tournament", r.error);
    if (r.rows.empty()) return Answer<TournamentRecord>(StoreStatus::NotFound, "no such tournament");
    return Value(TournamentFrom(r.rows[0]));
}

Stored<std::vector<TournamentRecord>> Store::Tournaments() {
    auto r = Query(db_, "SELECT id, name, board, is_running, created_at FROM tournaments ORDER BY created_at, id");
    if (!r) return Failure<std::vector<TournamentRecord>>("tournaments", r.error);
    std::vector<TournamentRecord> list;
    for (const auto& row : r.rows) list.push_back(TournamentFrom(row));
    return Value(std::move(list));
}

Stored<std::vector<TournamentRecord>> Store::RunningTournaments(int limit) {
    // The newest come first here, unlike in Tournaments, so the limit cuts off the oldest.
    auto r = Query(db_,
                   "SELECT id, name, board, is_running, created_at FROM tournaments WHERE is_running = 1 "
                   "ORDER BY created_at DESC, id LIMIT ?",
                   {std::int64_t{limit}});
    if (!r) return Failure<std::vector<TournamentRecord>>("running tournaments", r.error);
    std::vector<TournamentRecord> list;
    for (const auto& row : r.rows) list.push_back(TournamentFrom(row));
    return Value(std::move(list));
}

Stored<bool> Store::CloseTournament(const std::string& id) {
    auto r = Write(db_, "UPDATE tournaments SET is_running = 0 WHERE id = ?", {id});
    if (!r) return Failure<bool>("close tournament", r.error);
    // The UPDATE matches on the id alone, so closing a tournament that is already closed succeeds
    // again, and zero means an unknown id.
    if (r.changes == 0) return Answer<bool>(StoreStatus::NotFound, "no such tournament");
    return Value(true);
}

Stored<bool> Store::RecordAttempt(const AttemptRecord& attempt) {
    // Group commit: whoever finds no commit running writes everything queued
    // so far in one transaction; the others wait for the commit that holds
    // theirs. One durable commit then serves many posts.
    PendingAttempt mine{&attempt, false, false, false, {}};
    std::unique_lock lock(groupMutex_);
    queued_.push_back(&mine);
    while (!mine.done) {
        if (committing_) {
            groupDone_.wait(lock);
            continue;
        }
        committing_ = true;
        std::vector<PendingAttempt*> batch;
        batch.swap(queued_);
        lock.unlock();
        const bool ok = WriteAttempts(batch);
        lock.lock();
        for (PendingAttempt* p : batch) {
            p->ok = ok;
            p->done = true;
        }
        committing_ = false;
        groupDone_.notify_all();
    }
    if (!mine.ok) return Answer<bool>(StoreStatus::Failed, "storage failure");
    Stored<bool> answer = Value(mine.ranked);
    answer.message = mine.verdict;
    return answer;
}

bool Store::WriteAttempts(const std::vector<PendingAttempt*>& batch) {
    std::string failure;
    const bool ok = db_.Transaction(
        [&](SqlConnection& c) {
            for (PendingAttempt* pending : batch) {
                AttemptRecord a = *pending->attempt;
                const std::string hash = Crypto::Sha256Hex(a.playback);
                if (a.accepted) {
                    // The first player to post a recording owns it; the
                    // primary key settles two posting at once.
                    auto claimed = c.Exec(
                        "INSERT INTO tournament_recordings (tournament_id, recording_hash, uid) VALUES (?, ?, ?) "
                        "ON CONFLICT (tournament_id, recording_hash) DO NOTHING",
                        {a.tournamentId, hash, a.uid});
                    if (!claimed) {
                        failure = claimed.error;
                        return false;
                    }
                    auto owner =
                        c.Exec("SELECT uid FROM tournament_recordings WHERE tournament_id = ? AND recording_hash = ?",
                               {a.tournamentId, hash});
                    if (!owner || owner.rows.empty()) {
                        failure = owner ? "recording owner vanished" : owner.error;
                        return false;
                    }
                    if (owner.rows[0].Text(0) != a.uid) {
                        a.accepted = false;
                        a.verdict = COPIED_VERDICT;
                    }
                }
                if (a.accepted) {
                    // A near copy: the start of a recording another player
                    // posted (its seed and first moves, the rest left off).
                    // A finished attempt ends where the board has no move
                    // left, so an honest one is never the start of a longer
                    // one. Recordings hold only digits and ",": no LIKE
                    // wildcard can be in the pattern.
                    auto longer = c.Exec(
                        "SELECT 1 FROM attempts WHERE tournament_id = ? AND uid <> ? AND accepted = 1 AND playback "
                        "LIKE ? "
                        "LIMIT 1",
                        {a.tournamentId, a.uid, a.playback + ",%"});
                    if (!longer) {
                        failure = longer.error;
                        return false;
                    }
                    if (!longer.rows.empty()) {
                        a.accepted = false;
                        a.verdict = NEAR_COPY_VERDICT;
                    }
                }
                if (!a.accepted) a.playback.resize(std::min(a.playback.size(), REJECTED_PLAYBACK_BYTES));
                pending->ranked = a.accepted;
                pending->verdict = a.verdict;
                auto r = c.Exec(
                    "INSERT INTO attempts (id, tournament_id, uid, name, avatar, player_level, attempt, score, "
                    "playback, accepted, verdict, created_at, recording_hash) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {a.id, a.tournamentId, a.uid, a.name, std::int64_t{a.avatar}, std::int64_t{a.playerLevel},
                     std::int64_t{a.attempt}, std::int64_t{a.score}, a.playback, std::int64_t{a.accepted ? 1 : 0},
                     a.verdict, a.createdAt, hash});
                if (!r) {
                    failure = r.error;
                    return false;
                }
                if (!a.accepted) continue;
                auto best = c.Exec(
                    "INSERT INTO tournament_best (tournament_id, uid, name, player_level, score, playback, attempt_id, "
                    "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (tournament_id, uid) DO UPDATE SET "
                    "name = excluded.name, player_level = excluded.player_level, score = excluded.score, "
                    "playback = excluded.playback, attempt_id = excluded.attempt_id, updated_at = excluded.updated_at "
                    "WHERE excluded.score > tournament_best.score",
                    {a.tournamentId, a.uid, a.name, std::int64_t{a.playerLevel}, std::int64_t{a.score}, a.playback,
                     a.id, a.createdAt});
                if (!best) {
                    failure = best.error;
                    return false;
                }
            }
            return true;
        },
        &failure);
    if (!ok) LogFailure("attempts", failure);
    return ok;
}

Stored<std::vector<TournamentResultFromApi>> Store::Ranking(const std::string& tournamentId, int limit) {
    // Equal scores rank by updated_at. As an equal score does not touch the row, that is when the
    // player first reached it, and the earlier one stays ahead.
    auto r = Query(db_,
                   "SELECT uid, player_level, score, name FROM tournament_best WHERE tournament_id = ? "
                   "ORDER BY score DESC, updated_at, uid LIMIT ?",
                   {tournamentId, std::int64_t{limit}});
    if (!r) return Failure<std::vector<TournamentResultFromApi>>("ranking", r.error);
    std::vector<TournamentResultFromApi> results;
    results.reserve(r.rows.size());
    for (const auto& row : r.rows)
        results.push_back({row.Text(0), ClampToInt(row.Int(1)), ClampToInt(row.Int(2)), row.Text(3)});
    return Value(std::move(results));
}

Stored<AttemptRecord> Store::RankedRecording(const std::string& tournamentId, const std::string& uid) {
    auto r = Query(db_,
                   "SELECT b.uid, b.name, b.player_level, b.score, b.playback, b.attempt_id FROM tournament_best b "
                   "JOIN attempts a ON a.id = b.attempt_id WHERE b.tournament_id = ? AND b.uid = ? AND a.accepted = 1",
                   {tournamentId, uid});
    if (!r) return Failure<AttemptRecord>("ranked recording", r.error);
    if (r.rows.empty()) return Answer<AttemptRecord>(StoreStatus::NotFound, "no ranked attempt");
    const SqlRow& row = r.rows[0];
    AttemptRecord a;
    a.id = row.Text(5);
    a.tournamentId = tournamentId;
    a.uid = row.Text(0);
    a.name = row.Text(1);
    a.playerLevel = ClampToInt(row.Int(2));
    a.score = ClampToInt(row.Int(3));
    a.playback = row.Text(4);
    a.accepted = true;
    a.verdict = "accepted";
    return Value(std::move(a));
}

// Lists rejected attempts too, with their verdicts; their playback may be cut short, so it need
// not match the recording that was posted.
Stored<std::vector<AttemptRecord>> Store::Attempts(const std::string& tournamentId) {
    auto r = Query(db_,
                   "SELECT id, tournament_id, uid, name, avatar, player_level, attempt, score, playback, accepted, "
                   "verdict, created_at FROM attempts WHERE tournament_id = ? ORDER BY created_at, id",
                   {tournamentId});
    if (!r) return Failure<std::vector<AttemptRecord>>("attempts", r.error);
    std::vector<AttemptRecord> list;
    for (const auto& row : r.rows) {
        list.push_back({row.Text(0), row.Text(1), row.Text(2), row.Text(3), ClampToInt(row.Int(4)),
                        ClampToInt(row.Int(5)), ClampToInt(row.Int(6)), ClampToInt(row.Int(7)), row.Text(8),
                        row.Int(9) != 0, row.Text(10), row.Int(11)});
    }
    return Value(std::move(list));
}

// ---- Analytics

Stored<bool> Store::AddAnalyticsBatch(const std::string& uid, const std::string& batchId,
                                      const std::vector<std::pair<std::string, std::int64_t>>& counters,
                                      std::int64_t now) {
    std::string failure;
    bool counted = false;
    const bool ok = db_.Transaction(
        [&](SqlConnection& c) {
            auto seen = c.Exec(
                "INSERT INTO analytics_batches (uid, batch_id, created_at) VALUES (?, ?, ?) "
                "ON CONFLICT (uid, batch_id) DO NOTHING",
                {uid, batchId, now});
            if (!seen) {
                failure = seen.error;
                return false;
            }
            if (seen.changes == 0) return true;  // a resent batch
            for (const auto& [key, count] : counters) {
                auto r = c.Exec(
                    "INSERT INTO analytics_counters (counter_key, total) VALUES (?, ?) ON CONFLICT (counter_key) "
                    "DO UPDATE SET total = analytics_counters.total + excluded.total",
                    {key, count});
                if (!r) {
                    failure = r.error;
                    return false;
                }
            }
            counted = true;
            return true;
        },
        &failure);
    if (!ok) return Failure<bool>("analytics", failure);
    return Value(counted);
}

Stored<std::map<std::string, std::int64_t>> Store::AnalyticsCounters() {
    auto r = Query(db_, "SELECT counter_key, total FROM analytics_counters ORDER BY counter_key");
    if (!r) return Failure<std::map<std::string, std::int64_t>>("analytics", r.error);
    std::map<std::string, std::int64_t> counters;
    for (const auto& row : r.rows) counters[row.Text(0)] = row.Int(1);
    return Value(std::move(counters));
}

bool Store::AddNamedEvents(const std::string& uid, const std::vector<NamedEvent>& events, std::int64_t now) {
    std::string failure;
    const bool ok = db_.Transaction(
        [&](SqlConnection& c) {
            for (const auto& e : events) {
                auto r = c.Exec(
                    "INSERT INTO analytics_events (id, uid, name, parameter, value, created_at) VALUES (?, ?, ?, ?, ?, "
                    "?)",
                    {NewId(), uid, e.name, e.parameter, e.value, now});
                if (!r) {
                    failure = r.error;
                    return false;
                }
            }
            return true;
        },
        &failure);
    if (!ok) LogFailure("events", failure);
    return ok;
}

Stored<std::vector<NamedEventCount>> Store::NamedEventCounts() {
    auto r =
        Query(db_,
              "SELECT name, parameter, SUM(n) FROM (SELECT name, parameter, COUNT(*) AS n FROM analytics_events "
              "GROUP BY name, parameter UNION ALL SELECT name, parameter, SUM(events) AS n FROM analytics_event_days "
              "GROUP BY name, parameter) AS counted GROUP BY name, parameter ORDER BY name, parameter");
    if (!r) return Failure<std::vector<NamedEventCount>>("events", r.error);
    std::vector<NamedEventCount> counts;
    for (const auto& row : r.rows) counts.push_back({row.Text(0), row.Text(1), row.Int(2)});
    return Value(std::move(counts));
}

Stored<std::int64_t> Store::RollUpAnalytics(std::int64_t before) {
    constexpr const char* ADD_DAYS =
        "ON CONFLICT (day, name, parameter, value) DO UPDATE SET events = analytics_event_days.events + "
        "excluded.events";
    std::string failure;
    std::int64_t rolled = 0;
    const bool ok = db_.Transaction(
        [&](SqlConnection& c) {
            SqlResult r;
            if (db_.kind() == SqlDatabase::Kind::Postgres) {
                // The rows are deleted and counted in one statement: of two
                // processes rolling up at once, each row goes to one of them.
                r = c.Exec(std::string("WITH gone AS (DELETE FROM analytics_events WHERE created_at < ? "
                                       "RETURNING created_at, name, parameter, value), added AS ("
                                       "INSERT INTO analytics_event_days (day, name, parameter, value, events) "
                                       "SELECT created_at / ?, name, parameter, value, COUNT(*) FROM gone "
                                       "GROUP BY 1, 2, 3, 4 ") +
                               ADD_DAYS + ") SELECT COUNT(*) FROM gone",
                           {before, DAY_MS});
                if (r && !r.rows.empty()) rolled = r.rows[0].Int(0);
            } else {
                // SQLite has one writer at a time: the count and the delete
                // see the same rows.
                auto n = c.Exec("SELECT COUNT(*) FROM analytics_events WHERE created_at < ?", {before});
                if (!n) {
                    failure = n.error;
                    return false;
                }
                rolled = n.rows.empty() ? 0 : n.rows[0].Int(0);
                r = c.Exec(std::string("INSERT INTO analytics_event_days (day, name, parameter, value, events) "
                                       "SELECT created_at / ?, name, parameter, value, COUNT(*) FROM analytics_events "
                                       "WHERE created_at < ? GROUP BY 1, 2, 3, 4 ") +
                               ADD_DAYS,
                           {DAY_MS, before});
                if (r) r = c.Exec("DELETE FROM analytics_events WHERE created_at < ?", {before});
            }
            if (r) r = c.Exec("DELETE FROM analytics_batches WHERE created_at < ?", {before});
            if (!r) failure = r.error;
            return r.ok;
        },
        &failure);
    if (!ok) return Failure<std::int64_t>("analytics roll-up", failure);
    return Value(rolled);
}

// ---- Limits

Stored<bool> Store::TakeFromLimit(const std::string& key, double perSecond, double burst, double cost,
                                  std::int64_t nowMs) {
    // In microseconds: a bucket of `burst` units is `window` long, and a
    // request's cost is `spend` of it. The row's time `tat` is when the bucket is
    // full again; a request may go ahead when, with its cost added, that
    // time is at most one window ahead of now.
    const auto window = static_cast<std::int64_t>(burst * 1e6 / perSecond);
    const auto spend = static_cast<std::int64_t>(cost * 1e6 / perSecond);
    const std::int64_t now = nowMs * 1000;
    if (spend > window) return Value(false);
    // max(tat, now) + spend, written out (SQLite and PostgreSQL name max differently).
    const std::string next = "(CASE WHEN rate_limits.tat > ? THEN rate_limits.tat ELSE ? END) + ?";
    const std::string fits = "(" + next + ") - ? <= ?";
    const std::string sql =
        "INSERT INTO rate_limits (bucket_key, tat, allowed) VALUES (?, ?, 1) "
        "ON CONFLICT (bucket_key) DO UPDATE SET allowed = CASE WHEN " +
        fits + " THEN 1 ELSE 0 END, tat = CASE WHEN " + fits + " THEN " + next +
        " ELSE rate_limits.tat END RETURNING allowed";
    const SqlParams fitsParams{now, now, spend, now, window};
    SqlParams params{key, now + spend};
    params.insert(params.end(), fitsParams.begin(), fitsParams.end());
    params.insert(params.end(), fitsParams.begin(), fitsParams.end());
    params.insert(params.end(), {now, now, spend});
    auto r = Write(db_, sql, params);
    if (!r || r.rows.empty()) return Failure<bool>("limit", r.ok ? "no answer" : r.error);
    return Value(r.rows[0].Int(0) == 1);
}

Stored<std::int64_t> Store::SweepLimits(std::int64_t nowMs) {
    auto r = Write(db_, "DELETE FROM rate_limits WHERE tat < ?", {nowMs * 1000});
    if (!r) return Failure<std::int64_t>("limit sweep", r.error);
    return Value(r.changes);
}

}  // namespace quillmere::server
