/*
 * Carries out the player's actions on the saved game as complete steps: check, change, count,
 * save. The record is shared by reference with its owner, and the rules for coins, chests and
 * flowers live in GameData, which these methods call once their own checks have passed. A refusal
 * returns before the first change, so neither the record nor the store is touched. Statistics are
 * booked under data_.level, and the save comes last so that it contains both the change and its
 * count.
 */
#include <algorithm>

#include "progress/PlayerProgress.h"
#include "progress/ToAchieve.h"

namespace quillmere {

// The lambda holds the store by reference, so the store must outlive this object, as must the
// record and the analytics service.
PlayerProgress::PlayerProgress(GameData& data, SettingsStore& store, AnalyticsService& analytics)
    : data_(data), save_([&store](const GameData& record) { record.Save(store); }), analytics_(analytics) {}

PlayerProgress::PlayerProgress(GameData& data, std::function<void(const GameData&)> save, AnalyticsService& analytics)
    : data_(data), save_(std::move(save)), analytics_(analytics) {}

void PlayerProgress::Save() {
    // Calling an empty std::function throws, so without a save function the changes stay in
    // memory.
    if (save_) save_(data_);
}

// ---- Coins and boosters

PlayerProgress::Outcome PlayerProgress::BuyBooster(Booster booster, int count, int cost, Counter counter) {
    if (!data_.EnoughCoins(cost)) return Outcome::TooFewCoins;
    // The cost covers the whole purchase and is not multiplied by count: 3 boosters at cost 100
    // take 100 coins.
    data_.UseCoins(cost);
    data_.AddBooster(booster, count);
    if (counter == Counter::Shop) {
        data_.stats.BoostersPurchasedFromShopView(data_.level, booster, count);
    } else {
        data_.stats.BoostersPurchasedFromLevelFailedView(data_.level, booster, count);
    }
    Save();
    return Outcome::Done;
}

PlayerProgress::Outcome PlayerProgress::UseBooster(Booster booster) {
    // GameData::UseBooster makes the same check but only logs the failure; testing here lets the
    // caller learn of it and avoids a needless save.
    if (data_.BoosterCount(booster) <= 0) return Outcome::NoneLeft;
    data_.UseBooster(booster, analytics_);
    Save();
    return Outcome::Done;
}

PlayerProgress::Outcome PlayerProgress::PayForUndo() {
    if (!data_.EnoughCoins(GameData::UNDO_COST)) return Outcome::TooFewCoins;
    data_.UseCoins(GameData::UNDO_COST);
    Save();
    return Outcome::Done;
}

// ---- Adverts

void PlayerProgress::AdvertAskedForBooster(Booster booster) {
    // Counts the request alone; no booster is added at this point.
    data_.stats.AdOpenedToGetBooster(data_.level, booster);
    Save();
}

void PlayerProgress::AdvertCompleted(const std::string& placement) {
    data_.stats.AdCompleted(data_.level, placement, analytics_);
    Save();
}

void PlayerProgress::LevelAdvertWatched(const std::string& placement) {
    data_.currentLevel.adWatched = true;
    data_.stats.AdCompleted(data_.level, placement, analytics_);
    Save();
}

void PlayerProgress::LevelAdvertBoosterUsed() {
    data_.currentLevel.adWatchedAndConsumed = true;
    Save();
}

// ---- Chests

PlayerProgress::Outcome PlayerProgress::StartDailyChest() {
    // The order decides the answer: a chest that is closed and also lacks progress reports
    // NotReady.
    if (!data_.dailyChestReadyToOpen()) return Outcome::NotReady;
    if (!data_.HaveProgressedEnoughToOpenDailyChest()) return Outcome::NotProgressed;
    data_.stats.DailyChestOpened(data_.level);
    Save();
    return Outcome::Done;
}

// With perDay 3 and two opened today, this call passes and raises the count to 3; the next one is
// refused. Stats::SessionStarted sets the count back to 0 on a new day.
PlayerProgress::Outcome PlayerProgress::StartAdvertChest(int perDay) {
    if (data_.stats.adChestsOpenedToday >= perDay) return Outcome::NoneLeft;
    data_.stats.AdChestOpened(data_.level);
    Save();
    return Outcome::Done;
}

PlayerProgress::Outcome PlayerProgress::StartGoldenChest() {
    // Only the balance is checked; this method takes no coins.
    if (!data_.EnoughCoins(Chest::GOLDEN_CHEST_COST)) return Outcome::TooFewCoins;
    data_.stats.GoldenChestOpened(data_.level);
    Save();
    return Outcome::Done;
}

std::optional<ChestReward> PlayerProgress::ClaimChest(const Chest& chest) {
    // The chest waiting in the saved game is cleared by opening that very record.
    const bool waiting = data_.unopenedChest && *data_.unopenedChest == chest;
    // The chests are compared by value, but OpenChest gets the address of the record's own chest
    // when they match. The caller's reference may point to that same chest, so it is not read
    // again after this call. The save follows even when no reward came back.
    const std::optional<ChestReward> reward = data_.OpenChest(waiting ? &*data_.unopenedChest : &chest);
    Save();
    return reward;
}

void PlayerProgress::LevelChestOpened() {
    data_.stats.LevelChestOpened(data_.level);
    Save();
}

void PlayerProgress::AdvertAskedForChest(const Chest& chest) {
    if (chest.dailyChest) {
        data_.stats.DoubleUpDailyChest(data_.level);
    } else {
        data_.stats.DoubleUpLevelChest(data_.level);
    }
    Save();
}

void PlayerProgress::ClaimChestAgain(const Chest& chest) {
    // The caller's chest is passed as it is, without looking for a match with the waiting one as
    // ClaimChest does.
    data_.OpenChest(&chest);
    data_.stats.AdCompleted(data_.level, "chest_double_up", analytics_);
    Save();
}

// ---- Night and flowers

PlayerProgress::Outcome PlayerProgress::SkipNight() {
    // Refused only when both ways of paying fail: one free skip is enough with 0 coins.
    if (data_.freeSkipNights <= 0 && !data_.EnoughCoins(GameData::SKIP_NIGHT_COST)) return Outcome::TooFewCoins;
    data_.SkipNight(analytics_);
    Save();
    return Outcome::Done;
}

void PlayerProgress::ChooseFlower(int spot, const std::string& flowerId) {
    data_.SetFlower(spot, flowerId);
    Save();
}

std::optional<PlayerProgress::UnlockedFlower> PlayerProgress::UnlockFlower(int index) {
    const std::optional<Flower> flower = data_.UnlockNewFlower(index);
    // Without a flower there are no coins to credit and nothing to save, so the coins must come
    // after this test.
    if (!flower) return std::nullopt;
    const int coins = data_.AddCoinsWhenUnlockingFlower();
    Save();
    return UnlockedFlower{*flower, coins};
}

// ---- Achievements and tournaments

PlayerProgress::Outcome PlayerProgress::ClaimAchievement(const ToAchieve& tier) {
    const auto& done = data_.achievementsCompleted;
    // The list of claimed ids is what stops a tier from being paid twice.
    if (std::find(done.begin(), done.end(), tier.id) != done.end()) return Outcome::AlreadyDone;
    data_.ClaimAchievement(tier);
    Save();
    return Outcome::Done;
}

PlayerProgress::Outcome PlayerProgress::ClaimTournamentReward(const std::string& tournamentId, int coins) {
    // The id and the coin amount are both part of the question whether this reward was claimed.
    if (data_.HasCompletedTournamentReward(tournamentId, coins)) return Outcome::AlreadyDone;
    data_.ClaimTournamentReward(tournamentId, coins);
    Save();
    return Outcome::Done;
}

// Loading the campaign's level again saves by itself.
void PlayerProgress::LeaveTournament(const LevelData& catalogue) {
    // An empty tournament id means there is no tournament to leave, so the current level is not
    // loaded again.
    if (data_.currentLevel.tournamentId.empty()) return;
    data_.ClearTournament(catalogue);
    Save();
}

void PlayerProgress::TournamentAttemptJudged(const TournamentAttempt& attempt) {
    data_.AttemptPosted(attempt);
    // The second call differs only in its empty second field, which is how the copy kept before
    // the account was known is found.
    data_.AttemptPosted(TournamentAttempt{attempt.tournamentId, {}, attempt.attempt, attempt.score, attempt.playback});
    Save();
}

// ---- Profile and settings

void PlayerProgress::SetProfile(const std::string& name, int avatar) {
    data_.name = name;
    data_.avatar = avatar;
    Save();
}

void PlayerProgress::SetSoundsEnabled(bool enabled) {
    data_.soundsEnabled = enabled;
    Save();
}

void PlayerProgress::RateUsClicked() {
    data_.rateUsClicked = true;
    data_.changesToBeSynced = true;
    Save();
}

// Returns string literals, so the pointer stays valid and must not be freed.
const char* OutcomeName(PlayerProgress::Outcome outcome) {
    switch (outcome) {
    case PlayerProgress::Outcome::Done:
        return "done";
    case PlayerProgress::Outcome::TooFewCoins:
        return "too few coins";
    case PlayerProgress::Outcome::NoneLeft:
        return "none left";
    case PlayerProgress::Outcome::NotReady:
        return "not ready";
    case PlayerProgress::Outcome::NotProgressed:
        return "not progressed";
    case PlayerProgress::Outcome::AlreadyDone:
        return "already done";
    }
    // Reached only by a number that matches no enumerator.
    return "?";
}

}  // namespace quillmere
