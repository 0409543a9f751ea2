#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillmere {

// Every screen, panel and overlay of the game. The values are fixed: they
// name views in scripts, logs and tests.
enum class View : std::int32_t {
    None = 0,
    Menu = 1,
    Level = 2,
    Goals = 3,
    TopBar = 4,
    Boosters = 5,
    BoosterUse = 6,
    Settings = 7,
    LevelCompleted = 8,
    LevelFailed = 9,
    Shop = 10,
    OpenChest = 11,
    SignIn = 12,
    SignOut = 13,
    AskToEnableNotifications = 14,
    LoadCloudSave = 15,
    TopPlayers = 16,
    Profile = 17,
    Achievements = 18,
    Tutorial = 19,
    HowToPlay = 20,
    SwipeHint = 21,
    LoadingSpinner = 22,
    TwoPlayer = 23,
    Logo = 24,
    Flowers = 25,
    FlowerPicker = 26,
    FlowerPicked = 27,
    FlowerWillBeLost = 28,
    FlowerFallenAsleep = 29,
    NightTime = 30,
    NightSkip = 31,
    NightInfo = 32,
    Praise = 33,
    RateUs = 34,
    TournamentsPopUp = 35,
    TournamentResults = 36,
    TournamentAvatar = 37,
    TournamentOverwrite = 38,
    TournamentThreeStars = 39,
    DebugMenu = 40,
    Replay = 41,
};

inline constexpr int VIEW_COUNT = 42;

// The views' names by value, beside the values so that a new view is one
// line in each.
inline constexpr std::array<std::string_view, VIEW_COUNT> VIEW_NAMES = {
    "None",
    "Menu",
    "Level",
    "Goals",
    "TopBar",
    "Boosters",
    "BoosterUse",
    "Settings",
    "LevelCompleted",
    "LevelFailed",
    "Shop",
    "OpenChest",
    "SignIn",
    "SignOut",
    "AskToEnableNotifications",
    "LoadCloudSave",
    "TopPlayers",
    "Profile",
    "Achievements",
    "Tutorial",
    "HowToPlay",
    "SwipeHint",
    "LoadingSpinner",
    "TwoPlayer",
    "Logo",
    "Flowers",
    "FlowerPicker",
    "FlowerPicked",
    "FlowerWillBeLost",
    "FlowerFallenAsleep",
    "NightTime",
    "NightSkip",
    "NightInfo",
    "Praise",
    "RateUs",
    "TournamentsPopUp",
    "TournamentResults",
    "TournamentAvatar",
    "TournamentOverwrite",
    "TournamentThreeStars",
    "DebugMenu",
    "Replay",
};
static_assert(!VIEW_NAMES.back().empty(), "every view has its name");

// "Menu" for View::Menu; "None" for a value outside the table.
std::string_view ViewName(View view);
std::optional<View> ViewFromName(std::string_view name);

}  // namespace quillmere
