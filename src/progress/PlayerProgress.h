#pragma once

#include <functional>
#include <optional>
#include <string>

#include "board/Booster.h"
#include "progress/Chest.h"
#include "progress/ChestReward.h"
#include "progress/Flower.h"
#include "progress/GameData.h"

namespace quillmere {

class AnalyticsService;
class SettingsStore;
struct ToAchieve;

// What the screens may do to the saved game. Each operation checks what it
// needs, applies the change, counts the statistic and saves, as one step,
// and says what happened; a refused operation changes nothing and saves
// nothing. The screens read the record through `data()` and show the
// outcome; they never write a field or save by themselves.
class PlayerProgress final {
public:
    // Saves `data` into `store`; the named analytics events go to `analytics`.
    PlayerProgress(GameData& data, SettingsStore& store, AnalyticsService& analytics);
    // `save` writes the record (a controller that chooses its store late, tests).
    PlayerProgress(GameData& data, std::function<void(const GameData&)> save, AnalyticsService& analytics);

    const GameData& data() const { return data_; }

    enum class Outcome {
        Done,
        TooFewCoins,
        NoneLeft,  // no booster of that kind, or no advert chest left today
        NotReady,  // the daily chest is still closed
        NotProgressed,  // the daily chest waits for a level completed since the last one
        AlreadyDone,  // the reward was claimed before
    };

    // Where a booster is bought, for the statistics.
    enum class Counter { Shop, LevelFailed };

    // ---- Coins and boosters
    // Pays `cost` coins for `count` boosters.
    Outcome BuyBooster(Booster booster, int count, int cost, Counter counter);
    Outcome UseBooster(Booster booster);
    Outcome PayForUndo();

    // ---- Adverts
    // The player asked for an advert that would give `booster`.
    void AdvertAskedForBooster(Booster booster);
    // An advert watched to the end, by the statistics' name of its placement.
    void AdvertCompleted(const std::string& placement);
    // The level's one advert watched to the end (counted under `placement`),
    // and the free booster it gave, used.
    void LevelAdvertWatched(const std::string& placement);
    void LevelAdvertBoosterUsed();

    // ---- Chests
    // Whether a chest may be opened now; Done counts it as opened.
    Outcome StartDailyChest();
    Outcome StartAdvertChest(int perDay);
    Outcome StartGoldenChest();
    // Credits `chest` (std::nullopt when there is none); the chest waiting in
    // the saved game is cleared when `chest` equals it.
    std::optional<ChestReward> ClaimChest(const Chest& chest);
    // The chest that waited in the saved game, opened from the menu.
    void LevelChestOpened();
    // The player asked for an advert to double `chest`'s reward; once it is
    // watched, the same reward once more.
    void AdvertAskedForChest(const Chest& chest);
    void ClaimChestAgain(const Chest& chest);

    // ---- Night and flowers
    // With a free skip first, else for coins.
    Outcome SkipNight();
    void ChooseFlower(int spot, const std::string& flowerId);
    struct UnlockedFlower {
        Flower flower;
        int coins = 0;  // credited with it
    };
    std::optional<UnlockedFlower> UnlockFlower(int index);

    // ---- Achievements and tournaments
    Outcome ClaimAchievement(const ToAchieve& tier);
    Outcome ClaimTournamentReward(const std::string& tournamentId, int coins);
    // Back to the campaign level of `catalogue`, saved.
    void LeaveTournament(const LevelData& catalogue);
    // A kept attempt that the back end has judged leaves the saved game (also
    // its copy kept before the account was known).
    void TournamentAttemptJudged(const TournamentAttempt& attempt);

    // ---- Profile and settings
    void SetProfile(const std::string& name, int avatar);
    void SetSoundsEnabled(bool enabled);
    void RateUsClicked();

private:
    void Save();

    GameData& data_;
    std::function<void(const GameData&)> save_;
    AnalyticsService& analytics_;
};

const char* OutcomeName(PlayerProgress::Outcome outcome);

}  // namespace quillmere
