#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Json.h"
#include "server/SqlDatabase.h"
#include "webapi/LeaderboardFromApi.h"
#include "webapi/TournamentResultsFromApi.h"

namespace quillmere::server {

enum class StoreStatus { Ok, NotFound, Conflict, Invalid, Failed };

// A stored value or why there is none. Failed means the database failed (the
// reason is logged); the other states are answers.
template <class T>
struct Stored {
    StoreStatus status = StoreStatus::Failed;
    T value{};
    std::string message;

    bool ok() const { return status == StoreStatus::Ok; }
};

struct UserRecord {
    std::string uid;
    std::string provider;  // "anonymous" or the provider of the account
    std::string subject;  // the provider's account id; empty for anonymous
    std::int64_t createdAt = 0;
};

struct GrantRecord {
    std::string id;
    std::string uid;
    std::string key;  // "game", "coins" or "freeNightSkips"
    std::string value;  // the saved-game text, or a number as text
    std::int64_t createdAt = 0;
    std::optional<std::int64_t> redeemedAt;
};

// A test store order. Its line of states: "created" -> "paid" -> "granted"
// -> "acknowledged"; a created order may instead be "cancelled", or read as
// "expired" once it is ORDER_LIFETIME_MS old.
struct OrderRecord {
    std::string id;
    std::string uid;
    std::string productId;
    int coins = 0;
    std::int64_t price = 0;  // cents
    std::string state;
    std::int64_t createdAt = 0;
    std::int64_t updatedAt = 0;  // the last change of state
};

// An order after an attempt to move it, and whether this attempt did.
struct OrderMove {
    OrderRecord order;
    bool moved = false;
};

struct TournamentRecord {
    std::string id;
    std::string name;
    std::string board;  // one level record as JSON text
    bool isRunning = true;
    std::int64_t createdAt = 0;
};

struct AttemptRecord {
    std::string id;
    std::string tournamentId;
    std::string uid;
    std::string name;
    int avatar = 0;
    int playerLevel = 0;
    int attempt = 0;
    int score = 0;
    std::string playback;  // the recording, "," between the integers; a rejected one keeps its start only
    bool accepted = false;
    std::string verdict;  // "accepted" or why it was rejected
    std::int64_t createdAt = 0;
};

struct NamedEvent {
    std::string name;  // "level_start", ...
    std::string parameter;  // "level", ...
    std::string value;  // the parameter's value as text
};

struct NamedEventCount {
    std::string name;
    std::string parameter;
    std::int64_t count = 0;
};

// Everything the server keeps, over either database. Every statement binds
// its values; times are ms since 1970 from the caller.
class Store final {
public:
    // A field value of a document write that becomes the server's time.
    static constexpr const char* SERVER_TIMESTAMP_KEY = "$serverTimestamp";
    // A document's JSON text may not grow beyond this by merging writes.
    static constexpr std::size_t MAX_DOCUMENT_BYTES = 1 << 20;

    // `campaignLevels` is the size of the game's level catalogue, what
    // stored levels are measured against (0: none known, any level from 1).
    Store(SqlDatabase& db, int campaignLevels) : db_(db), campaignLevels_(campaignLevels) {}

    bool Healthy();

    // ---- Accounts
    Stored<UserRecord> CreateUser(const std::string& provider, const std::string& subject, std::int64_t now);
    Stored<UserRecord> FindOrCreateProviderUser(const std::string& provider, const std::string& subject,
                                                std::int64_t now);
    Stored<UserRecord> FindUser(const std::string& uid);
    bool SaveRefreshToken(const std::string& uid, const std::string& tokenHash, std::int64_t now,
                          std::int64_t expiresAt);
    // Spends a refresh token and stores its successor; the uid it belongs to.
    // `newHash` must be the hash of the one successor of the token (the
    // token service derives it), so that a token spent within `graceMs`
    // whose successor is still unused is answered again, with the same
    // successor: the rotation is idempotent for a lost answer. Any other
    // token already spent is refused, and as it may have been stolen every
    // live token of its account is revoked with it.
    Stored<std::string> RotateRefreshToken(const std::string& tokenHash, const std::string& newHash, std::int64_t now,
                                           std::int64_t newExpiresAt, std::int64_t graceMs = 0);
    bool RevokeRefreshToken(const std::string& tokenHash, std::int64_t now);

    // ---- The "users" documents
    Stored<Json> ReadDocument(const std::string& uid);
    // Sets the given top-level fields, keeps the others. The caller has
    // checked the fields (CheckClientFields). Invalid, and nothing written,
    // when the result would exceed MAX_DOCUMENT_BYTES or have more fields
    // than JsonLimits lets an object have (it could not be read back).
    Stored<Json> MergeDocument(const std::string& uid, const Json& fields, std::int64_t now);
    Stored<bool> DeleteDocument(const std::string& uid);
    // Why a client may not write `fields`; nullopt when it may.
    std::optional<std::string> CheckClientFields(const std::string& uid, const Json& fields) const;
    Stored<std::vector<LeaderboardFromApiItem>> Leaderboard(int limit);

