/*
 * Runs the server program as a separate process through the shell and checks what an operator gets
 * back: the exit code and the printed text. Each test has its own randomly named folder under the
 * system's temp folder for captured output, input files and the data folder, removed when the test
 * ends. Commands that append Data() share one database, so each sees what earlier ones in the same
 * test left behind and their order matters. Where a test needs a state the command line would not
 * produce, it fills the data folder itself before the first command runs.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "board/TournamentId.h"
#include "platform/core/Files.h"
#include "server/DailyCup.h"
#include "server/Store.h"
#include "ServerFixtures.h"

namespace quillmere::server {
namespace {

// The code stays -1 when the process did not exit by itself, for instance when a signal ended it,
// so it can't match an exit code a test expects.
struct CliRun {
    int code = -1;
    std::string output;
};

class CommandLineTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quillmere-cli-" + Crypto::RandomToken(9));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The whole string goes through the shell, so quotes inside the arguments are taken off there
    // and an unquoted space splits an argument. The redirect of stderr must come after the one of
    // stdout, or error lines would miss the file. Each call overwrites out.txt, so the output
    // belongs to this run alone.
    CliRun Cli(const std::string& arguments) {
        const std::string out = (dir / "out.txt").string();
        const std::string command = std::string(QUILLMERE_SERVER_PROGRAM) + " " + arguments + " >" + out + " 2>&1";
        const int status = std::system(command.c_str());
        // std::system returns a wait status and not the exit code; on Linux an exit with 2 comes
        // back as 512. WEXITSTATUS means something only after WIFEXITED has said yes.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadTextFile(out).value_or("")};
    }
    // Begins with a space so that it can be added straight after the last argument. The folder
    // need not exist: the program makes it on first use.
    std::string Data() const { return " --data-dir " + (dir / "data").string(); }
    // Returns the path as text, so a file can be written in the middle of building a command.
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = dir / name;
        WriteTextFileAtomically(path, text);
        return path.string();
    }
};

TEST_F(CommandLineTest, BadArgumentsGiveOneClearLineAndExit2) {
    // Asking for help counts as success, even after a command whose required options are left out.
    EXPECT_EQ(Cli("--help").code, 0);
    EXPECT_EQ(Cli("tournament add --help").code, 0);
    // In order: no command, an unknown command, a port that is no number, a port above 65535,
    // missing operands, missing options, and a last option without its value.
    const char* bad[] = {"",
                         "frobnicate",
                         "serve --port banana",
                         "serve --port 70000",
                         "grant",
                         "tournament add --id x",
                         "grant someone coins 12 --data-dir"};
    for (const char* args : bad) {
        const CliRun run = Cli(args);
        EXPECT_EQ(run.code, 2) << args << ": " << run.output;
        EXPECT_FALSE(run.output.empty()) << args;
    }
}

TEST_F(CommandLineTest, OperatorPublishesATournamentAndGrants) {
    const std::string levels = Write("levels.json", "{\"levels\": [" + test::TestBoard(0) + "]}");
    // The levels file holds a single level and --number counts from 1, so 1 picks that level and
    // 2, tried below, picks nothing.
    CliRun run = Cli("tournament add --id winter --name Winter --levels " + levels + " --number 1" + Data());
    ASSERT_EQ(run.code, 0) << run.output;
    // A taken id is refused and the first entry stays as it was: the list further down still shows
    // the name Winter.
    EXPECT_EQ(Cli("tournament add --id winter --name Again --levels " + levels + " --number 1" + Data()).code, 1);
    EXPECT_EQ(Cli("tournament add --id other --name Other --levels " + levels + " --number 2" + Data()).code, 1);
    // An id no tournament link can name is refused, with the reason; the game's link check is the same rule.
    for (const char* id : {"winter.cup", "cup/1", "'a b'"}) {
        // The shell strips the quotes from 'a b', so the program sees an id with a space in it.
        // TournamentId::Valid below gets the quotes as well; both forms break the rule.
        const CliRun refused =
            Cli(std::string("tournament add --id ") + id + " --name Cup --levels " + levels + " --number 1" + Data());
        EXPECT_EQ(refused.code, 1) << id;
        EXPECT_NE(refused.output.find("a tournament id holds only letters, digits"), std::string::npos)
            << refused.output;
        EXPECT_FALSE(TournamentId::Valid(id)) << id;
    }
    EXPECT_TRUE(TournamentId::Valid("winter-cup_2"));
    run = Cli("tournament list" + Data());
    EXPECT_NE(run.output.find("winter  \"Winter\"  running"), std::string::npos) << run.output;
    // Closing happens in one process and is seen by the next, so the state has to be in the data
    // folder. The results can still be read after the close, even with no attempt posted.
    ASSERT_EQ(Cli("tournament close winter" + Data()).code, 0);
    EXPECT_NE(Cli("tournament list" + Data()).output.find("closed"), std::string::npos);
    run = Cli("results winter" + Data());
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.output.find("ranking:"), std::string::npos);

    // Code 2 is for input that can't be used as given, 1 for a request that was understood and
    // refused. The user is unknown in both coin grants, yet -5 gives 2, so the amount is checked
    // before the user is looked up. In the same way a game file that can't be read gives 2, while
    // one that holds JSON of the wrong shape gives 1.
    EXPECT_EQ(Cli("grant nobody coins 5" + Data()).code, 1);
    EXPECT_EQ(Cli("grant nobody coins -5" + Data()).code, 2);
    EXPECT_EQ(Cli("grant nobody game " + Write("bad.json", "[1,2]") + Data()).code, 1);
    EXPECT_EQ(Cli("grant nobody game " + (dir / "missing.json").string() + Data()).code, 2);
    EXPECT_EQ(Cli("user show nobody" + Data()).code, 1);
}

TEST_F(CommandLineTest, OpenDailyMakesTheNextDaysBoardsAndOpensTodaysCup) {
    const std::string today = DailyCup::IdOf(DailyCup::DayOf(SystemClock()()));
    // One is added to the day number, not to the date text, so the ends of months and years need
    // no care here.
    const std::string tomorrow = DailyCup::IdOf(DailyCup::DayOf(SystemClock()()) + 1);
    // With --days 2 the command reports a board for today and one for tomorrow, but only today's
    // becomes a tournament; the list below must not show the other.
    CliRun run = Cli(std::string("tournament open-daily --days 2 --recipe ") + QUILLMERE_DAILY_RECIPE + Data());
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find(today + "  \"Daily cup"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("hint bot pass rate"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(tomorrow), std::string::npos) << run.output;
    run = Cli("tournament list" + Data());
    EXPECT_NE(run.output.find(today + "  \"Daily cup"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(tomorrow), std::string::npos) << "tomorrow's cup opens tomorrow: " << run.output;
    // The text is valid JSON, but a width must be a number: a recipe that can't be read counts as
    // bad input.
    EXPECT_EQ(Cli("tournament open-daily --recipe " + Write("bad.json", "{\"width\": \"wide\"}") + Data()).code, 2);
}

// Names written before they were cleaned on the way in (or by another
// tool) still reach the operator's terminal only escaped.
TEST_F(CommandLineTest, PlayersTextReachesTheTerminalEscaped) {
    const auto data = dir / "data";
    std::filesystem::create_directories(data);
    {
        // This block writes to the database directly, past any cleaning of names. It ends before
        // the program runs, so the handle is gone by the time another process opens the file. The
        // tables must be made first, since the file is new.
        std::string error;
        auto db = SqlDatabase::Open((data / "server.db").string(), 1, &error);
        ASSERT_TRUE(db && Migrations::Migrate(*db, &error)) << error;
        Store store(*db, test::CAMPAIGN_LEVELS);
        ASSERT_TRUE(store.AddTournament({"t1", "Cup", test::TestBoard(0), true, 1}).ok());
        // The name holds a sequence that clears the screen and one that sets the window title. The
        // literal is split before Eve because a hex escape takes in every hex digit that follows
        // it, and E is one.
        ASSERT_TRUE(store
                        .RecordAttempt({"a1", "t1", "u1",
                                        "\x1b[2J\x1b]0;owned\x07"
                                        "Eve",
                                        1, 3, 1, 10, "1,1", true, "accepted", 2})
                        .ok());
    }
    const CliRun run = Cli("results t1" + Data());
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("1. \\x1b[2J\\x1b]0;owned\\x07Eve (u1)"), std::string::npos) << run.output;
    // Neither raw byte may appear anywhere in the output, not just on the line of the ranking.
    EXPECT_EQ(run.output.find_first_of("\x1b\x07"), std::string::npos);
}

// The database holds every account: a data folder others can read is
// named at start; files the server makes are its owner's only.
TEST_F(CommandLineTest, OpenDataFoldersAreWarnedAboutAndNewFilesAreOwnersOnly) {
    const auto data = dir / "data";
    std::filesystem::create_directories(data);
    // Sets mode 0755 outright, so the result does not depend on the umask of whoever runs the
    // tests.
    std::filesystem::permissions(data, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                           std::filesystem::perms::others_exec);
    const CliRun run = Cli("tournament list" + Data());
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find(data.string() + " can be read by other users"), std::string::npos) << run.output;
    // The mask keeps the nine read, write and execute bits; the expected mode is 0600.
    const auto perms = std::filesystem::status(data / "server.db").permissions() & std::filesystem::perms::all;
    EXPECT_EQ(perms, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // By this second run the database file exists. Its mode is narrow enough that only the folder
    // is named, not the file.
    EXPECT_EQ(Cli("tournament list" + Data()).output.find("server.db can be read"), std::string::npos);
}

}  // namespace
}  // namespace quillmere::server
