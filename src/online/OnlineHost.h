#pragma once

#include <functional>
#include <string>

namespace quillmere {

class AnalyticsService;
class GameData;
class LevelData;
class SettingsStore;

// What the online clients need of the running game; the controller provides
// it. Each call is made on the game's thread.
class OnlineHost {
public:
    virtual ~OnlineHost() = default;

    // The saved game in play.
    virtual GameData& Data() = 0;
    // The store the saved game lives in: `Data()`, or a game taken from the
    // cloud before the scene reloads, is saved there.
    virtual SettingsStore& Store() = 0;
    // Where the named analytics events and the counter batches go.
    virtual AnalyticsService& Analytics() = 0;
    // The campaign a game from outside is checked against.
    virtual const LevelData& Levels() const = 0;
    // The message toast.
    virtual void Toast(const std::string& text, float seconds) = 0;
    // Restarts the game from the stored saved game.
    virtual void ReloadScene() = 0;
    // Every view shows `Data()` again.
    virtual void UpdateViews() = 0;
    // The coins-and-boosters purchase effect; `onComplete` runs once it has ended.
    virtual void AnimatePurchase(int coins, int boosters, std::function<void()> onComplete) = 0;
    // Closes the sign-in screen if it is the top view.
    virtual void CloseSignInView() = 0;
    // Offers the cloud game `storedGame` (view LoadCloudSave); `loadFromCloud`
    // takes it. Without that screen nothing happens.
    virtual void OfferCloudGame(const GameData& storedGame, std::function<void()> loadFromCloud) = 0;
};

// The screen that offers a cloud game, as the controller reaches it.
class ILoadFromCloudView {
public:
    virtual ~ILoadFromCloudView() = default;
    virtual void Open(const GameData& storedGame, std::function<void()> loadFromCloud) = 0;
};

}  // namespace quillmere
