#pragma once

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/Booster.h"
#include "board/Level.h"
#include "board/Step.h"
#include "platform/core/Clock.h"
#include "platform/core/JsonFwd.h"
#include "progress/Chest.h"
#include "progress/ChestReward.h"
#include "progress/Flower.h"
#include "progress/FlowerInCollection.h"
#include "progress/Stats.h"
#include "progress/StoreOrder.h"
#include "progress/TournamentAttempt.h"

namespace quillmere {

// The whole persistent state of one player, stored as one JSON text under
// SAVED_GAME_KEY. Operations change it in memory; only the level bookkeeping
// and the migration save by themselves, every other caller saves right after.
// The screens change it only through PlayerProgress, which saves for them.
// An operation that sends a named analytics event sends it to the service
// its caller hands in, as a saving one saves into the store it is handed and
// one that needs the campaign reads the catalogue it is handed; the one
// process-wide thing it still draws on is the shared Random.
class Achievements;
class AnalyticsEvents;
class AnalyticsService;
class LevelData;
class SettingsStore;
struct ToAchieve;

class GameData final {
public:
    // ---- Tuning constants
    static constexpr const char* SAVED_GAME_KEY = "Quillmere_SavedGame";
    static constexpr int GAMEPLAY_VERSION = 5;
    static constexpr int DAILY_CHEST_WAIT_HOURS = 18;
    static constexpr int BOOSTER_HAMMER_PURCHASE_COST = 100;
    static constexpr int BOOSTER_HAMMER_PURCHASE_COUNT = 4;
    static constexpr int BOOSTER_HAMMER_SINGLE_COST = 30;
    static constexpr int BOOSTER_ZAP_PURCHASE_COST = 100;
    static constexpr int BOOSTER_ZAP_PURCHASE_COUNT = 3;
    static constexpr int BOOSTER_ZAP_SINGLE_COST = 45;
    static constexpr int BOOSTER_SHUFFLE_PURCHASE_COST = 100;
    static constexpr int BOOSTER_SHUFFLE_PURCHASE_COUNT = 2;
    static constexpr int BOOSTER_SHUFFLE_SINGLE_COST = 60;
    static constexpr int INITIAL_FREE_BOOSTERS = 5;
    static constexpr int INITIAL_COINS = 200;
    static constexpr int CHEST_EVERY_LEVEL = 10;
    static constexpr int ONE_STAR_REWARD = 5;
    static constexpr int TWO_STAR_REWARD = 10;
    static constexpr int THREE_STAR_REWARD = 20;
    static constexpr int UNDO_COST = 10;
    static constexpr int SKIP_NIGHT_COST = 50;
    static constexpr int INITIAL_FREE_SKIP_NIGHTS = 3;
    static constexpr int MAX_FLOWERS = 5;
    static constexpr int FLOWERS_WILL_APPEAR_AFTER_LEVEL = 11;
    static constexpr std::chrono::minutes FLOWER_GENERATION_TIME{30};
    static constexpr int FLOWER_UNLOCK_SCORE = 2500;  // score per flower kind owned
    static constexpr const char* DEFAULT_PLAYER_NAME = "Quillmerer";
    // Stored values of the saved game kept as generations (the newest first);
    // loading falls back to an older one when the newest cannot be read.
    static constexpr int SAVED_GAME_GENERATIONS = 3;
    // The highest coin balance, free night skips and booster count: totals
    // stop there (adding more leaves them at it) and records beyond it are refused.
    static constexpr int MAX_TOTAL = 1'000'000'000;
    // The most a chest may hold (the game's own chests hold far less).
    static constexpr int MAX_CHEST_REWARD = 100'000;

