#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace quillmere {

// The stored-settings store: text values under text keys that survive
// restarts, in one SQLite database ("settings.db", WAL journal) in the data
// folder. Every write is one transaction, synced before it returns, so a
// crash, a kill or a power loss leaves the old value or the new one, never a
// torn one. A key may keep its last few values as numbered generations;
// values set aside with Keep() are never deleted by the store.
//
// A store that cannot be opened or written logs one line, keeps what it has
// and tries again at the next write; the game carries on without it.
class SettingsStore final {
public:
    struct Generation {
        std::int64_t number = 0;  // grows by one with every write of the key
        std::string value;
        std::string writtenAt;  // timestamp text
    };
    struct Kept {
        std::string key;
        std::string value;
        std::string reason;
        std::string keptAt;  // timestamp text
    };

    // Opens (or creates) the store in `folder`, creating the folder. Never
    // fails outright: an unusable folder gives a store whose reads find
    // nothing and whose writes fail (logged) until the folder is usable.
    explicit SettingsStore(std::filesystem::path folder);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    // Open but only for reading (a read-only folder or file): reads work, and
    // every write first tries to open the store for writing again.
    bool IsReadOnly() const { return db_ != nullptr && readOnly_; }
    // The database file is there but could not be read at all: what it holds
    // is unknown, so callers must not write over it as if it were empty.
    bool Unreadable() const { return unreadable_; }
    // Where a database file that was no database any more was moved when
    // this store opened; empty when that did not happen.
    const std::filesystem::path& setAside() const { return setAside_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path DatabasePath() const { return folder_ / "settings.db"; }

    // The newest value of `key`.
    std::optional<std::string> GetString(std::string_view key);
    bool HasKey(std::string_view key) { return GetString(key).has_value(); }
    // Writes a new value; the key then holds at most its `keepGenerations`
    // newest values (at least 1). False, with a log line, when the write
    // failed; the stored values are then as they were.
    bool SetString(std::string_view key, std::string_view value, int keepGenerations = 1);
    // Removes every generation of `key` (values set aside stay).
    bool DeleteKey(std::string_view key);
    // The stored generations of `key`, newest first.
    std::vector<Generation> Generations(std::string_view key);

    // Sets a copy of `value` aside for good, with a reason ("damaged" ...);
    // an identical value already kept for the same key and reason is not
    // kept twice.
    bool Keep(std::string_view key, std::string_view value, std::string_view reason);
    std::vector<Kept> KeptValues(std::string_view key);

    // Caps the database at `pages` pages, so a write that needs more fails as
    // on a full disk (tests and support tools use it to rehearse that case).
    void LimitPages(int pages);
    int PageCount();

    // The player's data folder when none is chosen (--data-dir):
    // $XDG_DATA_HOME/quillmere, else ~/.local/share/quillmere.
    static std::filesystem::path DefaultFolder();

    // The highest generation number a key's values may carry before they are numbered again.
    static constexpr std::int64_t MAX_GENERATION = std::int64_t{1} << 53;

private:
    bool RepairGenerations(std::string_view key);
    bool Open();
    bool OpenReadOnly();
    void Close();
    bool Exec(const char* sql);
    bool EnsureOpen();
    bool EnsureWritable();

    std::filesystem::path folder_;
    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    bool unreadable_ = false;
    std::filesystem::path setAside_;
};

}  // namespace quillmere
