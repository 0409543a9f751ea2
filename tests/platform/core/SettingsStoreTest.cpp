/*
 * Tests SettingsStore, which keeps values by key in a SQLite file, settings.db, inside the folder
 * it is given. A write keeps as many generations of its key as the call asks for, and GetString
 * returns the newest. Beyond plain use, the tests edit rows by hand, cap the file's size, block
 * the folder, damage the file, kill a writing process and take away write permission, then check
 * what can still be read and written. Stores in inner blocks are closed before their folder is
 * opened again.
 */
#include "platform/core/SettingsStore.h"

#include <csignal>
#include <functional>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace quillmere {
namespace {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder final {
public:
    TempFolder() {
        // mkdtemp replaces the X's in this buffer with a unique name and creates the folder. If it
        // fails, path_ stays empty and the destructor removes nothing.
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmere-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor, which would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

TEST(SettingsStoreTest, ValuesSurviveReopening) {
    TempFolder dir;
    {
        // The block closes this store, so the values read after it must come from the file.
        SettingsStore store(dir.path() / "data");
        ASSERT_TRUE(store.IsOpen());
        EXPECT_FALSE(store.GetString("missing").has_value());
        EXPECT_TRUE(store.SetString("a", "first"));
        EXPECT_TRUE(store.SetString("a", "second"));
        // The length of 9 carries the zero byte and what follows it; without it the string would
        // end at "with".
        EXPECT_TRUE(store.SetString("b", std::string("with\0zero", 9)));
    }
    SettingsStore store(dir.path() / "data");
    EXPECT_EQ(store.GetString("a"), "second");
    EXPECT_EQ(store.GetString("b"), std::string("with\0zero", 9));
    EXPECT_EQ(store.Generations("a").size(), 1u);  // one generation unless asked for more
    EXPECT_TRUE(store.DeleteKey("a"));
    EXPECT_FALSE(store.HasKey("a"));
}

TEST(SettingsStoreTest, KeepsTheAskedNumberOfGenerationsNewestFirst) {
    TempFolder dir;
    SettingsStore store(dir.path());
    // Five writes with three kept drop v1 and v2, while the numbers run on, so the newest is
    // number 5.
    for (int i = 1; i <= 5; ++i) ASSERT_TRUE(store.SetString("save", "v" + std::to_string(i), 3));
    const auto generations = store.Generations("save");
    ASSERT_EQ(generations.size(), 3u);
    EXPECT_EQ(generations[0].value, "v5");
    EXPECT_EQ(generations[1].value, "v4");
    EXPECT_EQ(generations[2].value, "v3");
    EXPECT_EQ(generations[0].number, 5);
    EXPECT_FALSE(generations[0].writtenAt.empty());
    EXPECT_EQ(store.GetString("save"), "v5");
}

// Generation numbers edited in from outside (a huge one, a text one) neither
// hide nor refuse the writes after them.
TEST(SettingsStoreTest, GenerationNumbersNoWriteCanCountOnAreNumberedAgain) {
    // Each edit spoils the number of the newest row. The largest 64-bit integer has no successor,
    // and a text or a fraction is no whole number to count on from.
    for (const char* edit : {"UPDATE settings SET generation = 9223372036854775807 WHERE generation = 2",
                             "UPDATE settings SET generation = 'two' WHERE generation = 2",
                             "UPDATE settings SET generation = 1.5 WHERE generation = 2"}) {
        TempFolder dir;
        {
            SettingsStore store(dir.path());
            ASSERT_TRUE(store.SetString("k", "first", 3));
            ASSERT_TRUE(store.SetString("k", "second", 3));
        }
        sqlite3* db = nullptr;
        // The store is closed by now, so this plain connection has the file to itself while it
        // edits the row.
        ASSERT_EQ(sqlite3_open((dir.path() / "settings.db").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, edit, nullptr, nullptr, nullptr), SQLITE_OK) << edit;
        sqlite3_close(db);

        SettingsStore store(dir.path());
        Log::Capture log;
        ASSERT_EQ(store.GetString("k").value_or(""), "second") << edit;
        ASSERT_TRUE(store.SetString("k", "third", 3)) << edit;
        ASSERT_TRUE(store.SetString("k", "fourth", 3)) << edit;
        EXPECT_EQ(store.GetString("k").value_or(""), "fourth") << edit;
        // Fourth, third and second remain: the edited row keeps its place in the order, and first
        // has dropped out.
        const auto generations = store.Generations("k");
        ASSERT_EQ(generations.size(), 3u) << edit;
        EXPECT_EQ(generations[1].value, "third") << edit;
        EXPECT_EQ(generations[2].value, "second") << edit;
        EXPECT_TRUE(log.Contains("numbered again")) << edit;
    }
}

TEST(SettingsStoreTest, KeptValuesOutliveGenerationsAndDeletion) {
    TempFolder dir;
    SettingsStore store(dir.path());
    ASSERT_TRUE(store.SetString("save", "{broken", 3));
    EXPECT_TRUE(store.Keep("save", "{broken", "damaged"));
    EXPECT_TRUE(store.Keep("save", "{broken", "damaged"));  // not twice
    // Four writes with three kept push the broken value out of the generations, and DeleteKey then
    // removes the key, so only the kept copy can still supply it.
    for (int i = 0; i < 4; ++i) store.SetString("save", "{}", 3);
    store.DeleteKey("save");
    const auto kept = store.KeptValues("save");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].value, "{broken");
    EXPECT_EQ(kept[0].reason, "damaged");
}

TEST(SettingsStoreTest, AFullDiskKeepsThePreviousValueAndTheNextWriteSucceeds) {
    TempFolder dir;
    SettingsStore store(dir.path());
    ASSERT_TRUE(store.SetString("save", "old", 3));
    // Capping the file at its present number of pages acts as a full disk, because 200000 more
    // bytes need new pages.
    store.LimitPages(store.PageCount());
    Log::Capture log;
    EXPECT_FALSE(store.SetString("save", std::string(200000, 'x'), 3));
    EXPECT_TRUE(log.Contains("saving save failed"));
    EXPECT_EQ(store.GetString("save"), "old");
    // The failed write must leave no row behind and must not have removed the old generation.
    EXPECT_EQ(store.Generations("save").size(), 1u);
    store.LimitPages(1000000);  // space again
    EXPECT_TRUE(store.SetString("save", std::string(200000, 'x'), 3));
    EXPECT_EQ(store.GetString("save")->size(), 200000u);
}

TEST(SettingsStoreTest, AnUnusableFolderIsLoggedAndRetriedAtTheNextWrite) {
    TempFolder dir;
    const auto blocked = dir.path() / "blocked";
    // A plain file in the folder's place keeps the folder from being created. The stream is a
    // temporary, so the file is written and closed when this statement ends.
    std::ofstream(blocked) << "a file where the folder should be";
    Log::Capture log;
    SettingsStore store(blocked);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.GetString("save").has_value());
    EXPECT_FALSE(store.SetString("save", "lost?"));
    EXPECT_TRUE(log.Contains("cannot be opened"));
    std::filesystem::remove(blocked);  // the player frees the folder
    // This is the same object that failed to open; the write itself tries again, so the caller
    // need not build a new store.
    EXPECT_TRUE(store.SetString("save", "kept"));
    EXPECT_EQ(SettingsStore(blocked).GetString("save"), "kept");
}

