#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace quillmere {

// One ranked player of a tournament. The recording of their best attempt is
// not in it: a published one could be posted again by anyone (it is served
// one player at a time by "/api/tournamentRecording").
struct TournamentResultFromApi {
    std::string id;  // the player's user id
    std::int32_t level = 0;
    std::int32_t score = 0;
    std::string name;

    bool operator==(const TournamentResultFromApi&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("id", self.id);
        v("level", self.level);
        v("score", self.score);
        v("name", self.name);
    }
};

// The answer of "/api/tournamentResults": the ranking, best first, and what
// became of the attempt posted.
struct TournamentResultsFromApi {
    std::vector<TournamentResultFromApi> results;  // in ranking order
    // False when the back end refused the attempt posted (a score its replay
    // of the moves does not give, a closed tournament); the ranking comes
    // all the same, without the attempt.
    bool accepted = true;
    // Why it was refused, for the log; sent only with a refusal.
    std::optional<std::string> error;
    // Not in the JSON: the answer's HTTP status. 409 says the tournament is
    // closed; 422 that this attempt was judged and not accepted.
    int status = 0;

    bool operator==(const TournamentResultsFromApi&) const = default;

    // Only a ranking answers a post: an error body (no "results" list, or a
    // status other than a verdict's) is never read as one.
    static bool IsAnswer(int httpStatus, const Json& body) {
        const auto results = body.find("results");
        return (httpStatus == 200 || httpStatus == 409 || httpStatus == 422) && results != body.end() &&
               results->is_array();
    }
    bool TournamentClosed() const { return status == 409; }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("results", self.results);
        v("accepted", self.accepted);
        v("error", self.error, json::OmitUnset);
    }
};

}  // namespace quillmere
