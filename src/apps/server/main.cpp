// quillmere-server: the back end (serve) and the operator's commands on its
// database (tournaments, grants, users, results).
#include <CLI/CLI.hpp>

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "apps/server/DailyBoards.h"
#include "board/LevelData.h"
#include "board/TournamentId.h"
#include "platform/app/CommandLine.h"
#include "platform/core/Files.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/TextAssets.h"
#include "server/JsonLimits.h"
#include "server/ApiServer.h"
#include "server/DailyCup.h"
#include "server/HttpServer.h"
#include "server/Migrations.h"
#include "server/ReplayJudge.h"
#include "server/SafeText.h"
#include "server/SavedGameCheck.h"
#include "server/SqlDatabase.h"
#include "server/Store.h"
#include "server/TokenSecret.h"
#include "server/TokenService.h"
#include "server/TournamentResultsForm.h"

namespace fs = std::filesystem;
using namespace quillmere;
using namespace quillmere::server;

namespace {

// The same value that the argument parser uses, so a mistake that shows only after parsing, such
// as --tls-cert without --tls-key, ends the process with the same code. Failures at run time, such
// as a database that does not open, end with Fail's default of 1.
constexpr int EXIT_USAGE = platform::CommandLine::EXIT_USAGE;
// Both ends are allowed: main takes 1 and 1000000 and turns away 0 and 1000001. It bounds one
// grant, not the sum of a player's grants.
constexpr int MAX_GRANT = 1000000;  // coins or night skips in one grant

// The options that the commands share. main holds one instance and binds each command's --data-dir
// and --database to it, so whichever command was given, its values land here and go on to
// OpenDatabase.
struct Common {
    std::string dataDir;
    std::string database;  // a PostgreSQL URL or a SQLite path; default: server.db in the data folder
};

// Tries XDG_DATA_HOME, then HOME, then a relative name, and takes a variable that is set but empty
// as unset. With XDG_DATA_HOME=/srv/data the result is /srv/data/quillmere-server; with only
// HOME=/home/op it is /home/op/.local/share/quillmere-server.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "quillmere-server").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "quillmere-server").string();
    // Relative to the working directory: started from another directory, the server would look for
    // its database and secret there.
    return "quillmere-server-data";
}

// The number of levels in the game's catalogue (its assets folder, found as
// the game finds it), which stored levels are measured against.
int CampaignLevels() { return LevelData::Load(TextAssets()).MaxLevel(); }

// Prints to stderr, so stdout carries only a command's results, and returns the code so that a
// command can end with "return Fail(...)". Functions that return something else call it for the
// message alone and give their own null or false.
int Fail(const std::string& line, int code = 1) {
    std::cerr << "quillmere-server: " << line << "\n";
    return code;
}

// Warns about the data folder and the files in it that other users may open.
void WarnAboutOpenPermissions(const std::string& dataDir) {
    const fs::path dir(dataDir);
    // Only the bits of group and others count. A file of mode 0640 shares 0040 with this mask and
    // is reported; one of mode 0600 shares nothing and passes silently.
    constexpr auto others = fs::perms::group_all | fs::perms::others_all;
    // These are the default names inside the data folder; a SQLite file that --database puts
    // elsewhere is not looked at. The -wal and -shm files are SQLite's companions of server.db,
    // and the first of them can hold rows not yet moved into the main file.
    for (const fs::path& path :
         {dir, dir / "server.db", dir / "server.db-wal", dir / "server.db-shm", dir / "token-secret"}) {
        // The overload with an error code does not throw. A missing path is ordinary here: a first
        // start has no files yet, and a server on PostgreSQL has no server.db at all.
        std::error_code ec;
        const auto status = fs::status(path, ec);
        if (ec || !fs::exists(status)) continue;
        if ((status.permissions() & others) != fs::perms::none)
            Log::Warning(path.string() +
                         " can be read by other users than its owner; it holds the accounts (chmod go= it)");
    }
}

