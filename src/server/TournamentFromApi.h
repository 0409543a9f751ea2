#pragma once

#include <string>

#include "platform/core/Json.h"

namespace quillmere {

// The answer of "/api/tournament": the tournament and its board as the JSON
// text of one level record.
struct TournamentFromApi {
    std::string id;
    std::string name;
    bool isRunning = false;
    std::string level;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("id", self.id);
        v("name", self.name);
        v("isRunning", self.isRunning);
        v("level", self.level);
    }
};

}  // namespace quillmere