    // ---- Stored fields, in the order of the JSON keys
    std::string name;
    int avatar = 0;
    int level = 0;
    int levelAttemps = 0;
    int tournamentAttemps = 0;
    std::string previousTournamentId;
    int coins = 0;
    std::vector<int> boosters;  // by Booster value; may be short or empty in old records
    int gameplayVersion = 0;
    std::string currentTournament;
    Level currentLevel;
    Level initialLevel;
    std::optional<Chest> unopenedChest;
    bool soundsEnabled = true;
    bool notificationsEnabled = false;
    bool askedToEnabledNotifications = false;
    bool rateUsClicked = false;
    std::string pushNotificationsToken;
    std::vector<std::string> achievementsCompleted;
    std::vector<std::string> tournamentRewardsCompleted;  // "<tournament id>_<coins>"
    Stats stats;
    bool changesToBeSynced = false;  // not stored
    std::string lastLevelCompletedAtTimestamp;
    std::vector<int> dailyChestsOpenedAtLevel;  // newest first, at most 3
    std::string dailyChestTimestamp;
    int freeSkipNights = 0;
    int flowersAwake = 0;
    int nextFlowerScoreCollected = 0;
    std::vector<FlowerInCollection> flowerCollection;
    std::vector<std::string> chosenFlowers;  // flower id by garden spot
    std::string nextFlowerGeneratedTimestamp;
    std::vector<StoreOrder> storeOrders;  // store orders still to settle, oldest first
    // Finished tournament attempts still to post, oldest first; at most
    // MAX_UNPOSTED_ATTEMPTS (the oldest goes first).
    std::vector<TournamentAttempt> unpostedAttempts;
    static constexpr std::size_t MAX_UNPOSTED_ATTEMPTS = 8;
    // The daily cups played on days in a row, up to the last day played
    // (its date, "2027-01-04"; empty before the first).
    int dailyCupStreak = 0;
    std::string dailyCupLastDate;
    // Not stored: set when the store held a saved game that could not be read
    // at all at load; this run then never writes over it.
    bool saveBlocked = false;

    // ---- Timestamp properties (an empty text reads as now)
    TimePoint lastLevelCompletedAt() const { return Timestamp::Read(lastLevelCompletedAtTimestamp); }
    void SetLastLevelCompletedAt(TimePoint at) { lastLevelCompletedAtTimestamp = Timestamp::Format(at); }
    TimePoint dailyChestTime() const { return Timestamp::Read(dailyChestTimestamp); }
    void SetDailyChestTime(TimePoint at) { dailyChestTimestamp = Timestamp::Format(at); }
    TimePoint nextFlowerGeneratedTime() const { return Timestamp::Read(nextFlowerGeneratedTimestamp); }
    void SetNextFlowerGeneratedTime(TimePoint at) { nextFlowerGeneratedTimestamp = Timestamp::Format(at); }

    // ---- Stored form
    static GameData FromJson(std::string_view json);
    static GameData FromJson(const Json& json);
    std::string ToJson() const;
    // Writes ToJson() under SAVED_GAME_KEY in `store`; false (logged) when the
    // store refused it, the previous record then stays and the next save tries again.
    bool Save(SettingsStore& store) const;
    static void ClearSavedData(SettingsStore& store);

    // ---- Loading, new game, migration
    struct LoadReport {
        std::string message;  // for the player; empty when all was well
        int damagedGenerations = 0;  // newer stored values that could not be read
        bool newGame = false;
    };
    // The saved game kept in `store`, or a new game (whose first level start
    // is told to `analytics`); its level is brought into `catalogue`, and a
    // board it cannot play comes from there. Its statistics count into
    // `counters` when given, the new game's first level start among them.
    static GameData LoadSavedData(SettingsStore& store, const LevelData& catalogue, AnalyticsService& analytics,
                                  AnalyticsEvents* counters = nullptr, LoadReport* report = nullptr);
    // A new game, on the catalogue's first level.
    void InitializeDefaults(const LevelData& catalogue);
    void SetDefaultNameIfNoName();
    // Brings an older record up to GAMEPLAY_VERSION and saves it into `store`.
    void MigrateFromPreviousGameplayVersions(const LevelData& catalogue, SettingsStore& store);
    // False for a "gameplayVersion" no game writes (negative, or not a whole number).
    static bool GameplayVersionReadable(std::string_view text);
    // Why a stored text cannot be a saved game; std::nullopt when it can.
    static std::optional<std::string> CheckSavedGame(std::string_view text);
    // The ranges the game's own play can reach, one rule for every door a
    // record comes in by (import, `quillmere-save check`, restore answers,
    // the back end's "users" documents): "level" 1 up to one past the
    // catalogue's last level, `catalogueLevels` (any level from 1 when it is
    // 0: no catalogue is known);
    // "coins", "freeSkipNights" and each of "boosters" 0 to MAX_TOTAL;
    // "unopenedChest"'s "count" 0 to MAX_CHEST_REWARD. A field that is absent
    // is not checked. One reason a line; empty when all hold.
    static std::vector<std::string> RangeProblems(const Json& record, int catalogueLevels);
    // Why a number granted from outside (a "restore" answer) cannot be
    // added: it must be 1 to MAX_TOTAL.
    static std::optional<std::string> GrantProblem(const Json& number);
    // Why a saved game's text cannot be taken in as the player's record, one
    // reason a line; empty when it can. Stricter than loading, which makes
    // the best of whatever is stored: a value of the wrong form, a negative
    // balance, a level the catalogue cannot stand for or a board that
    // cannot be played are refused here.
    static std::vector<std::string> ImportProblems(std::string_view text, int catalogueLevels);

