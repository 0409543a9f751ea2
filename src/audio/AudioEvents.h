/*
 * Gives callers and the sound catalogue one shared spelling for each audio event, so that a sound
 * is asked for by the same text it is filed under. The fixed names are compile-time string views,
 * gathered again in a single array that can be walked from end to end. The numbered gem names are
 * built at run time from an index and kept out of that array, so code that wants the whole set has
 * to walk the array and also count through the gems. AudioCatalogue takes its gem count from here,
 * and AudioData looks its entries up by these names. Nothing here holds changing state, so no call
 * has to come before another.
 */
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// The audio events the game plays, one constant per catalogue entry, so a
// misspelt event does not compile. The catalogue is built over ALL, in this
// order; the gem matches ("gem_match_0" …) come from GemMatch.
struct AudioEvents final {
    // The text, not the constant's identifier, is what AudioData::FindSounds and SoundExists are
    // given, so changing a literal changes the lookup key even though every use of the constant
    // still compiles. Each view points at a string literal, which lives as long as the program, so
    // these may be stored or passed on without copying the characters. The constants stand in byte
    // order of their text, where an underscore comes before any lowercase letter:
    // "achievement_claim" therefore precedes "achievements_hide".
    static constexpr std::string_view ACHIEVEMENT_CLAIM = "achievement_claim";
    static constexpr std::string_view ACHIEVEMENTS_HIDE = "achievements_hide";
    static constexpr std::string_view ACHIEVEMENTS_SHOW = "achievements_show";
    static constexpr std::string_view AVATAR_CHOSEN = "avatar_chosen";
    static constexpr std::string_view AWESOME_BUTTON_POP = "awesome_button_pop";
    static constexpr std::string_view AWESOME_BUTTON_PRESSED = "awesome_button_pressed";
    static constexpr std::string_view BOMB_EXPLODE = "bomb_explode";
    // Singular here and plural in "boosters_appear" below, so the two share no common "booster_"
    // prefix that code could match on.
    static constexpr std::string_view BOOSTER_HIGHLIGHT = "booster_highlight";
    static constexpr std::string_view BOOSTERS_APPEAR = "boosters_appear";
    static constexpr std::string_view CHEST_BAR_FILL = "chest_bar_fill";
    static constexpr std::string_view CHEST_CLAIM = "chest_claim";
    static constexpr std::string_view CHEST_OPEN = "chest_open";
    // The hammer, shuffle and zap rewards below each have a second event ending in "_collected",
    // but the coins do not, so that name cannot be formed by adding the suffix to any reward
    // event.
    static constexpr std::string_view CHEST_REWARD_COINS = "chest_reward_coins";
    // This text is also the beginning of "chest_reward_hammer_collected", so events have to be
    // compared by their full text; a prefix test would take one for the other. The shuffle and zap
    // pairs follow the same pattern.
    static constexpr std::string_view CHEST_REWARD_HAMMER = "chest_reward_hammer";
    static constexpr std::string_view CHEST_REWARD_HAMMER_COLLECTED = "chest_reward_hammer_collected";
    static constexpr std::string_view CHEST_REWARD_SHUFFLE = "chest_reward_shuffle";
    static constexpr std::string_view CHEST_REWARD_SHUFFLE_COLLECTED = "chest_reward_shuffle_collected";
    static constexpr std::string_view CHEST_REWARD_ZAP = "chest_reward_zap";
    static constexpr std::string_view CHEST_REWARD_ZAP_COLLECTED = "chest_reward_zap_collected";
    static constexpr std::string_view CHEST_SHOW = "chest_show";
    static constexpr std::string_view COIN_COLLECTED = "coin_collected";
    static constexpr std::string_view DISPLAY_MESSAGE = "display_message";
    static constexpr std::string_view DRAGON_HATCH = "dragon_hatch";
    static constexpr std::string_view DRAGON_TAPPED = "dragon_tapped";
    static constexpr std::string_view DYNAMITE_EXPLODE = "dynamite_explode";
    static constexpr std::string_view EGG_HIT_GROUND = "egg_hit_ground";
    static constexpr std::string_view EGG_TAPPED = "egg_tapped";
    static constexpr std::string_view END_LEVEL = "end_level";
    static constexpr std::string_view FLOWER_CHOOSE_CARD = "flower_choose_card";
    static constexpr std::string_view FLOWER_CLAIM = "flower_claim";
    static constexpr std::string_view FLOWER_FALL_SLEEP = "flower_fall_sleep";
    static constexpr std::string_view FLOWER_PICKER_HIDE = "flower_picker_hide";
    static constexpr std::string_view FLOWER_PICKER_SHOW = "flower_picker_show";
    static constexpr std::string_view FLOWER_REVEAL = "flower_reveal";
    static constexpr std::string_view FLOWER_SELECTED = "flower_selected";
    static constexpr std::string_view FLOWER_SPAWNED = "flower_spawned";
    static constexpr std::string_view FLOWER_TAPPED = "flower_tapped";
    static constexpr std::string_view FLOWER_WAKE_UP = "flower_wake_up";
    static constexpr std::string_view GEM_FEED_EGG = "gem_feed_egg";
    // The gem match names would sort just before this one, since "gem_ma" comes before "gem_mo",
    // but they are made by GemMatch and have no constant here.
    static constexpr std::string_view GEM_MOVE = "gem_move";
    static constexpr std::string_view HAMMER_SELECT = "hammer_select";
    static constexpr std::string_view HAMMER_USE = "hammer_use";
    static constexpr std::string_view ICE_BREAKS = "ice_breaks";
    static constexpr std::string_view ICE_CRACKS = "ice_cracks";
    static constexpr std::string_view INFORMATION_HIDE = "information_hide";
    static constexpr std::string_view INFORMATION_SHOW = "information_show";
    // A separate event from "level_complete_music", although its text begins that one; playing
    // either name does not select entries filed under the other.
    static constexpr std::string_view LEVEL_COMPLETE = "level_complete";
    static constexpr std::string_view LEVEL_COMPLETE_MUSIC = "level_complete_music";
    static constexpr std::string_view LEVEL_FAILED = "level_failed";
    static constexpr std::string_view LEVEL_START = "level_start";
    static constexpr std::string_view LOCK_UNLOCKED = "lock_unlocked";
    static constexpr std::string_view LOGO_ANIMATE_IN = "logo_animate_in";
    static constexpr std::string_view LOGO_ANIMATE_OUT = "logo_animate_out";
    static constexpr std::string_view LOGO_TAPPED = "logo_tapped";
    static constexpr std::string_view MUSIC_LEVEL = "music_level";
    static constexpr std::string_view MUSIC_MENU = "music_menu";
    static constexpr std::string_view NEXT_UP_YELLOW = "next_up_yellow";
    static constexpr std::string_view NIGHT_ENDS = "night_ends";
    static constexpr std::string_view NIGHT_FALLS = "night_falls";
    static constexpr std::string_view NO_MORE_UNDO = "no_more_undo";
    static constexpr std::string_view PLAY_BUTTON_MAX_LEVEL_REACHED = "play_button_max_level_reached";
    static constexpr std::string_view PLAY_BUTTON_POP = "play_button_pop";
    static constexpr std::string_view PLAY_BUTTON_PRESSED = "play_button_pressed";
    // Follows the "play_button" names because the underscore after "play" sorts before the "e" of
    // "player".
    static constexpr std::string_view PLAYER_NAME_EDIT = "player_name_edit";
    static constexpr std::string_view PORTAL = "portal";
    static constexpr std::string_view PRAISE = "praise";
    static constexpr std::string_view PROFILE_HIDE = "profile_hide";
    static constexpr std::string_view PROFILE_SHOW = "profile_show";
    static constexpr std::string_view PULSE = "pulse";
    static constexpr std::string_view PURCHASED_COIN_PACK = "purchased_coin_pack";
    static constexpr std::string_view PURCHASED_HAMMERS = "purchased_hammers";
    static constexpr std::string_view PURCHASED_SHUFFLES = "purchased_shuffles";
    static constexpr std::string_view PURCHASED_ZAPS = "purchased_zaps";
    static constexpr std::string_view RETURN_TO_LEVEL = "return_to_level";
    static constexpr std::string_view SCORE_COUNTER = "score_counter";
    static constexpr std::string_view SETTINGS_HIDE = "settings_hide";
    static constexpr std::string_view SETTINGS_SHOW = "settings_show";
    static constexpr std::string_view SETTINGS_SOUND_ON = "settings_sound_on";
    static constexpr std::string_view SHOP_HIDE = "shop_hide";
    static constexpr std::string_view SHOP_SHOW = "shop_show";
    // Three names are close here: "level_failed", "show_level_failed" and
    // "show_level_failed_popup" are distinct keys, each with its own place in ALL.
    static constexpr std::string_view SHOW_LEVEL_FAILED = "show_level_failed";
    static constexpr std::string_view SHOW_LEVEL_FAILED_POPUP = "show_level_failed_popup";
    static constexpr std::string_view SHUFFLE_SELECT = "shuffle_select";
    static constexpr std::string_view SHUFFLE_USE = "shuffle_use";
    static constexpr std::string_view SKIP_NIGHT_BUTTON = "skip_night_button";
    static constexpr std::string_view SKIP_NIGHT_HIDE = "skip_night_hide";
    static constexpr std::string_view SKIP_NIGHT_NO_COINS = "skip_night_no_coins";
    static constexpr std::string_view SKIP_NIGHT_SHOW = "skip_night_show";
    static constexpr std::string_view STONE_REMOVED = "stone_removed";
    static constexpr std::string_view TOP_PLAYERS_HIDE = "top_players_hide";
    static constexpr std::string_view TOP_PLAYERS_SHOW = "top_players_show";
    static constexpr std::string_view TOURNAMENT_PLAY_AGAIN = "tournament_play_again";
    static constexpr std::string_view TOURNAMENT_RESULTS = "tournament_results";
    static constexpr std::string_view TOURNAMENT_REWARD = "tournament_reward";
    static constexpr std::string_view TURTLE_MOVE = "turtle_move";
    static constexpr std::string_view TURTLE_REMOVED = "turtle_removed";
    static constexpr std::string_view TURTLE_ROTATE = "turtle_rotate";
    static constexpr std::string_view UNDO = "undo";
    static constexpr std::string_view ZAP_SELECT = "zap_select";
    static constexpr std::string_view ZAP_USE = "zap_use";

