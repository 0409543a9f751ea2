#pragma once

#include <optional>
#include <string>

#include "board/Level.h"
#include "platform/core/JsonFwd.h"

namespace quillmere {

// The answer of "/api/tournament": the tournament and its board as the JSON
// text of one level record. The title is cleaned for showing (OutsideText)
// by the client that hands it out.
struct TournamentFromApi {
    std::string id;
    std::string name;
    bool isRunning = false;  // sent by the server, not read by the game
    std::string level;  // the board: one level record as JSON text

    // The board; none (and why) when the text is not a level the game can play.
    std::optional<quillmere::Level> Level(std::string* why = nullptr) const;

    bool operator==(const TournamentFromApi&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("id", self.id);
        v("name", self.name);
        v("isRunning", self.isRunning);
        v("level", self.level);
    }
};

}  // namespace quillmere
