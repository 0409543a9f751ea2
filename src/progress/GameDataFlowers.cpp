/*
 * Runs the garden: flowers fall asleep on failed levels, wake again with time, a win or a paid
 * skip, and new kinds are unlocked with score. flowersAwake and the next wake time work as a pair,
 * and the wake time only matters while fewer than MAX_FLOWERS are awake. Score from steps builds
 * up in nextFlowerScoreCollected until UnlockNewFlower spends it. Nothing here saves the record,
 * so callers do that after a change.
 */
#include <algorithm>

#include "platform/core/Random.h"
#include "progress/Analytics.h"
#include "progress/Flowers.h"
#include "progress/GameData.h"

namespace quillmere {

// The flag limits the loss to one flower per level, so a level that is failed and then ended does
// not cost two. Tournament levels cost none.
bool GameData::WillLoseFlower() const {
    return currentLevel.tournamentId.empty() && flowersEnabled() && !currentLevel.flowerLostOnFail;
}

void GameData::LoseFlower(AnalyticsService& analytics) {
    currentLevel.flowerLostOnFail = true;
    stats.totalFlowersFallenAsleep += 1;
    // Must run before the count drops: only a full garden starts a new wait. With flowers already
    // asleep a wait is running, and restarting it would delay them.
    if (flowersAwake >= MAX_FLOWERS) SetNextFlowerGeneratedTime(Clock::Now() + FLOWER_GENERATION_TIME);
    changesToBeSynced = true;
    flowersAwake = std::max(flowersAwake - 1, 0);
    if (flowersAwake == 0) {
        stats.NightStarted(level);
        Analytics::NightStarted(analytics, level);
    }
}

// Clearing the flag makes the flower come back only once per loss.
void GameData::WinLostFlowerBack() {
    if (currentLevel.flowerLostOnFail && currentLevel.AllGoalsCompleted()) {
        flowersAwake = std::min(flowersAwake + 1, MAX_FLOWERS);
        currentLevel.flowerLostOnFail = false;
    }
}

int GameData::CheckIfFlowersShouldWakeUp() {
    int count = 0;
    const TimePoint now = Clock::Now();
    // A clock turned back would keep a flower asleep longer than a flower
    // ever sleeps: its wait starts again from now instead.
    if (flowersAwake < MAX_FLOWERS && nextFlowerGeneratedTime() > now + FLOWER_GENERATION_TIME) {
        SetNextFlowerGeneratedTime(now + FLOWER_GENERATION_TIME);
        changesToBeSynced = true;
    }
    // With a stored time of 10:00, a clock at 10:40 and two flowers asleep, this wakes both, the
    // second for 10:30.
    while (flowersAwake < MAX_FLOWERS && nextFlowerGeneratedTime() <= now) {
        flowersAwake = std::min(flowersAwake + 1, MAX_FLOWERS);
        // From the stored time, not from now: a long absence wakes several
        // flowers and keeps the 30-minute rhythm.
        if (flowersAwake < MAX_FLOWERS) SetNextFlowerGeneratedTime(nextFlowerGeneratedTime() + FLOWER_GENERATION_TIME);
        changesToBeSynced = true;
        count += 1;
    }
    return count;
}

void GameData::SkipNight(AnalyticsService& analytics) {
    // Free skips are used up before coins; with neither, nothing changes.
    if (freeSkipNights > 0) {
        freeSkipNights -= 1;
    } else if (coins >= SKIP_NIGHT_COST) {
        UseCoins(SKIP_NIGHT_COST);
    } else {
        return;
    }
    flowersAwake = MAX_FLOWERS;
    stats.NightSkipped(level);
    Analytics::NightSkipped(analytics, level);
}

void GameData::AddScoreToUnlockNewFlower(const Steps& steps) {
    for (const auto& step : steps) nextFlowerScoreCollected += step.score;
}

int GameData::NextFlowerScoreToCollect() const {
    // The price grows with the collection: owning three kinds makes the next cost three times
    // FLOWER_UNLOCK_SCORE.
    return FLOWER_UNLOCK_SCORE * static_cast<int>(flowerCollection.size());
}

int GameData::NextFlowerCollectStillAmount() const {
    return std::max(NextFlowerScoreToCollect() - nextFlowerScoreCollected, 0);
}

float GameData::NextFlowerUnlockProgress() const {
    const int needed = NextFlowerScoreToCollect();
    // No kind owned (an old record before its migration): nothing to measure against.
    if (needed <= 0) return 1.0f;
    // Can exceed 1 when more score is collected than needed.
    return static_cast<float>(nextFlowerScoreCollected) / static_cast<float>(needed);
}

std::vector<Flower> GameData::FlowersRemaining() const {
    std::vector<Flower> out;
    for (const auto& flower : Flowers::flowers()) {
        const bool owned = std::any_of(flowerCollection.begin(), flowerCollection.end(),
                                       [&](const FlowerInCollection& f) { return f.id == flower.id; });
        if (!owned) out.push_back(flower);
    }
    return out;
}

std::optional<Flower> GameData::UnlockNewFlower(int index) {
    const auto remaining = FlowersRemaining();
    if (remaining.empty()) return std::nullopt;
    if (nextFlowerScoreCollected < NextFlowerScoreToCollect()) return std::nullopt;
    // Paid before the new kind is added, since adding it raises the price. Score beyond the price
    // carries over to the next flower.
    nextFlowerScoreCollected -= NextFlowerScoreToCollect();
    const auto& picked =
        remaining[static_cast<std::size_t>(Random::Shared().Range(0, static_cast<int>(remaining.size())))];
    flowerCollection.push_back({index, picked.id});
    return picked;
}

int GameData::AddCoinsWhenUnlockingFlower() {
    const int amount = Random::Shared().Range(5, 15);
    AddCoins(amount);
    return amount;
}

std::optional<std::string> GameData::GetFlowerInCollection(int index) const {
    for (const auto& f : flowerCollection)
        if (f.index == index) return f.id;
    return std::nullopt;
}

std::string GameData::GetFlowerId(int spot) const {
    // A spot that is out of range or was never filled shows the first flower of the catalogue.
    if (spot >= 0 && static_cast<std::size_t>(spot) < chosenFlowers.size() &&
        !chosenFlowers[static_cast<std::size_t>(spot)].empty())
        return chosenFlowers[static_cast<std::size_t>(spot)];
    return Flowers::flowers().front().id;
}

void GameData::SetFlower(int spot, const std::string& flowerId) {
    if (spot < 0) return;
    // Growing the list leaves skipped spots as empty strings, which GetFlowerId reads as not
    // chosen.
    if (chosenFlowers.size() < static_cast<std::size_t>(spot) + 1)
        chosenFlowers.resize(static_cast<std::size_t>(spot) + 1);
    chosenFlowers[static_cast<std::size_t>(spot)] = flowerId;
}

}  // namespace quillmere
