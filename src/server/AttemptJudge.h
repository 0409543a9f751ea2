#pragma once

#include <string>
#include <vector>

namespace quillmere::server {

struct Verdict {
    bool accepted = false;
    std::string reason;  // "accepted", or why the attempt is not ranked
    int replayScore = 0;
};

// Decides whether a posted tournament attempt is genuine.
class AttemptJudge {
public:
    virtual ~AttemptJudge() = default;
    // `board` is the tournament's stored board (one level record as JSON
    // text), `tournamentId` and `title` what the game sets on it before play.
    virtual Verdict Judge(const std::string& board, const std::string& tournamentId, const std::string& title,
                          const std::vector<int>& playback, int postedScore) const = 0;
};

}  // namespace quillmere::server