// Opens and migrates the database; null after printing why.
std::unique_ptr<SqlDatabase> OpenDatabase(const Common& common, int connections) {
    // Makes the data folder, settles where the database is, opens it, then migrates it. Each step
    // that fails prints its own message, so callers only test for null and return 1. The folder is
    // made even for PostgreSQL, because the token secret may be kept in it.
    std::error_code ec;
    // create_directories returns true only when it made the folder. For one that was there already
    // it returns false and leaves ec clear, which is how the two cases are told apart below.
    const bool created = fs::create_directories(common.dataDir, ec);
    if (ec) {
        Fail("cannot create the data folder " + common.dataDir + ": " + ec.message());
        return nullptr;
    }
    // A folder we make holds the database and the token secret: owner only.
    // One that exists already keeps the permissions its owner gave it.
    if (created) fs::permissions(common.dataDir, fs::perms::owner_all, fs::perm_options::replace, ec);
    // Runs before the database is opened, so the files it finds are those of earlier runs.
    WarnAboutOpenPermissions(common.dataDir);
    // QUILLMERE_DATABASE keeps a URL with a password out of the process list.
    std::string location = common.database;
    // The --database option wins, then the environment, then server.db in the data folder. An
    // empty setting counts as none, so QUILLMERE_DATABASE="" still leads to the SQLite file.
    if (location.empty()) {
        if (const char* setting = std::getenv("QUILLMERE_DATABASE"); setting && *setting) location = setting;
    }
    if (location.empty()) location = (fs::path(common.dataDir) / "server.db").string();
    std::string error;
    auto db = SqlDatabase::Open(location, connections, &error);
    if (!db) {
        Fail(error);
        return nullptr;
    }
    // Each command opens its database through here, so even a plain listing brings an older schema
    // up to date first. No caller gets a database whose migration failed.
    if (!Migrations::Migrate(*db, &error)) {
        Fail("cannot bring the database schema up to date: " + error);
        return nullptr;
    }
    return db;
}

std::int64_t Now() { return SystemClock()(); }

// The issuers of provider sign-in, from a JSON file:
// [{"issuer": "...", "provider": "google.com", "audiences": ["client id"], "keys": {"kid": "PEM"}}]
bool ReadProviders(const std::string& path, std::vector<ProviderIssuer>& out) {
    // Appends one ProviderIssuer to out for each item of the list. On false, out may already hold
    // the items before the bad one; Serve gives up then, so the partial list is not used.
    std::string error;
    auto text = ReadTextFile(path, &error);
    // The comma runs Fail for its message, drops its exit code and returns false.
    if (!text) return Fail(error), false;
    auto j = JsonLimits::Parse(*text, &error);
    // Covers two cases: text that does not parse, where the parser's error is appended, and valid
    // JSON that is not a list, where there is no such error to add.
    if (!j || !j->is_array()) return Fail(path + ": expected a JSON list of issuers" + (j ? "" : ": " + error)), false;
    for (const auto& item : *j) {
        // A field that is missing or of the wrong type is left empty rather than reported at once;
        // the check at the end of the loop then catches the required ones. contains is also false
        // for an item that is not an object, so such an item ends up at the same check.
        ProviderIssuer p;
        if (item.contains("issuer") && item["issuer"].is_string()) p.issuer = item["issuer"].get<std::string>();
        if (item.contains("provider") && item["provider"].is_string()) p.provider = item["provider"].get<std::string>();
        if (item.contains("audiences") && item["audiences"].is_array()) {
            for (const auto& a : item["audiences"]) {
                if (a.is_string()) p.audiences.push_back(a.get<std::string>());
            }
        }
        if (item.contains("keys") && item["keys"].is_object()) {
            // Key id to PEM text. Entries that are not strings are passed over, so an object with
            // no string in it leaves keysPem empty and fails the check below.
            for (const auto& [kid, pem] : item["keys"].items()) {
                if (pem.is_string()) p.keysPem[kid] = pem.get<std::string>();
            }
        }
        // One incomplete item refuses the whole file, so the server does not start with some of
        // its issuers missing. "provider" is not in the check and may stay empty.
        if (p.issuer.empty() || p.audiences.empty() || p.keysPem.empty())
            return Fail(path + ": every issuer needs \"issuer\", \"audiences\" and \"keys\""), false;
        out.push_back(std::move(p));
    }
    return true;
}

