#pragma once

// What the online clients' tests share: a fresh folder, pumping the web
// requests until something happened (bounded), a host that writes down what
// the clients ask of the game, and a real quillmere-server on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/LevelData.h"
#include "online/OnlineHost.h"
#include "online/WebRequests.h"
#include "platform/core/AnalyticsService.h"
#include "platform/core/Files.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/TextAssets.h"
#include "progress/GameData.h"
#include "progress/ProgressFixture.h"
#include "progress/Stats.h"
#include "server/ServerProcess.h"

namespace quillmere::online::test {

using quillmere::test::TempFolder;

// Pumps `requests` as the frame loop does until `done` holds; false after `limit`.
inline bool PumpUntil(WebRequests& requests, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        requests.Pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

inline bool PumpUntilIdle(WebRequests& requests) {
    return PumpUntil(requests, [&requests] { return requests.RunningCount() == 0; });
}

// A player's data folder as the game has it, with the store the game keeps there.
class PlayerFolder final {
public:
    const std::filesystem::path& path() const { return folder_.path(); }
    SettingsStore& store() { return store_; }

private:
    TempFolder folder_;
    SettingsStore store_{folder_.path()};
};

// The game's own campaign, read from its assets folder as the game reads it.
inline LevelData GameLevels() { return LevelData::Load(TextAssets()); }

class RecordingHost final : public OnlineHost {
public:
    // The saved game lives in `folder`'s store.
    explicit RecordingHost(PlayerFolder& folder) : store_(folder.store()) {}

    GameData data;
    LogAnalyticsService analytics;
    const LevelData levels = GameLevels();
    std::vector<std::string> toasts;
    std::vector<int> purchaseEffects;  // coins of each
    int reloads = 0;
    int updates = 0;
    int signInClosed = 0;
    std::optional<GameData> offered;
    std::function<void()> loadFromCloud;

    GameData& Data() override { return data; }
    SettingsStore& Store() override { return store_; }
    AnalyticsService& Analytics() override { return analytics; }
    const LevelData& Levels() const override { return levels; }
    void Toast(const std::string& text, float /*seconds*/) override { toasts.push_back(text); }
    void ReloadScene() override { ++reloads; }
    void UpdateViews() override { ++updates; }
    void AnimatePurchase(int coins, int /*boosters*/, std::function<void()> onComplete) override {
        purchaseEffects.push_back(coins);
        onComplete();
    }
    void CloseSignInView() override { ++signInClosed; }
    void OfferCloudGame(const GameData& storedGame, std::function<void()> action) override {
        offered = storedGame;
        loadFromCloud = std::move(action);
    }
    bool Toasted(const std::string& text) const {
        return std::find(toasts.begin(), toasts.end(), text) != toasts.end();
    }
    // The saved game as the store holds it (as the next start would load it).
    GameData Stored() { return GameData::LoadSavedData(store_, levels, analytics); }

private:
    SettingsStore& store_;
};

// quillmere-server serve on a free loopback port with a data folder of its own.
class TestServer final {
public:
    bool Start(std::vector<std::string> extra = {}) {
        extra.insert(extra.begin(), {"--data-dir", folder_.path().string()});
        return process_.Start(server::test::FreePort(), extra, (folder_.path() / "server.log").string());
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(process_.port()); }
    // Ends the server as its operator would (SIGTERM).
    void Stop() { process_.Signal(SIGTERM); }
    // An operator's command on the same database; its output, or nothing when it failed.
    std::optional<std::string> Command(const std::string& arguments) const {
        const std::string line = std::string(QUILLMERE_SERVER_PROGRAM) + " " + arguments + " --data-dir " +
                                 folder_.path().string() + " 2>&1";
        FILE* pipe = popen(line.c_str(), "r");
        if (pipe == nullptr) return std::nullopt;
        std::string out;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        return pclose(pipe) == 0 ? std::optional<std::string>(out) : std::nullopt;
    }
    const std::filesystem::path& folder() const { return folder_.path(); }

private:
    TempFolder folder_;
    server::test::ServerProcess process_;
};

}  // namespace quillmere::online::test
