#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/Level.h"
#include "platform/core/Json.h"

namespace quillmere {

// The web API's answers, read tolerantly: a missing field keeps its default,
// unknown fields are ignored. Names and titles are cleaned for showing
// (OutsideText) by the clients that hand these out.

struct LeaderboardFromApiItem {
    std::string id;  // the player's user id
    std::int32_t level = 0;
    std::string name;
    std::int32_t avatar = -1;  // the player's avatar, 0 to 9; -1 when the answer names none

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("id", self.id);
        v("level", self.level);
        v("name", self.name);
        v("avatar", self.avatar);
    }
};

struct LeaderboardFromApi {
    std::vector<LeaderboardFromApiItem> leaderboard;  // in ranking order

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("leaderboard", self.leaderboard);
    }
};

struct TournamentFromApi {
    std::string id;
    std::string name;
    bool isRunning = false;  // sent by the server, not read by the game
    std::string level;       // the board: one level record as JSON text

    // The board; none (and why) when the text is not a level the game can play.
    std::optional<quillmere::Level> Level(std::string* why = nullptr) const;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("id", self.id);
        v("name", self.name);
        v("isRunning", self.isRunning);
        v("level", self.level);
    }
};

struct TournamentResultFromApi {
    std::string id;  // the player's user id
    std::int32_t level = 0;
    std::int32_t score = 0;
    std::string name;
    std::string playback;  // sent by the server, not read by the game

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("id", self.id);
        v("level", self.level);
        v("score", self.score);
        v("name", self.name);
        v("playback", self.playback);
    }
};

struct TournamentResultsFromApi {
    std::vector<TournamentResultFromApi> results;  // in ranking order
    // False when the back end refused the attempt posted (a score its replay
    // of the moves does not give, a closed tournament); the ranking comes
    // all the same, without the attempt. Why it was refused is in `error`,
    // for the log.
    bool accepted = true;
    std::string error;
    // Not in the JSON: the answer's HTTP status. 409 says the tournament is
    // closed; 422 that this attempt was judged and not accepted.
    int status = 0;

    // Only a ranking answers a post: an error body (no "results" list, or a
    // status other than a verdict's) is never read as one.
    static bool IsAnswer(int httpStatus, const Json& body) {
        const auto results = body.find("results");
        return (httpStatus == 200 || httpStatus == 409 || httpStatus == 422) && results != body.end() && results->is_array();
    }
    bool TournamentClosed() const { return status == 409; }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("results", self.results);
        v("accepted", self.accepted);
        v("error", self.error);
    }
};

}  // namespace quillmere
