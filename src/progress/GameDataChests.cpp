/*
 * Opens chests and times the daily one. Opening pays coins or boosters through the wallet methods,
 * and a daily chest also records the player's level and starts the next wait. Two separate gates
 * guard the daily chest, one on the clock and one on the levels of recent openings; OpenChest
 * consults neither.
 */
#include <chrono>

#include "progress/GameData.h"

namespace quillmere {

std::optional<ChestReward> GameData::OpenChest(const Chest* chest) {
    if (chest == nullptr) return std::nullopt;
    const Chest opened = *chest;  // `chest` may be the one cleared below
    // Compares addresses, not contents, so an equal chest held elsewhere leaves the stored one in
    // place.
    if (unopenedChest && chest == &*unopenedChest) unopenedChest.reset();
    if (opened.cost > 0) UseCoins(opened.cost);
    if (opened.dailyChest) DailyChestOpened();
    if (opened.reward.type == ChestRewardType::Booster) {
        AddBooster(opened.reward.booster, opened.reward.count);
    } else {
        AddCoins(opened.reward.count);
    }
    return opened.reward;
}

bool GameData::dailyChestReadyToOpen() const {
    if (dailyChestTimestamp.empty()) return true;
    return Clock::Now() >= dailyChestTime();
}

void GameData::DailyChestOpened() {
    // Newest first; the three entries kept are all that HaveProgressedEnoughToOpenDailyChest looks
    // at.
    dailyChestsOpenedAtLevel.insert(dailyChestsOpenedAtLevel.begin(), level);
    while (dailyChestsOpenedAtLevel.size() >= 4) dailyChestsOpenedAtLevel.pop_back();
    SetDailyChestTime(Clock::Now() + std::chrono::hours{DAILY_CHEST_WAIT_HOURS});
}

// Refuses only when the last three openings all happened at the current level: at level 7, {7, 7,
// 7} refuses and {7, 7, 6} allows.
bool GameData::HaveProgressedEnoughToOpenDailyChest() const {
    if (dailyChestsOpenedAtLevel.size() <= 2) return true;
    return !(dailyChestsOpenedAtLevel[0] == level && dailyChestsOpenedAtLevel[1] == level &&
             dailyChestsOpenedAtLevel[2] == level);
}

// Shows at most the two largest neighbouring units and drops the rest: 3725 seconds gives "1h
// 2min".
std::string GameData::DailyChestTimeToOpen() const {
    using namespace std::chrono;
    const auto span = dailyChestTime() - Clock::Now();
    // Whole units of the remaining wait; a wait already over shows as 0s.
    const auto total = span > Ticks::zero() ? floor<seconds>(span) : seconds{0};
    const auto d = duration_cast<days>(total);
    const auto h = duration_cast<hours>(total - d);
    const auto m = duration_cast<minutes>(total - d - h);
    const auto s = total - d - h - m;
    std::string text;
    if (d.count() > 0) {
        text = std::to_string(d.count()) + "d ";
        if (h.count() > 0) text += std::to_string(h.count()) + "h";
    } else if (h.count() > 0) {
        text = std::to_string(h.count()) + "h ";
        if (m.count() > 0) text += std::to_string(m.count()) + "min";
    } else if (m.count() > 0) {
        text = std::to_string(m.count()) + "min ";
        if (s.count() > 0) text += std::to_string(s.count()) + "s";
    } else {
        text = std::to_string(s.count()) + "s";
    }
    return text;
}

}  // namespace quillmere