    // ---- Grants for the function "restore"
    Stored<GrantRecord> AddGrant(const std::string& uid, const std::string& key, const std::string& value,
                                 std::int64_t now);
    // Redeems every open grant of `key` at once: the sum for a number, the
    // newest text for "game" (0 or "" when there is none).
    Stored<Json> Redeem(const std::string& uid, const std::string& key, std::int64_t now);
    Stored<std::vector<GrantRecord>> Grants(const std::string& uid);

    // ---- The test store's orders
    static constexpr int MAX_OPEN_ORDERS = 5;  // created and unexpired, per user
    static constexpr std::int64_t ORDER_LIFETIME_MS = 30 * 60 * 1000;  // to pay a created order
    // A new "created" order; Conflict when the user has MAX_OPEN_ORDERS open
    // already, also when several processes create at once.
    Stored<OrderRecord> CreateOrder(const std::string& uid, const std::string& productId, int coins, std::int64_t price,
                                    std::int64_t now);
    // Moves the user's order from state `from` to `to` in one conditional
    // update, so that of any number of calls, in any process, one moves it
    // and the others read the state it left. NotFound for another user's
    // order. An expired order does not move.
    Stored<OrderMove> MoveOrder(const std::string& uid, const std::string& id, std::string_view from,
                                std::string_view to, std::int64_t now);
    Stored<std::vector<OrderRecord>> Orders(const std::string& uid, std::int64_t now);

    // ---- Tournaments
    Stored<TournamentRecord> AddTournament(const TournamentRecord& tournament);
    Stored<TournamentRecord> FindTournament(const std::string& id);
    Stored<std::vector<TournamentRecord>> Tournaments();
    // The running tournaments, newest first.
    Stored<std::vector<TournamentRecord>> RunningTournaments(int limit);
    Stored<bool> CloseTournament(const std::string& id);
    // Keeps the attempt and, when accepted, the player's best; ok once it is
    // committed, with whether it was ranked. An accepted attempt whose
    // recording another player already posted to the tournament is kept as
    // rejected (COPIED_VERDICT) and not ranked. A rejected attempt keeps the
    // first REJECTED_PLAYBACK_BYTES of its recording and the recording's
    // hash. Attempts posted at the same time share one commit. The answer's
    // message is the verdict kept.
    Stored<bool> RecordAttempt(const AttemptRecord& attempt);
    static constexpr const char* COPIED_VERDICT = "the recording was already posted by another player";
    // An accepted attempt whose recording is the start of one another player
    // posted to the tournament is likewise kept as rejected.
    static constexpr const char* NEAR_COPY_VERDICT = "the recording is the start of one another player posted";
    static constexpr std::size_t REJECTED_PLAYBACK_BYTES = 256;
    Stored<std::vector<TournamentResultFromApi>> Ranking(const std::string& tournamentId, int limit);
    Stored<std::vector<AttemptRecord>> Attempts(const std::string& tournamentId);
    // The ranked attempt of `uid` (the best accepted one) with its whole
    // recording; NotFound when the player has none ranked.
    Stored<AttemptRecord> RankedRecording(const std::string& tournamentId, const std::string& uid);

    // ---- Analytics
    // Adds a batch of counters once: a batch id already seen counts nothing
    // (value false).
    Stored<bool> AddAnalyticsBatch(const std::string& uid, const std::string& batchId,
                                   const std::vector<std::pair<std::string, std::int64_t>>& counters, std::int64_t now);
    Stored<std::map<std::string, std::int64_t>> AnalyticsCounters();
    bool AddNamedEvents(const std::string& uid, const std::vector<NamedEvent>& events, std::int64_t now);
    Stored<std::vector<NamedEventCount>> NamedEventCounts();

    // Rows older than `before` of the named events become counts by day
    // (analytics_event_days) and the batch ids older than it are forgotten;
    // the number of event rows rolled up. Safe to run from several
    // processes at once: each row is counted once.
    Stored<std::int64_t> RollUpAnalytics(std::int64_t before);

    // ---- Limits every process on the database shares
    // Whether the limits are best kept here: on PostgreSQL, where many
    // processes share the database and a limit's row is unlogged. A SQLite
    // file serves one process, and every write to it waits for the disk.
    bool KeepsLimits() const { return db_.kind() == SqlDatabase::Kind::Postgres; }
    // A limit of `perSecond` on average with bursts of `burst`, as a
    // "generic cell rate" bucket: one row per key holds the time at which
    // the key's bucket is full again, and a request takes `cost` from it in
    // one statement (one round trip). True when it may go ahead; Failed
    // when the database failed (the caller decides).
    Stored<bool> TakeFromLimit(const std::string& key, double perSecond, double burst, double cost, std::int64_t nowMs);
    // Forgets the buckets that are full again by `nowMs`; the number forgotten.
    Stored<std::int64_t> SweepLimits(std::int64_t nowMs);

    static std::string IsoTimeUtc(std::int64_t ms);

private:
    struct PendingAttempt {
        const AttemptRecord* attempt;
        bool done = false;
        bool ok = false;
        bool ranked = false;
        std::string verdict;  // as kept
    };
    bool WriteAttempts(const std::vector<PendingAttempt*>& batch);

    SqlDatabase& db_;
    int campaignLevels_ = 0;
    std::mutex groupMutex_;
    std::condition_variable groupDone_;
    std::vector<PendingAttempt*> queued_;
    bool committing_ = false;
};

}  // namespace quillmere::server
