#pragma once

#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace quillmere {

// One row of "/api/leaderboard".
struct LeaderboardFromApiItem {
    std::string id;
    int level = 0;
    std::string name;
    int avatar = -1;  // from the users document, 0 to 9; -1 when it holds none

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
    std::vector<LeaderboardFromApiItem> leaderboard;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("leaderboard", self.leaderboard);
    }
};

}  // namespace quillmere
