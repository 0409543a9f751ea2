#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/JsonFwd.h"

namespace quillmere {

// One row of "/api/leaderboard". Names are cleaned for showing (OutsideText)
// by the client that hands them out.
struct LeaderboardFromApiItem {
    std::string id;  // the player's user id
    std::int32_t level = 0;
    std::string name;
    std::int32_t avatar = -1;  // from the users document, 0 to 9; -1 when it holds none

    bool operator==(const LeaderboardFromApiItem&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("id", self.id);
        v("level", self.level);
        v("name", self.name);
        v("avatar", self.avatar);
    }
};

// The answer of "/api/leaderboard": the top players, best first.
struct LeaderboardFromApi {
    std::vector<LeaderboardFromApiItem> leaderboard;  // in ranking order

    bool operator==(const LeaderboardFromApi&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("leaderboard", self.leaderboard);
    }
};

}  // namespace quillmere
