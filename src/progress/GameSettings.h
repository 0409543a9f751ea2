/*
 * Holds switches fixed at compile time, so changing one takes a rebuild, and code can test them in
 * constant expressions.
 */
#pragma once

namespace quillmere {

// The game's compile-time switches.
struct GameSettings {
    static constexpr bool DEBUG_MENU_ENABLED = false;
    static constexpr bool AUDIO_PLAYER_LOG_EVENTS = false;
    static constexpr bool USE_CLOUD_EMULATOR = false;
    static constexpr bool POST_TOURNAMENT_RESULTS_FROM_EDITOR = true;
    static constexpr bool ALL_FLOWERS_UNLOCKED = false;
    static constexpr bool ADS_TEST_MODE = false;
    static constexpr bool PRINT_COLLECTED_GEMS = false;
};

}  // namespace quillmere