    // ---- Coins and boosters
    // Totals grow to MAX_TOTAL at most: what would go beyond is not added.
    static int SaturatingAdd(int total, int amount);
    void AddCoins(int amount);
    void AddFreeSkipNights(int amount);
    void UseCoins(int amount);
    bool EnoughCoins(int amount) const { return coins >= amount; }
    int BoosterCount(Booster booster) const;
    static int BoosterCost(Booster booster);
    bool NoBoostersLeft() const;
    static int CheapestBoosterCost();
    void AddBooster(Booster booster, int count);
    void UseBooster(Booster booster, AnalyticsService& analytics);
    void AddCoinsFromSteps(const Steps& steps);

    // ---- Chests
    bool HasUnopenedChest() const { return unopenedChest && unopenedChest->reward.count > 0; }
    // Credits the chest; `chest` may be &*unopenedChest, which is then cleared.
    std::optional<ChestReward> OpenChest(const Chest* chest);
    bool dailyChestReadyToOpen() const;
    std::string DailyChestTimeToOpen() const;
    bool HaveProgressedEnoughToOpenDailyChest() const;
    bool DisplayDailyChestNotification() const {
        return dailyChestReadyToOpen() && HaveProgressedEnoughToOpenDailyChest();
    }
    void DailyChestOpened();

    // ---- Flowers and night
    bool isNightTime() const { return flowersAwake <= 0; }
    bool flowersAppeared() const { return level >= FLOWERS_WILL_APPEAR_AFTER_LEVEL; }
    bool flowersEnabled() const { return level >= MAX_FLOWERS + FLOWERS_WILL_APPEAR_AFTER_LEVEL; }
    int flowersAssleep() const { return MAX_FLOWERS - flowersAwake; }
    bool WillLoseFlower() const;
    void LoseFlower(AnalyticsService& analytics);
    void WinLostFlowerBack();
    int CheckIfFlowersShouldWakeUp();
    Ticks NextFlowerRegenerationTimeLeft() const { return nextFlowerGeneratedTime() - Clock::Now(); }
    void SkipNight(AnalyticsService& analytics);
    void AddScoreToUnlockNewFlower(const Steps& steps);
    int NextFlowerScoreToCollect() const;
    int NextFlowerCollectStillAmount() const;
    float NextFlowerUnlockProgress() const;
    bool CanUnlockNewFlower() const { return nextFlowerScoreCollected >= NextFlowerScoreToCollect(); }
    std::vector<Flower> FlowersRemaining() const;
    std::optional<Flower> UnlockNewFlower(int index);
    int AddCoinsWhenUnlockingFlower();
    std::optional<std::string> GetFlowerInCollection(int index) const;
    std::string GetFlowerId(int spot) const;
    void SetFlower(int spot, const std::string& flowerId);

    // ---- Achievements
    bool HasUnclaimedAchievements(const Achievements& achievements) const;
    void ClaimAchievement(const ToAchieve& tier);

