/*
 * Converts view values to names and back through one table, in which a view's number is its
 * position.
 */
#include "game/View.h"

#include <array>

namespace quillmere {
namespace {

// Keep this in the enum's order: TopBar is 4, so its name is the fifth entry.
constexpr std::array<std::string_view, VIEW_COUNT> NAMES = {
    "None", "Menu", "Level", "Goals", "TopBar", "Boosters", "BoosterUse", "Settings", "LevelCompleted",
    "LevelFailed", "Shop", "OpenChest", "SignIn", "SignOut", "AskToEnableNotifications", "LoadCloudSave",
    "TopPlayers", "Profile", "Achievements", "Tutorial", "HowToPlay", "SwipeHint", "LoadingSpinner", "TwoPlayer",
    "Logo", "Flowers", "FlowerPicker", "FlowerPicked", "FlowerWillBeLost", "FlowerFallenAsleep", "NightTime",
    "NightSkip", "NightInfo", "Praise", "RateUs", "TournamentsPopUp", "TournamentResults", "TournamentAvatar",
    "TournamentOverwrite", "TournamentThreeStars", "DebugMenu",
};

}  // namespace

std::string_view ViewName(View view) {
    // A negative value becomes a huge unsigned index and so also gets "None".
    const auto index = static_cast<std::size_t>(view);
    return index < NAMES.size() ? NAMES[index] : NAMES[0];
}

std::optional<View> ViewFromName(std::string_view name) {
    // The match is exact and case-sensitive; an unknown name gives nullopt, whereas "None" gives
    // View::None.
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (NAMES[i] == name) return static_cast<View>(i);
    }
    return std::nullopt;
}

}  // namespace quillmere
