#pragma once

#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace quillmere {

// One ranked player of a tournament. The recording of their best attempt is
// the operator's only: a published one could be posted again by anyone.
struct TournamentResultFromApi {
    std::string id;
    int level = 0;
    int score = 0;
    std::string name;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("id", self.id);
        v("level", self.level);
        v("score", self.score);
        v("name", self.name);
    }
};

// The answer of "/api/tournamentResults": the ranking, best first.
struct TournamentResultsFromApi {
    std::vector<TournamentResultFromApi> results;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("results", self.results);
    }
};

}  // namespace quillmere