    // ---- Level bookkeeping
    // The campaign level the player is at, from `catalogue`, on the board;
    // LoadCurrentLevel also saves into `store`.
    void LoadCampaignLevel(const LevelData& catalogue, bool started);
    void LoadCurrentLevel(const LevelData& catalogue, bool started, SettingsStore& store);
    void LoadLevel(const Level& level, SettingsStore& store);
    void LevelStarted(AnalyticsService& analytics);
    void LevelCompleted(SettingsStore& store, AnalyticsService& analytics);
    void LevelFailed(SettingsStore& store, AnalyticsService& analytics);
    void EndLevel(SettingsStore& store, AnalyticsService& analytics);
    void Step(const Steps& steps, SettingsStore& store);
    void Undo();
    bool HasUnfinishedLevel() const;
    bool ShowReturnToFailedLevelButton() const;
    bool MaxLevelReached(const LevelData& catalogue) const;
    void ClearTournament(const LevelData& catalogue);  // back to the campaign level; the caller saves
    // The current level, a tournament board that has just ended, as an
    // attempt to post; kept in `unpostedAttempts` (the caller saves).
    const TournamentAttempt& KeepTournamentAttempt(const std::string& uid);
    // The current tournament board as an attempt of `uid`, not kept.
    TournamentAttempt CurrentTournamentAttempt(const std::string& uid) const {
        return {currentLevel.tournamentId, uid, tournamentAttemps, currentLevel.score, currentLevel.playback};
    }
    // Takes the attempt out of `unpostedAttempts` once it is judged (the caller saves).
    void AttemptPosted(TournamentAttempt attempt);
    bool HasCompletedTournamentReward(const std::string& tournamentId, int coins) const;
    void ClaimTournamentReward(const std::string& tournamentId, int coins);
    // An attempt of the daily cup of `day` (DailyCupDays) ended: the streak
    // grows by one on the day after the last one played, starts again at 1
    // after a gap, and stays on a day already played.
    void DailyCupPlayed(std::int64_t day);
    // The streak as of `today`: 0 once a day has been missed.
    int DailyCupStreak(std::int64_t today) const;
    bool PlayedDailyCupOn(std::int64_t day) const;

    // Level n of the campaign catalogue, a copy prepared with a fresh seed;
    // none (logged) when the catalogue has no such level.
    static std::optional<Level> CatalogueLevel(const LevelData& catalogue, int n);
    // The catalogue level that `level` plays: past the last one, the last
    // one again.
    int CampaignLevelNumber(const LevelData& catalogue) const;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("name", self.name);
        v("avatar", self.avatar);
        v("level", self.level);
        v("levelAttemps", self.levelAttemps);
        v("tournamentAttemps", self.tournamentAttemps);
        v("previousTournamentId", self.previousTournamentId);
        v("coins", self.coins);
        v("boosters", self.boosters);
        v("gameplayVersion", self.gameplayVersion);
        v("currentTournament", self.currentTournament);
        v("currentLevel", self.currentLevel);
        v("initialLevel", self.initialLevel);
        v("unopenedChest", self.unopenedChest, json::UnsetAsEmpty);
        v("soundsEnabled", self.soundsEnabled);
        v("notificationsEnabled", self.notificationsEnabled);
        v("askedToEnabledNotifications", self.askedToEnabledNotifications);
        v("rateUsClicked", self.rateUsClicked);
        v("pushNotificationsToken", self.pushNotificationsToken);
        v("achievementsCompleted", self.achievementsCompleted);
        v("tournamentRewardsCompleted", self.tournamentRewardsCompleted);
        v("stats", self.stats);
        v("lastLevelCompletedAtTimestamp", self.lastLevelCompletedAtTimestamp);
        v("dailyChestsOpenedAtLevel", self.dailyChestsOpenedAtLevel);
        v("dailyChestTimestamp", self.dailyChestTimestamp);
        v("freeSkipNights", self.freeSkipNights);
        v("flowersAwake", self.flowersAwake);
        v("nextFlowerScoreCollected", self.nextFlowerScoreCollected);
        v("flowerCollection", self.flowerCollection);
        v("chosenFlowers", self.chosenFlowers);
        v("nextFlowerGeneratedTimestamp", self.nextFlowerGeneratedTimestamp);
        v("storeOrders", self.storeOrders);
        v("unpostedAttempts", self.unpostedAttempts);
        v("dailyCupStreak", self.dailyCupStreak);
        v("dailyCupLastDate", self.dailyCupLastDate);
    }
};

}  // namespace quillmere
