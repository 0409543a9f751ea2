/*
 * Carries a level from loading through steps, undo, failure or completion, for both the campaign
 * and tournaments. currentLevel is the board in play and initialLevel its untouched starting copy,
 * which Undo replays from, so every load sets both. A non-empty tournamentId marks a tournament
 * level and decides which attempt counter moves and whether a flower can be lost. Most changes end
 * in Save, but Undo, ClearTournament and the attempt and reward methods leave saving to their
 * caller.
 */
#include <algorithm>
#include <span>

#include "board/LevelData.h"
#include "board/Playback.h"
#include "platform/core/Log.h"
#include "progress/Analytics.h"
#include "progress/GameData.h"

namespace quillmere {

// Level numbers start at 1, so level 1 is entry 0 of the catalogue. A number outside it is logged
// and gives no level.
std::optional<Level> GameData::CatalogueLevel(const LevelData& catalogue, int n) {
    if (n < 1 || n > catalogue.MaxLevel()) {
        Log::Error("Level " + std::to_string(n) + " is not in the level catalogue");
        return std::nullopt;
    }
    // The catalogue is shared: the player gets a copy to play on.
    Level level(catalogue.levels[static_cast<std::size_t>(n - 1)]);
    level.levelNumber = n;
    level.Initialize(-1);
    return level;
}

// A player past the end keeps getting the last level: with 100 levels, level 101 gives 100.
int GameData::CampaignLevelNumber(const LevelData& catalogue) const {
    return std::min(std::max(level, 1), catalogue.MaxLevel());
}

bool GameData::MaxLevelReached(const LevelData& catalogue) const { return catalogue.MaxLevel() < level; }

void GameData::LoadCurrentLevel(const LevelData& catalogue, bool started, SettingsStore& store) {
    LoadCampaignLevel(catalogue, started);
    Save(store);
}

void GameData::LoadCampaignLevel(const LevelData& catalogue, bool started) {
    // If the catalogue has no such level, the current board stays and only its started flag
    // changes.
    if (auto loaded = CatalogueLevel(catalogue, CampaignLevelNumber(catalogue))) currentLevel = std::move(*loaded);
    currentLevel.started = started;
    initialLevel = currentLevel;
}

void GameData::LoadLevel(const Level& loaded, SettingsStore& store) {
    currentLevel = loaded;
    currentLevel.started = true;
    initialLevel = currentLevel;
    if (loaded.tournamentId.empty()) {
        levelAttemps = 0;
    } else {
        stats.totalTournamentsStarted += 1;
        // Loading the same tournament again counts as a further attempt; a different id starts
        // again at 1.
        if (loaded.tournamentId != previousTournamentId) {
            tournamentAttemps = 1;
        } else {
            tournamentAttemps += 1;
        }
        previousTournamentId = loaded.tournamentId;
    }
    Save(store);
}

void GameData::LevelStarted(AnalyticsService& analytics) {
    levelAttemps += 1;
    Analytics::LevelStarted(analytics, level, levelAttemps);
    stats.LevelStarted(currentLevel, levelAttemps);
}

void GameData::LevelCompleted(SettingsStore& store, AnalyticsService& analytics) {
    Analytics::LevelCompleted(analytics, level, levelAttemps, currentLevel.stepCount);
    // Tested before level goes up, so the chest belongs to the level just won. Level 30 itself
    // would still fall on the coins side.
    if (level % CHEST_EVERY_LEVEL == 0) {
        Chest chest = level > 30 ? Chest::GenerateLevelChest() : Chest::GenerateCoinsChest(30, 50);
        chest.levelChest = true;
        unopenedChest = chest;
    }
    stats.LevelCompleted(currentLevel, levelAttemps);
    currentLevel.ended = true;
    level += 1;
    SetLastLevelCompletedAt(Clock::Now());
    // Reset only after the analytics and stats calls above have reported the attempts.
    levelAttemps = 0;
    changesToBeSynced = true;
    WinLostFlowerBack();
    Save(store);
}

void GameData::LevelFailed(SettingsStore& store, AnalyticsService& analytics) {
    currentLevel.failed = true;
    stats.LevelFailed(currentLevel, levelAttemps);
    Analytics::LevelFailed(analytics, level, currentLevel.stepCount);
    if (WillLoseFlower()) LoseFlower(analytics);
    Save(store);
}

void GameData::EndLevel(SettingsStore& store, AnalyticsService& analytics) {
    currentLevel.ended = true;
    stats.LevelEnded(currentLevel);
    if (WillLoseFlower()) LoseFlower(analytics);
    Save(store);
}

void GameData::Step(const Steps& steps, SettingsStore& store) {
    AddScoreToUnlockNewFlower(steps);
    AddCoinsFromSteps(steps);
    stats.StepTaken(steps);
    Save(store);
}

// Moves are not reversed; the level is rebuilt by replaying all but the last one from
// initialLevel. Entry 0 of playback is skipped, so with five single-entry moves after it, the
// first four are replayed. With fewer than two entries there is nothing to undo.
void GameData::Undo() {
    const auto& playback = currentLevel.playback;
    if (playback.size() < 2) return;
    // Every move but the last (a booster use, three entries, dropped whole).
    Level replay(initialLevel);
    Playback::PlayMoves(replay, std::span<const int>(playback).subspan(1, playback.size() - 2), nullptr,
                        Playback::Until::AllMoves);
    replay.undosTaken = currentLevel.undosTaken + 1;
    // A copy has no catalogue number; the rebuilt level is still the same
    // level, and its counters must not go to a level 0.
    replay.levelNumber = currentLevel.levelNumber;
    currentLevel = std::move(replay);
    stats.totalUndos += 1;
}

bool GameData::HasUnfinishedLevel() const {
    const Level& l = currentLevel;
    // A full board still counts as unfinished while a move is left on it.
    return l.started && !l.failed && !l.ended && !l.AllGoalsCompleted() && (l.HasEmptyTiles() || !l.NoMoreMoves());
}

bool GameData::ShowReturnToFailedLevelButton() const {
    if (!currentLevel.tournamentId.empty()) return false;
    return (currentLevel.failed || currentLevel.ended) && !currentLevel.AllGoalsCompleted();
}

// Does nothing on a campaign level, so a board in play is not replaced.
void GameData::ClearTournament(const LevelData& catalogue) {
    if (currentLevel.tournamentId.empty()) return;
    currentTournament.clear();
    LoadCampaignLevel(catalogue, false);
}

// An attempt equal to the newest one is not added twice, and past the limit the oldest are
// dropped. The returned reference points into unpostedAttempts and holds only until that list
// changes.
const TournamentAttempt& GameData::KeepTournamentAttempt(const std::string& uid) {
    TournamentAttempt attempt = CurrentTournamentAttempt(uid);
    if (unpostedAttempts.empty() || unpostedAttempts.back() != attempt) unpostedAttempts.push_back(std::move(attempt));
    while (unpostedAttempts.size() > MAX_UNPOSTED_ATTEMPTS) unpostedAttempts.erase(unpostedAttempts.begin());
    return unpostedAttempts.back();
}

// Taken by value because std::erase shifts elements while comparing, which would alter an argument
// that refers into the same list.
void GameData::AttemptPosted(TournamentAttempt attempt) { std::erase(unpostedAttempts, attempt); }

bool GameData::HasCompletedTournamentReward(const std::string& tournamentId, int rewardCoins) const {
    if (tournamentId.empty() || rewardCoins <= 0) return false;
    // The amount is part of the key, so "cup" with 50 coins becomes "cup_50" and another amount
    // can be claimed separately. ClaimTournamentReward must build the same text.
    const std::string record = tournamentId + "_" + std::to_string(rewardCoins);
    return std::find(tournamentRewardsCompleted.begin(), tournamentRewardsCompleted.end(), record) !=
           tournamentRewardsCompleted.end();
}

void GameData::ClaimTournamentReward(const std::string& tournamentId, int rewardCoins) {
    if (tournamentId.empty() || rewardCoins <= 0 || HasCompletedTournamentReward(tournamentId, rewardCoins)) return;
    AddCoins(rewardCoins);
    stats.totalTournamentStarsCollected += 1;
    tournamentRewardsCompleted.push_back(tournamentId + "_" + std::to_string(rewardCoins));
}

}  // namespace quillmere
