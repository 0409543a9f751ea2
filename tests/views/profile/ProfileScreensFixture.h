#pragma once

// What the tests of the achievements, profile and settings screens share:
// the whole game scene with a saved game of the test's choosing, an account
// whose id and sign-in the test sets, and the pointer driven by name.
#include <memory>
#include <string>
#include <string_view>

#include "online/OnlineServices.h"
#include "platform/app/Application.h"
#include "progress/GameData.h"
#include "views/GameSceneFixture.h"

namespace quillmere::viewtest {

class TestAccount final : public AccountHandler {
public:
    std::string id;  // empty: no account, as offline
    bool signedIn = false;

    bool IsSignedIn() const override { return signedIn; }
    std::string currentId() const override { return id; }
    void SyncGameDataToCloud(GameData&) override {}
    void RestoreDataFromServer(const std::string&) override {}
    void LoginWithGoogle() override {}
    void LoginWithApple() override {}
    void SignOut() override {}
    void AskToLoadGameFromCloudIfHigherLevel() override {}
};

class CountingNotifications final : public Notifications {
public:
    int cleared = 0;
    void SetLocalNotifications() override {}
    void ClearLocalNotifications() override { ++cleared; }
};

class ProfileScreensTest : public GameSceneFixture {
protected:
    // Stores `saved` (the saved game's JSON; missing keys keep a new game's
    // values) and starts the game on it: its first frame, then a second for
    // what starts on the first.
    Game& Start(std::string_view saved = R"({"level": 8})") {
        GameData::FromJson(saved).Save(SettingsStore::Shared());
        GameSceneFixture::Start([this](GameServices& services) {
            services.application = &application;
            services.settings = &SettingsStore::Shared();
            services.makeAccount = [this](Game&) {
                auto made = std::make_unique<TestAccount>();
                made->id = accountId;
                made->signedIn = signedIn;
                account = made.get();
                return made;
            };
            services.makeNotifications = [this](Game&) {
                auto made = std::make_unique<CountingNotifications>();
                notifications = made.get();
                return made;
            };
        });
        Frames(1);
        return *game;
    }

    // The saved game as the store holds it now.
    GameData Stored() const { return GameData::LoadSavedData(SettingsStore::Shared(), levelCatalogue); }

    std::string accountId = "player-42";  // set before Start
    bool signedIn = false;
    platform::Application application;
    TestAccount* account = nullptr;
    CountingNotifications* notifications = nullptr;
};

}  // namespace quillmere::viewtest
