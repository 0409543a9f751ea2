#pragma once

#include <string>
#include <vector>

namespace quillmere {

// A finished tournament attempt whose result the back end has not judged
// yet. It is kept in the saved game, in the same save that ends the attempt,
// and leaves it only once the back end has answered with a verdict
// (accepted, rejected, or the tournament closed); without an answer it is
// posted again at a later start. `uid` is the account that played it: it
// is posted only by that account.
struct TournamentAttempt {
    std::string tournamentId;
    std::string uid;
    int attempt = 0;  // the player's `tournamentAttemps` for this attempt
    int score = 0;
    std::vector<int> playback;  // the seed, then the moves

    friend bool operator==(const TournamentAttempt&, const TournamentAttempt&) = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("tournamentId", self.tournamentId);
        v("uid", self.uid);
        v("attempt", self.attempt);
        v("score", self.score);
        v("playback", self.playback);
    }
};

}  // namespace quillmere
