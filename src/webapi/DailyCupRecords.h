#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Json.h"

namespace quillmere {

// The answer of "/api/dailyCup": today's cup, played as a tournament under
// `id`. A back end without a cup today answers an error, which reads with
// an empty `id`.
struct DailyCupFromApi {
    std::string id;
    std::string name;
    std::string date;
    std::int64_t secondsLeft = 0;
    std::int64_t endsAt = 0;  // milliseconds since the epoch

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("id", self.id);
        v("name", self.name);
        v("date", self.date);
        v("secondsLeft", self.secondsLeft);
        v("endsAt", self.endsAt);
    }
};

// The answer of "/api/tournamentRecording": a player's ranked attempt with
// its recording ("seed,swipe,swipe,..."). Not found, it reads with an empty
// `playback`.
struct TournamentRecordingFromApi {
    std::string tournamentId;
    std::string id;  // the player's user id
    std::string name;
    std::int32_t level = 0;
    std::int32_t score = 0;
    std::string playback;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("tournamentId", self.tournamentId);
        v("id", self.id);
        v("name", self.name);
        v("level", self.level);
        v("score", self.score);
        v("playback", self.playback);
    }
};

}  // namespace quillmere