// Simulating a board plays it on this many threads, beside the players.
constexpr int DAILY_BOARD_THREADS = 2;

// Runs the server until it is stopped and returns the process's exit code. Everything that can
// fail is done before the stopper thread exists: recipe, database, secret, issuers, then binding
// the port. A std::thread destroyed without being joined ends the process, so an early return
// placed after its start would have to join it first.
int Serve(const Common& common, ServerOptions options, int connections, const std::string& providersFile,
          const std::string& issuer, const std::string& audience, const std::string& dailyRecipe) {
    // Stays empty without --daily-recipe, and is handed to DailyCup in either case.
    server::DailyBoardMaker maker;
    std::string error;
    // Read before the database is opened, so a bad recipe ends the run with the usage code and
    // without making a data folder.
    if (!dailyRecipe.empty()) {
        auto recipe = DailyBoards::ReadRecipe(dailyRecipe, &error);
        if (!recipe) return Fail(error, EXIT_USAGE);
        maker = DailyBoards::Maker(std::move(*recipe), DAILY_BOARD_THREADS);
    }
    auto db = OpenDatabase(common, connections);
    if (!db) return 1;
    TokenSettings settings;
    settings.issuer = issuer;
    settings.audience = audience;
    // The secret can be given only by the environment, not by an option, which keeps it out of the
    // process list. An empty variable is passed on as no setting; Load also gets the data folder,
    // for the token-secret file.
    std::optional<std::string> secretSetting;
    if (const char* s = std::getenv("QUILLMERE_TOKEN_SECRET"); s && *s) secretSetting = s;
    auto secret = TokenSecret::Load(secretSetting, common.dataDir, &error);
    if (!secret) return Fail(error);
    settings.secret = *secret;
    // Without --providers the list of issuers stays empty and nothing is read. ReadProviders has
    // printed the reason when it returns false.
    if (!providersFile.empty() && !ReadProviders(providersFile, settings.providers)) return 1;

    // Signals are taken by one thread that stops the server; the workers
    // never see them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A new thread inherits the mask of the one that starts it, so this has to come before the
    // stopper and before Run. A thread with SIGTERM unblocked could take the signal by its default
    // action, which kills the process at once, and sigwait needs the signals blocked as well.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // Built from the bottom up: the store on the database, then the server on the store, the
    // tokens and the judge. Locals are destroyed in reverse, so the server is gone before the
    // store, and the store before the database.
    Store store(*db, CampaignLevels());
    TokenService tokens(settings, SystemClock());
    ReplayJudge judge;
    ApiServer api(options, store, tokens, judge);
    // Boards made ahead (open-daily) are opened on their day even without
    // a recipe here.
    DailyCup daily(store, *db, std::move(maker));
    api.SetDailyCup(&daily);
    // Separate from Run, so a port that is taken is reported as a plain failure while there is no
    // thread to stop yet.
    if (!api.Bind(&error)) return Fail(error);
    // Prints api.port() and not options.port: with --port 0 only the bound server knows which port
    // it got.
    Log::Info("quillmere-server listening on " + options.host + ":" + std::to_string(api.port()) + " (" +
              (db->kind() == SqlDatabase::Kind::Postgres ? "PostgreSQL" : "SQLite") + ", schema " +
              std::to_string(Migrations::CurrentVersion(*db)) + ")");
    // Captures the locals of Serve by reference, which holds because the thread is joined before
    // Serve returns.
    std::thread stopper([&] {
        int received = 0;
        sigwait(&signals, &received);
        Log::Info("quillmere-server stopping");
        api.Stop();
    });
    // Holds the main thread until the server ends, normally because the stopper called Stop.
    api.Run();
    // Run could also return with no signal received; the stopper would then sit in sigwait and
    // join would never finish. The signal goes to that one thread, where it is blocked, so sigwait
    // takes it and the process is not killed. The stopper then calls Stop on a server whose Run
    // has already ended.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return 0;
}