    // A new constant has to be added here as well as above: leaving it out still compiles, but
    // anything that walks this array, the catalogue included, would not meet the name. The array
    // must stay below the constants, because an in-class initialiser can only use members already
    // declared. Its length is deduced from the list, so there is no count to keep in step. Entries
    // are views of the same literals, not copies of the text.
    static constexpr std::string_view ALL[] = {
        ACHIEVEMENT_CLAIM,
        ACHIEVEMENTS_HIDE,
        ACHIEVEMENTS_SHOW,
        AVATAR_CHOSEN,
        AWESOME_BUTTON_POP,
        AWESOME_BUTTON_PRESSED,
        BOMB_EXPLODE,
        BOOSTER_HIGHLIGHT,
        BOOSTERS_APPEAR,
        CHEST_BAR_FILL,
        CHEST_CLAIM,
        CHEST_OPEN,
        CHEST_REWARD_COINS,
        CHEST_REWARD_HAMMER,
        CHEST_REWARD_HAMMER_COLLECTED,
        CHEST_REWARD_SHUFFLE,
        CHEST_REWARD_SHUFFLE_COLLECTED,
        CHEST_REWARD_ZAP,
        CHEST_REWARD_ZAP_COLLECTED,
        CHEST_SHOW,
        COIN_COLLECTED,
        DISPLAY_MESSAGE,
        DRAGON_HATCH,
        DRAGON_TAPPED,
        DYNAMITE_EXPLODE,
        EGG_HIT_GROUND,
        EGG_TAPPED,
        END_LEVEL,
        FLOWER_CHOOSE_CARD,
        FLOWER_CLAIM,
        FLOWER_FALL_SLEEP,
        FLOWER_PICKER_HIDE,
        FLOWER_PICKER_SHOW,
        FLOWER_REVEAL,
        FLOWER_SELECTED,
        FLOWER_SPAWNED,
        FLOWER_TAPPED,
        FLOWER_WAKE_UP,
        GEM_FEED_EGG,
        GEM_MOVE,
        HAMMER_SELECT,
        HAMMER_USE,
        ICE_BREAKS,
        ICE_CRACKS,
        INFORMATION_HIDE,
        INFORMATION_SHOW,
        LEVEL_COMPLETE,
        LEVEL_COMPLETE_MUSIC,
        LEVEL_FAILED,
        LEVEL_START,
        LOCK_UNLOCKED,
        LOGO_ANIMATE_IN,
        LOGO_ANIMATE_OUT,
        LOGO_TAPPED,
        MUSIC_LEVEL,
        MUSIC_MENU,
        NEXT_UP_YELLOW,
        NIGHT_ENDS,
        NIGHT_FALLS,
        NO_MORE_UNDO,
        PLAY_BUTTON_MAX_LEVEL_REACHED,
        PLAY_BUTTON_POP,
        PLAY_BUTTON_PRESSED,
        PLAYER_NAME_EDIT,
        PORTAL,
        PRAISE,
        PROFILE_HIDE,
        PROFILE_SHOW,
        PULSE,
        PURCHASED_COIN_PACK,
        PURCHASED_HAMMERS,
        PURCHASED_SHUFFLES,
        PURCHASED_ZAPS,
        RETURN_TO_LEVEL,
        SCORE_COUNTER,
        SETTINGS_HIDE,
        SETTINGS_SHOW,
        SETTINGS_SOUND_ON,
        SHOP_HIDE,
        SHOP_SHOW,
        SHOW_LEVEL_FAILED,
        SHOW_LEVEL_FAILED_POPUP,
        SHUFFLE_SELECT,
        SHUFFLE_USE,
        SKIP_NIGHT_BUTTON,
        SKIP_NIGHT_HIDE,
        SKIP_NIGHT_NO_COINS,
        SKIP_NIGHT_SHOW,
        STONE_REMOVED,
        TOP_PLAYERS_HIDE,
        TOP_PLAYERS_SHOW,
        TOURNAMENT_PLAY_AGAIN,
        TOURNAMENT_RESULTS,
        TOURNAMENT_REWARD,
        TURTLE_MOVE,
        TURTLE_REMOVED,
        TURTLE_ROTATE,
        UNDO,
        ZAP_SELECT,
        ZAP_USE,
    };

    // Valid gem indexes run from 0 to GEM_COUNT - 1, and GemMatch does not check them: 14 gives
    // "gem_match_14", while 15 gives "gem_match_15", a well-formed name outside the range, so
    // callers keep to the bound. With the 100 names in ALL, the 15 gems make 115 events. Count by
    // index rather than sorting the names, as text order puts "gem_match_10" before "gem_match_2".
    // GemMatch returns a new string: passing it straight to a string_view parameter is fine for
    // that call, but a view kept afterwards would outlive its text.
    static constexpr int GEM_COUNT = 15;  // "gem_match_0" … "gem_match_14"
    // "gem_match_" and the gem's index: the squash of that gem.
    static std::string GemMatch(int gem) { return "gem_match_" + std::to_string(gem); }
};

}  // namespace quillmere
