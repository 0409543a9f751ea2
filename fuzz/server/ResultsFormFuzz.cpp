// The results post as the server takes it: the URL-encoded form, its fields
// and the playback text, then the replay of whatever parses on a small board.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/Level.h"
#include "server/ReplayJudge.h"
#include "server/TournamentResultsForm.h"

namespace {

const std::string& Board() {
    static const std::string board = [] {
        quillmere::Level level(4, 4);
        level.SetTile(0, 0, quillmere::Tiles::Gem(0));
        level.SetTile(2, 1, quillmere::Tile::Stone);
        level.SetTile(3, 3, quillmere::Tiles::Gem(1));
        return level.ToString();
    }();
    return board;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    // A small cap keeps each replay short; the parsing is the same at any cap.
    auto form = quillmere::server::TournamentResultsForm::Parse(body, 512);
    if (!form) return 0;
    const quillmere::server::ReplayJudge judge;
    judge.Judge(Board(), form->tournamentId, form->name, form->playback, form->score);
    return 0;
}
