// Prepares a data folder for the load test: players with documents (for the
// leaderboard), the tournament "load", one player's id token, and the body of
// a valid results post by that player, and that player's uid; and
// tokens.txt, "uid id-token" of the first 64 players, for the document writes.
//   server_load_fixture DATA_DIR PLAYERS [DATABASE]
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "LoadBoard.h"
#include "board/LevelData.h"
#include "platform/core/Files.h"
#include "platform/core/TextAssets.h"
#include "server/Migrations.h"
#include "server/Store.h"
#include "server/TokenSecret.h"
#include "server/TokenService.h"

using namespace quillmere;
using namespace quillmere::server;

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: server_load_fixture DATA_DIR PLAYERS [DATABASE]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    int players = 0;
    std::from_chars(argv[2], argv[2] + std::char_traits<char>::length(argv[2]), players);
    std::filesystem::create_directories(dir);
    std::string error;
    const std::string location = argc == 4 ? std::string(argv[3]) : (dir / "server.db").string();
    auto db = SqlDatabase::Open(location, 1, &error);
    if (!db || !Migrations::Migrate(*db, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto secret = TokenSecret::Load(std::nullopt, dir, &error);
    if (!secret) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Store store(*db, LevelData::Load(TextAssets()).MaxLevel());
    const auto now = SystemClock()();
    std::string poster;
    std::vector<std::string> writers;
    for (int i = 0; i < players; ++i) {
        auto user = store.CreateUser("anonymous", "", now);
        if (!user.ok()) return 1;
        store.MergeDocument(user.value.uid,
                            Json{{"name", "Player " + std::to_string(i)}, {"level", 1 + (i * 37) % 400}}, now);
        if (i == 0) poster = user.value.uid;
        if (i < 64) writers.push_back(user.value.uid);
    }
    // A database kept from an earlier run already has it.
    store.AddTournament({bench::TOURNAMENT_ID, bench::TOURNAMENT_NAME, bench::LoadBoard(), true, now});

    TokenSettings settings;
    settings.secret = *secret;
    settings.idTokenSeconds = 24 * 3600;
    const TokenService tokens(settings, SystemClock());
    const bench::LoadAttempt attempt = bench::PlayLoadAttempt(4242);
    std::string escaped;
    for (char c : attempt.PlaybackText()) escaped += c == ',' ? std::string("%2C") : std::string(1, c);
    const std::string body = "uid=" + poster +
                             "&name=Loader&avatar=1&level=20&tournamentAttemps=1&tournamentId=" + bench::TOURNAMENT_ID +
                             "&score=" + std::to_string(attempt.score) + "&playback=" + escaped;
    std::string writerTokens;
    for (const auto& uid : writers) writerTokens += uid + " " + tokens.IssueIdToken(uid, "anonymous") + "\n";
    if (!WriteTextFileAtomically(dir / "token.txt", tokens.IssueIdToken(poster, "anonymous")) ||
        !WriteTextFileAtomically(dir / "tokens.txt", writerTokens) ||
        !WriteTextFileAtomically(dir / "results-body.txt", body) || !WriteTextFileAtomically(dir / "uid.txt", poster)) {
        return 1;
    }
    std::printf("%d players, attempt of %zu moves scoring %d\n", players, attempt.playback.size() - 1, attempt.score);
    return 0;
}