// Players' text reaches the operator's terminal only escaped: a name could
// otherwise hold escape sequences that the terminal carries out.
std::string Shown(std::string_view text) { return SafeText::Escape(text); }

// One line per attempt, in the order given. The verdict is printed only for a rejected attempt,
// where it is the reason.
void PrintAttemptTable(const std::vector<AttemptRecord>& attempts) {
    for (const auto& a : attempts) {
        std::cout << "  " << Store::IsoTimeUtc(a.createdAt) << "  " << Shown(a.uid) << "  " << Shown(a.name)
                  << "  score " << a.score << "  attempt " << a.attempt << "  "
                  << (a.accepted ? "accepted" : "REJECTED: " + a.verdict) << "\n";
    }
}

}  // namespace

// Declares the commands with their options, parses, then runs the one block whose command was
// given. CLI11 keeps references to the variables bound here, so they have to live until parsing is
// done. serve branches off first; the others check what they can of their input, share one
// database and Store, and each block returns the exit code.
int main(int argc, char** argv) {
    // Every file the server makes (the database and its journal, the token
    // secret) is its owner's only.
    umask(0077);
    CLI::App app{
        "The back end of Quillmere: serve runs its web API (accounts, cloud saves, tournaments whose results\n"
        "are checked by replaying them; SQLite in the data folder, or PostgreSQL); the other commands are the\n"
        "operator's, on the same database. Each command has its own --help."};
    platform::CommandLine::Prepare(
        app, "quillmere-server",
        "  quillmere-server serve --port 8080\n"
        "  quillmere-server tournament add --id winter-cup --name \"Winter cup\" --levels cup.json --number 1\n"
        "  quillmere-server results winter-cup\n"
        "  QUILLMERE_DATABASE=postgresql://quillmere@db/quillmere quillmere-server serve\n");
    // Exactly one command has to be given, and none is an error of the parser. The chain of
    // parsed() tests after parsing relies on this.
    app.require_subcommand(1);
    Common common;
    // Set before addCommon runs, because capture_default_str copies the value of that moment into
    // the help text.
    common.dataDir = DefaultDataDir();
    // Gives the two shared options to each command rather than to the program, so they are written
    // after the command: "results winter-cup --data-dir /srv/q".
    const auto addCommon = [&](CLI::App* command) {
        command->add_option("--data-dir", common.dataDir, "the server's data folder (database, token secret)")
            ->capture_default_str();
        // Shows no captured default, since an empty string is what tells OpenDatabase to go on to
        // the environment and then to server.db.
        command->add_option(
            "--database", common.database,
            "postgresql://... for PostgreSQL, or a SQLite file (default: the setting QUILLMERE_DATABASE, else "
            "server.db in the data folder)");
    };

    // The defaults in the help are the initial values of these members, read by
    // capture_default_str; a new default belongs in ServerOptions, not here.
    ServerOptions options;
    std::string providersFile;
    std::string issuer = "quillmere-server";
    std::string audience = "quillmere";
    auto* serve = app.add_subcommand("serve", "serve the HTTP API");
    addCommon(serve);
    serve->add_option("--port", options.port, "TCP port (0 picks a free one)")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    serve->add_option("--host", options.host, "address to listen on")->capture_default_str();
    serve->add_option("--threads", options.threads, "worker threads (and database connections)")
        ->capture_default_str()
        ->check(CLI::Range(1, 1024));
    // Used by serve alone. The operator's commands have no such option and open two connections.
    int connections = 16;
    serve->add_option("--db-connections", connections, "database connections of this process")
        ->capture_default_str()
        ->check(CLI::Range(1, 512));
    // Describes settings that have no option. QUILLMERE_TOKEN_SECRET is read in Serve and
    // QUILLMERE_METRICS_TOKEN after parsing below, so a change of either name has to be made in
    // both places. The JSON sample has to match what ReadProviders takes.
    serve->footer(
        "The id tokens' signing key is the setting QUILLMERE_TOKEN_SECRET (at least 32 characters; the same in every "
        "process sharing a database), else the file token-secret in the data folder, made at the first start.\n"
        "/metrics answers clients on loopback only, or, with the setting QUILLMERE_METRICS_TOKEN, whoever sends that "
        "token as \"Authorization: Bearer ...\".\n"
        "The limits (--user-rate, --signup-rate, --refresh-rate, --analytics-per-day) are kept in PostgreSQL, so every "
        "process on one database shares them (with SQLite, which serves one process, in the process); "
        "--connections-per-address and --max-connections are per process.\n"
        "--providers: [{\"issuer\": \"https://accounts.google.com\", \"provider\": \"google.com\", "
        "\"audiences\": [\"<client id>\"], \"keys\": {\"<kid>\": \"<PEM public key>\"}}, ...]");
    serve->add_option("--user-rate", options.userRequestsPerSecond, "requests per second per user (0: no limit)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    serve->add_option("--user-burst", options.userBurst, "burst of requests per user")->capture_default_str();
    serve
        ->add_option("--signup-rate", options.signUpsPerSecond,
                     "anonymous sign-ups per second per address (0: no limit)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    serve
        ->add_option("--refresh-rate", options.refreshesPerSecond,
                     "token refreshes per second per address (0: no limit)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    serve
        ->add_option("--connections-per-address", options.maxConnectionsPerAddress,
                     "open connections one client address may hold")
        ->capture_default_str()
        ->check(CLI::Range(1, 100000));
    serve
        ->add_option("--max-connections", options.maxConnections,
                     "open connections in all; then the one idle longest is closed for a new one")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000000));
    serve
        ->add_option("--idle-timeout", options.idleTimeoutSeconds,
                     "seconds a client's connection may wait for its next request")
        ->capture_default_str()
        ->check(CLI::Range(1, 3600));
    serve
        ->add_option("--trusted-proxy", options.trustedProxies,
                     "a proxy (address or prefix like 10.0.0.0/8) whose X-Forwarded-For names the client; repeatable")
        ->check([](const std::string& entry) {
            const std::string address = entry.substr(0, entry.find('/'));
            // Looks the address up in a list of just itself, which fails only for text that does
            // not read as an address. CLI11 takes an empty string as success and anything else as
            // the error to show.
            return AddressInList(address, {address}) ? std::string() : "not an IP address or prefix: " + entry;
        });
    serve
        ->add_option("--analytics-per-day", options.analyticsPerDay,
                     "analytics events and counter batches one user may post a day (0: no cap)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    serve
        ->add_option("--analytics-retention-days", options.analyticsRetentionDays,
                     "days analytics events are kept as posted, then counted by day (0: kept)")
        ->capture_default_str()
        ->check(CLI::Range(0, 100000));
    serve->add_option("--max-playback", options.maxPlayback, "recording entries accepted in a results post")
        ->capture_default_str();
    serve
        ->add_option("--tls-cert", options.tlsCertificateFile,
                     "PEM certificate chain: serve HTTPS only (with --tls-key)")
        ->check(CLI::ExistingFile);
    serve->add_option("--tls-key", options.tlsKeyFile, "PEM private key of --tls-cert")->check(CLI::ExistingFile);
    serve->add_option("--providers", providersFile, "JSON file of the accepted sign-in issuers and their public keys")
        ->check(CLI::ExistingFile);
    serve->add_option("--token-issuer", issuer, "\"iss\" of our id tokens")->capture_default_str();
    serve->add_option("--token-audience", audience, "\"aud\" of our id tokens")->capture_default_str();
    std::string dailyRecipe;
    serve
        ->add_option("--daily-recipe", dailyRecipe,
                     "a level generator recipe: open a daily cup each day (UTC) on a board the hint bot has won")
        ->check(CLI::ExistingFile);

    auto* tournament = app.add_subcommand("tournament", "publish, list and close tournaments");
    tournament->require_subcommand(1);
    // tid is bound to tournament add, tournament close and results alike. That works because one
    // run has one command, so only one of them ever writes it.
    std::string tid, tname, levelsFile;
    int number = 0;
    auto* tAdd = tournament->add_subcommand("add", "publish a tournament board from a level file");
    addCommon(tAdd);
    tAdd->add_option("--id", tid, "tournament id (used in links)")->required();
    tAdd->add_option("--name", tname, "the tournament's title")->required();
    tAdd->add_option("--levels", levelsFile, "a level file ({\"levels\": [...]})")
        ->required()
        ->check(CLI::ExistingFile);
    // The parser can only refuse zero and negative numbers; whether the file has that many levels
    // is known once BoardFromLevelFile has read it.
    tAdd->add_option("--number", number, "which level of the file (1 = first)")->required()->check(CLI::PositiveNumber);
    auto* tDaily = tournament->add_subcommand(
        "open-daily", "make the daily cups' boards of today and the next days, opening today's");
    addCommon(tDaily);
    std::string recipeFile;
    int days = 1;
    tDaily->add_option("--recipe", recipeFile, "a level generator recipe")->required()->check(CLI::ExistingFile);
    tDaily->add_option("--days", days, "how many days from today")->capture_default_str()->check(CLI::Range(1, 366));
    auto* tList = tournament->add_subcommand("list", "list tournaments");
    addCommon(tList);
    auto* tClose = tournament->add_subcommand("close", "stop accepting results of a tournament");
    addCommon(tClose);
    tClose->add_option("id", tid, "tournament id")->required();

    auto* grant = app.add_subcommand(
        "grant", "give a player coins, free night skips or a saved game, redeemed once by \"restore\"");
    addCommon(grant);
    // gvalue stays text because its meaning depends on the key: a number for coins and
    // freeNightSkips, a file's path for game. So it is checked after parsing, not by an option
    // check.
    std::string guid, gkey, gvalue;
    grant->add_option("uid", guid, "the player's user id")->required();
    // Leaves three possible keys, so the branch after parsing that is not "game" deals with the
    // two numbers only.
    grant->add_option("key", gkey, "coins, freeNightSkips or game")
        ->required()
        ->check(CLI::IsMember({"coins", "freeNightSkips", "game"}));
    grant->add_option("value", gvalue, "the number, or for game a saved-game file")->required();

    auto* user = app.add_subcommand("user", "look at accounts");
    user->require_subcommand(1);
    auto* uShow = user->add_subcommand("show", "an account, its document, its grants and its test store orders");
    addCommon(uShow);
    std::string uid;
    uShow->add_option("uid", uid, "the user id")->required();

    auto* results = app.add_subcommand("results", "a tournament's ranking and every attempt's verdict");
    addCommon(results);
    results->add_option("tournament", tid, "tournament id")->required();

    auto* analytics = app.add_subcommand("analytics", "the summed level counters and the named events by count");
    addCommon(analytics);

    // A value here is the exit code to end with. Past this line the options are filled in and one
    // command is marked as parsed.
    if (const auto code = platform::CommandLine::Parse(app, argc, argv, std::cout, std::cerr)) return *code;

    // Comes before the operator's part because Serve opens its own database, with its own number
    // of connections.
    if (serve->parsed()) {
        // The two tests differ exactly when one option was given without the other. Neither given
        // means plain HTTP, both mean HTTPS.
        if (options.tlsCertificateFile.empty() != options.tlsKeyFile.empty())
            return Fail("--tls-cert and --tls-key go together", EXIT_USAGE);
        if (const char* token = std::getenv("QUILLMERE_METRICS_TOKEN"); token && *token) options.metricsToken = token;
        return Serve(common, options, connections, providersFile, issuer, audience, dailyRecipe);
    }

    // What is granted is checked before the database is opened (or made).
    std::string value = gvalue;
    // Turns the argument into the text to be stored. For a game, value becomes the contents of the
    // file and no longer its path.
    if (grant->parsed()) {
        if (gkey == "game") {
            std::string error;
            auto text = ReadTextFile(gvalue, &error);
            if (!text) return Fail(error, EXIT_USAGE);
            GameDataSavedGameCheck check;
            // A broken saved game would otherwise come to light only when the player redeems the
            // grant.
            if (auto problem = check.Problem(*text)) return Fail(gvalue + " is not a saved game: " + *problem);
            value = *text;
        } else {
            const auto n = TournamentResultsForm::ParseInt(gvalue);
            if (!n || *n < 1 || *n > MAX_GRANT)
                return Fail(gkey + " must be a whole number from 1 to " + std::to_string(MAX_GRANT), EXIT_USAGE);
            // Stores the number as to_string writes it and not as it was typed.
            value = std::to_string(*n);
        }
    }

    // Declared out here because it is read before the database is opened but used only after. It
    // is empty for every command but open-daily, whose block moves it into the board maker.
    std::optional<levels::Recipe> recipe;
    if (tDaily->parsed()) {
        std::string error;
        recipe = DailyBoards::ReadRecipe(recipeFile, &error);
        if (!recipe) return Fail(error, EXIT_USAGE);
    }

    Log::SetConsole(true);
    auto db = OpenDatabase(common, 2);
    if (!db) return 1;
    Store store(*db, CampaignLevels());

    if (tAdd->parsed()) {
        // The game opens only links whose id keeps this rule.
        if (const auto problem = TournamentId::Problem(tid)) return Fail("tournament " + tid + ": " + *problem);
        std::string error;
        // The board goes through three gates before anything is stored: the file is read, the
        // level of that number is taken from it, and TournamentBoard accepts it under this id and
        // name. A failure at any of them leaves the database without a new tournament.
        auto text = ReadTextFile(levelsFile, &error);
        if (!text) return Fail(error);
        auto board = ReplayJudge::BoardFromLevelFile(*text, number, &error);
        if (!board) return Fail(levelsFile + ": " + error);
        if (!ReplayJudge::TournamentBoard(*board, tid, tname, &error))
            return Fail("level " + std::to_string(number) + ": " + error);
        // The true makes the tournament running from the start, so it needs no separate step to
        // open; tournament close ends that.
        auto added = store.AddTournament({tid, tname, *board, true, Now()});
        if (!added.ok()) return Fail("tournament " + tid + ": " + added.message);
        std::cout << "tournament " << tid << " \"" << tname << "\" published (level " << number << " of " << levelsFile
                  << ")\n";
        return 0;
    }
    if (tDaily->parsed()) {
        DailyCup daily(store, *db, DailyBoards::Maker(std::move(*recipe), 0));
        // Taken once for the whole command. Making boards can take a while, and if each step asked
        // the clock again, a run across midnight UTC would prepare one set of days, then open and
        // list another.
        const std::int64_t now = Now();
        // Prepare comes first so that Roll finds today's board made when it opens today's cup.
        auto made = daily.Prepare(now, days);
        if (!made.ok()) return Fail(made.message);
        if (auto rolled = daily.Roll(now); !rolled.ok()) return Fail(rolled.message);
        // The end is not included: with today as day 20000 and --days 3, the loop lists 20000,
        // 20001 and 20002.
        for (std::int64_t day = DailyCup::DayOf(now); day < DailyCup::DayOf(now) + days; ++day) {
            auto cup = daily.Find(day);
            if (!cup.ok()) return Fail(cup.message);
            std::cout << cup.value.tournamentId << "  \"" << cup.value.name << "\"  hint bot pass rate "
                      << cup.value.board.passPercentage << " %, " << cup.value.board.averageSteps << " swipes  "
                      << (cup.value.published ? "open" : "ready") << "\n";
        }
        return 0;
    }
    if (tList->parsed()) {
        auto list = store.Tournaments();
        if (!list.ok()) return Fail(list.message);
        for (const auto& t : list.value) {
            std::cout << t.id << "  \"" << t.name << "\"  " << (t.isRunning ? "running" : "closed") << "  since "
                      << Store::IsoTimeUtc(t.createdAt) << "\n";
        }
        return 0;
    }
    if (tClose->parsed()) {
        auto closed = store.CloseTournament(tid);
        if (!closed.ok()) return Fail("tournament " + tid + ": " + closed.message);
        std::cout << "tournament " << tid << " closed\n";
        return 0;
    }
    if (grant->parsed()) {
        // The uid is passed on as typed; whether the store takes it shows in added.ok().
        auto added = store.AddGrant(guid, gkey, value, Now());
        if (!added.ok()) return Fail("grant for " + guid + ": " + added.message);
        // For a game, value is the text of a whole file, so only the key is printed.
        std::cout << "granted " << gkey << (gkey == "game" ? "" : " " + value) << " to " << guid << " (grant "
                  << added.value.id << ")\n";
        return 0;
    }
    if (uShow->parsed()) {
        // First, so an unknown uid ends with a message before anything is printed.
        auto found = store.FindUser(uid);
        if (!found.ok()) return Fail("user " + uid + ": " + found.message);
        std::cout << "user " << found.value.uid << "\n  provider " << found.value.provider
                  << (found.value.subject.empty() ? "" : " (" + found.value.subject + ")") << "\n  created "
                  << Store::IsoTimeUtc(found.value.createdAt) << "\n";
        auto doc = store.ReadDocument(uid);
        // An account whose document cannot be read is still shown, with "none" in its place. The
        // document is escaped because its contents come from the player's side.
        std::cout << "  document " << (doc.ok() ? Shown(json::Dump(doc.value)) : std::string("none")) << "\n";
        auto grants = store.Grants(uid);
        for (const auto& g : grants.value) {
            // A grant of a game shows a note instead of its long text. redeemedAt is empty until
            // the player has used the grant, which is printed as open.
            std::cout << "  grant " << g.id << " " << g.key << " " << (g.key == "game" ? "(saved game)" : g.value)
                      << " " << (g.redeemedAt ? "redeemed " + Store::IsoTimeUtc(*g.redeemedAt) : std::string("open"))
                      << "\n";
        }
        auto orders = store.Orders(uid, Now());
        for (const auto& o : orders.value) {
            std::cout << "  order " << o.id << " " << o.productId << " " << o.coins << " coins " << o.state << " "
                      << Store::IsoTimeUtc(o.updatedAt) << "\n";
        }
        return 0;
    }
    if (results->parsed()) {
        auto t = store.FindTournament(tid);
        if (!t.ok()) return Fail("tournament " + tid + ": " + t.message);
        // At most the first 1000 places are asked for, while the attempts below are asked for
        // without a limit.
        auto ranking = store.Ranking(tid, 1000);
        auto attempts = store.Attempts(tid);
        // Both lists are in hand before the first line is printed, so a failure does not leave
        // half a report on stdout.
        if (!ranking.ok() || !attempts.ok()) return Fail("storage failure");
        std::cout << "tournament " << t.value.id << " \"" << t.value.name << "\" ("
                  << (t.value.isRunning ? "running" : "closed") << ")\nranking:\n";
        // Counts lines from 1 and does not compare scores: two players with equal scores get
        // successive places, in the order the store gives them.
        int rank = 0;
        for (const auto& r : ranking.value) {
            std::cout << "  " << ++rank << ". " << Shown(r.name) << " (" << Shown(r.id) << ") level " << r.level
                      << "  score " << r.score << "\n";
        }
        std::cout << "attempts:\n";
        PrintAttemptTable(attempts.value);
        return 0;
    }
    if (analytics->parsed()) {
        auto counters = store.AnalyticsCounters();
        auto events = store.NamedEventCounts();
        // As with results, nothing is printed until both reads have succeeded.
        if (!counters.ok() || !events.ok()) return Fail("storage failure");
        std::cout << "counters:\n";
        for (const auto& [key, total] : counters.value) std::cout << "  " << key << " " << total << "\n";
        std::cout << "events:\n";
        for (const auto& e : events.value)
            std::cout << "  " << e.name << " (" << e.parameter << ") " << e.count << "\n";
        return 0;
    }
    // Reached only if a command has no block above; since one command is required, a new one added
    // without its block would end up here.
    return EXIT_USAGE;
}
