#pragma once

// A sandbox for the progress rules: a store in a fresh folder, a small level
// catalogue, a stopped clock at 2026-12-23 12:00 local time (UTC+01:00) and an
// analytics service that records what it is given.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "board/LevelData.h"
#include "platform/core/AnalyticsService.h"
#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/TextAssets.h"
#include "progress/GameData.h"
#include "progress/Stats.h"

namespace quillmere::test {

// Owns a directory from construction to destruction. Copying is forbidden because the first copy
// to be destroyed would delete the directory under the other.
class TempFolder final {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmere-progress-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // pattern holds the real path afterwards. On failure path_ stays empty.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        // With an error code, remove_all reports file system errors there instead of throwing out
        // of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct RecordedEvent {
    std::string name;
    std::string parameter;
    AnalyticsService::Value value;
};

class RecordingAnalytics final : public AnalyticsService {
public:
    std::vector<RecordedEvent>* events = nullptr;
    std::vector<Json>* batches = nullptr;  // with `deliver` and `pending`, for the counter batches
    bool* deliver = nullptr;
    std::vector<Delivered>* pending = nullptr;

    void LogEvent(std::string_view name, std::string_view parameter, const Value& value) override {
        events->push_back({std::string(name), std::string(parameter), value});
    }
    void CallFunction(std::string_view function, const Json& data, Delivered done) override {
        // Calls to other functions are dropped without a record and without an answer.
        if (function != "analyticsEvent") return;
        batches->push_back(data);
        if (*deliver) {
            done(true);
        } else {
            // Holding the callback back imitates an answer still under way. The test calls it
            // later, in the order and with the result it wants.
            pending->push_back(std::move(done));
        }
    }
};

// Turns a local wall time into a UTC time point by subtracting the offset: 12:00 with the default
// 60 minutes becomes 11:00 UTC. The default matches the offset given to the fixture's clock.
inline TimePoint LocalTime(int y, unsigned mo, unsigned d, int h, int mi, int s = 0,
                           std::chrono::minutes offset = std::chrono::minutes{60}) {
    const std::chrono::sys_days day{std::chrono::year{y} / mo / d};
    return TimePoint{day.time_since_epoch()} + std::chrono::hours{h} + std::chrono::minutes{mi} +
           std::chrono::seconds{s} - offset;
}

// Level n of the test catalogue: a 4 x 4 board with two crystals and a tri
// goal of n (so no level is won by accident).
inline Level CatalogueEntry(int n) {
    Level level(4, 4);
    level.SetTile(0, 0, Tile::Crystal);
    level.SetTile(3, 3, Tile::Crystal);
    level.AddGoal(Tile::Tri, n);
    return level;
}

class ProgressTest : public ::testing::Test {
protected:
    static constexpr int CATALOGUE_LEVELS = 45;

    ProgressTest() : clock_(LocalTime(2026, 12, 23, 12, 0), std::chrono::minutes{60}) {
        analytics_.events = &events_;
        analytics_.batches = &batches_;
        analytics_.deliver = &deliver_;
        analytics_.pending = &pending_;
    }

    void SetUp() override {
        store_ = std::make_unique<SettingsStore>(folder_.path() / "data");
        WriteCatalogue(CATALOGUE_LEVELS);
        ReloadCounters();
        Random::Shared().InitState(20261223);
    }

    void TearDown() override { CloseStore(); }

    void WriteCatalogue(int count) {
        LevelData catalogue;
        for (int n = 1; n <= count; ++n) catalogue.levels.push_back(CatalogueEntry(n));
        std::filesystem::create_directories(assets_.PathOf("Levels").parent_path());
        ASSERT_TRUE(WriteTextFileAtomically(assets_.PathOf("Levels"), json::Dump(json::ToJson(catalogue))));
        catalogue_ = LevelData::Load(assets_);
    }

    SettingsStore& store() { return *store_; }
    // The analytics service the test's operations are handed; it records into events_ and batches_.
    AnalyticsService& analytics() { return analytics_; }
    // The test goes on with a store in `folder` (and the counters stored there).
    void UseStore(const std::filesystem::path& folder) {
        CloseStore();
        store_ = std::make_unique<SettingsStore>(folder);
        ReloadCounters();
    }
    // Closes the store (and the counters kept in it), as the game does when it ends.
    void CloseStore() {
        counters_.reset();
        store_.reset();
    }
    // The sandbox's assets folder, with the catalogue WriteCatalogue wrote,
    // and that catalogue as the game reads it.
    const TextAssets& assets() const { return assets_; }
    const LevelData& catalogue() const { return catalogue_; }
    // The pending analytics counters, as the game keeps them beside its record.
    AnalyticsEvents& counters() { return *counters_; }
    // Drops the list and loads it again from the store, as a restart does.
    void ReloadCounters() {
        counters_.reset();
        counters_ = std::make_unique<AnalyticsEvents>(AnalyticsEvents::Load(store()));
    }
    std::optional<std::string> Stored() { return store().GetString(GameData::SAVED_GAME_KEY); }
    static Ticks Minutes(int m) { return std::chrono::duration_cast<Ticks>(std::chrono::minutes{m}); }

    // A new game as the first start makes it, counting into counters_.
    GameData NewGame() {
        GameData data;
        data.stats.CountInto(&counters());
        data.InitializeDefaults(catalogue());
        data.LevelStarted(analytics());
        return data;
    }

    bool HasEvent(const std::string& name) const {
        for (const auto& e : events_)
            if (e.name == name) return true;
        return false;
    }

    TempFolder folder_;
    TextAssets assets_{folder_.path() / "assets"};
    LevelData catalogue_;
    Clock::Override clock_;
    std::vector<RecordedEvent> events_;
    std::vector<Json> batches_;
    bool deliver_ = true;
    std::vector<AnalyticsService::Delivered> pending_;
    RecordingAnalytics analytics_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<AnalyticsEvents> counters_;
};

}  // namespace quillmere::test