TEST(SettingsStoreTest, ADamagedDatabaseFileIsSetAsideAndANewOneStarts) {
    TempFolder dir;
    // These bytes lack the header of a SQLite file. Their number also serves to recognise the file
    // below.
    std::ofstream(dir.path() / "settings.db", std::ios::binary) << std::string(8192, 'z');
    Log::Capture log;
    SettingsStore store(dir.path());
    ASSERT_TRUE(store.IsOpen());
    EXPECT_TRUE(log.Contains("was damaged; set aside"));
    EXPECT_EQ(store.setAside().parent_path(), dir.path());
    EXPECT_TRUE(store.SetString("k", "v"));
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const auto name = entry.path().filename().string();
        // rfind from position 0 can match only at the start, which makes it a prefix test.
        if (name.rfind("settings.db.damaged-", 0) == 0 && entry.file_size() == 8192) ++aside;
    }
    EXPECT_EQ(aside, 1);
}

TEST(SettingsStoreTest, DefaultFolderFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The values are copied because setenv may invalidate what getenv returned. The old pointers
    // are later only compared with null, to tell an unset variable from an empty one.
    const std::string savedXdg = oldXdg != nullptr ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome != nullptr ? oldHome : "";

    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(SettingsStore::DefaultFolder(), std::filesystem::path("/xdg/data/quillmere"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SettingsStore::DefaultFolder(), std::filesystem::path("/home/player/.local/share/quillmere"));
    // A relative path counts as unset, so HOME decides again.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(SettingsStore::DefaultFolder(), std::filesystem::path("/home/player/.local/share/quillmere"));

    // A variable that was unset is removed again, not left empty, since later tests in this
    // process share the environment.
    if (oldXdg != nullptr)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (oldHome != nullptr)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

// The record written as number n: its padding is derived from n, so a record
// mixed from two writes cannot pass the check below.
std::string RecordText(int n) {
    Json j;
    j["n"] = n;
    // For n = 4 the length is 1000 + 31676 % 30000 = 2676 and the letter is e. Lengths stay
    // between 1000 and 30999.
    j["pad"] = std::string(static_cast<std::size_t>(1000 + (n * 7919) % 30000), static_cast<char>('a' + n % 26));
    return json::Dump(j);
}

bool IsRecordText(const std::string& text, int& n) {
    const auto j = json::Parse(text);
    if (!j || !j->is_object() || !j->contains("n") || !(*j)["n"].is_number_integer()) return false;
    n = (*j)["n"].get<int>();
    // Building the record again from its own n catches a wrong length, letter or layout. n is set
    // before this comparison, so it may have changed even when the result is false.
    return RecordText(n) == text;
}

// Each round forks a child that saves numbered records, kills it at a random moment and opens the
// store as the next start would. Numbers go on from lastSeen, so the records found must be
// consecutive and never older than those of an earlier round.
TEST(SettingsStoreTest, KilledWhileSavingLeavesAnOldOrANewRecordNeverATornOne) {
    TempFolder dir;
    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    int lastSeen = 0;  // the newest record found after the previous kill
    int kills = 0;
    for (int round = 0; round < 40; ++round) {
        // The child reports each commit on a pipe; in even rounds the kill
        // waits for the first one, so every such round adds records.
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            // The parent reads one byte at most, so a blocking pipe could fill up and stall the
            // child. Now a write to a full pipe just fails, and that is ignored.
            fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
            // Opened after the fork, because a SQLite connection must not be carried into a child
            // process.
            SettingsStore store(dir.path());
            for (int n = lastSeen + 1; n < lastSeen + 100000; ++n) {
                if (store.SetString("save", RecordText(n), 3)) {
                    const char done = 1;
                    (void)!write(pipeEnds[1], &done, 1);
                }
            }
            // _exit keeps the child from running the exit handlers and flushing the output buffers
            // it copied from the parent.
            _exit(0);
        }
        // Without this the parent would hold a write end itself, and the read below would wait for
        // ever if the child died before reporting.
        close(pipeEnds[1]);
        if (round % 2 == 0) {
            char done = 0;
            (void)!read(pipeEnds[0], &done, 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Once this returns the child is gone and its file locks with it, so the store can be
        // opened.
        waitpid(child, &status, 0);
        close(pipeEnds[0]);
        if (WIFSIGNALED(status)) ++kills;

        SettingsStore store(dir.path());
        ASSERT_TRUE(store.IsOpen());
        const auto generations = store.Generations("save");
        // Finding nothing is acceptable only while no earlier round has found a record.
        if (generations.empty()) {
            EXPECT_EQ(lastSeen, 0) << "records vanished after round " << round;
            continue;
        }
        EXPECT_LE(generations.size(), 3u);
        int previous = -1;
        for (const auto& g : generations) {
            int n = 0;
            ASSERT_TRUE(IsRecordText(g.value, n)) << "round " << round << ": generation " << g.number << " is torn";
            if (previous >= 0) {
                // Newest first, the numbers must fall by one, as in 12, 11, 10.
                EXPECT_EQ(n, previous - 1) << "generations out of order";
            }
            previous = n;
        }
        int newest = 0;
        IsRecordText(generations.front().value, newest);
        EXPECT_GE(newest, lastSeen) << "a committed record was lost";
        lastSeen = newest;
    }
    // A child that ended by itself is not counted as killed, and too few kills would prove little.
    // Twenty of the 40 rounds wait for a commit, so at least 20 records are due.
    EXPECT_GT(kills, 30);
    EXPECT_GE(lastSeen, 20);  // the children did write, between the kills
}

}  // namespace
}  // namespace quillmere

namespace quillmere {
namespace {

// Runs `body` in a child process as the unprivileged user "nobody", for whom
// the test's folders are read-only; its exit code is returned (77: the test
// cannot drop privileges here).
int AsNobody(const std::function<int()>& body) {
    // The body runs on the child's copy of memory, so its exit code is all that comes back.
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first: once setuid has given up root, setgid would be refused.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(77);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code; 99 is apart from 77 and from the codes used
    // below.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST(SettingsStoreReadOnlyTest, AReadOnlyFolderStillGivesItsValuesAndRefusesWrites) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another user";
    TempFolder dir;
    // mkdtemp lets only the owner in; 0755 lets others enter and read, but not write.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    {
        SettingsStore store(dir.path() / "data");
        ASSERT_TRUE(store.SetString("save", "kept", 3));
    }
    const int code = AsNobody([&] {
        // Each check has its own code, so a failure tells which one it was.
        SettingsStore store(dir.path() / "data");
        if (!store.IsReadOnly()) return 1;
        if (store.GetString("save") != "kept") return 2;
        if (store.SetString("save", "new", 3)) return 3;
        if (store.Generations("save").size() != 1) return 4;
        return 0;
    });
    if (code == 77) GTEST_SKIP() << "cannot switch to the user nobody";
    EXPECT_EQ(code, 0);
    SettingsStore store(dir.path() / "data");
    EXPECT_FALSE(store.IsReadOnly());
    EXPECT_EQ(store.GetString("save"), "kept");
}

}  // namespace
}  // namespace quillmere
