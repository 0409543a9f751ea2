#include <algorithm>

#include "board/LevelCheck.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "progress/Flowers.h"
#include "progress/GameData.h"

namespace quillmere {

void GameData::InitializeDefaults() {
    level = 1;
    name = DEFAULT_PLAYER_NAME;
    freeSkipNights = INITIAL_FREE_SKIP_NIGHTS;
    flowersAwake = MAX_FLOWERS;
    gameplayVersion = GAMEPLAY_VERSION;
    stats = Stats();
    flowerCollection = {FlowerInCollection{0, Flowers::flowers().front().id}};
    AddCoins(INITIAL_COINS);
    AddBooster(Booster::Hammer, INITIAL_FREE_BOOSTERS);
    AddBooster(Booster::Zap, INITIAL_FREE_BOOSTERS);
    AddBooster(Booster::Shuffle, INITIAL_FREE_BOOSTERS);
    if (auto first = CatalogueLevel(1)) currentLevel = std::move(*first);
    initialLevel = currentLevel;
}

void GameData::SetDefaultNameIfNoName() {
    if (name.empty()) name = DEFAULT_PLAYER_NAME;
}

void GameData::MigrateFromPreviousGameplayVersions() {
    if (gameplayVersion >= GAMEPLAY_VERSION) return;
    Log::Info("Migrating from gameplay version " + std::to_string(gameplayVersion) + " to " +
              std::to_string(GAMEPLAY_VERSION));
    if (gameplayVersion <= 0) {
        if (auto reloaded = CatalogueLevel(CampaignLevelNumber())) currentLevel = std::move(*reloaded);
        currentLevel.started = false;
    }
    if (gameplayVersion < 2) flowersAwake = MAX_FLOWERS;
    if (gameplayVersion <= 2) flowerCollection = {FlowerInCollection{0, Flowers::flowers().front().id}};
    if (gameplayVersion <= 4) {
        stats.mostFails = 0;
        stats.mostFailsOnLevel = 0;
    }
    gameplayVersion = GAMEPLAY_VERSION;
    Save();
}

bool GameData::GameplayVersionReadable(std::string_view text) {
    const auto j = json::Parse(text);
    if (!j || !j->is_object()) return false;
    // Absent in the oldest records: version 0.
    const auto version = j->find("gameplayVersion");
    return version == j->end() || (json::HoldsInteger<int>(*version) && version->get<int>() >= 0);
}

std::optional<std::string> GameData::CheckSavedGame(std::string_view text) {
    std::string error;
    const auto j = json::Parse(text, &error);
    if (!j) return "not JSON: " + error;
    if (!j->is_object()) return std::string("not a JSON object");
    // Any level number will do: one the catalogue cannot stand for is
    // brought into it at load.
    const auto levelIt = j->find("level");
    if (levelIt == j->end() || !json::HoldsInteger<int>(*levelIt)) return std::string("no valid \"level\"");
    return std::nullopt;
}

std::vector<std::string> GameData::ImportProblems(std::string_view text) {
    if (const auto problem = CheckSavedGame(text)) return {*problem};
    const Json j = *json::Parse(text);
    std::vector<std::string> problems = json::FormProblems<GameData>(j);
    if (!GameplayVersionReadable(text)) problems.push_back("gameplayVersion is not a version (a whole number, 0 or more)");
    const GameData data = FromJson(j);
    if (data.coins < 0) problems.push_back("coins is negative (" + std::to_string(data.coins) + ")");
    for (std::size_t b = 0; b < data.boosters.size(); ++b) {
        if (data.boosters[b] < 0)
            problems.push_back("boosters." + std::to_string(b) + " is negative (" + std::to_string(data.boosters[b]) + ")");
    }
    // One past the last level is legitimate: every level completed.
    const int levels = CatalogueMaxLevel();
    if (data.level < 1) {
        problems.push_back("level " + std::to_string(data.level) + " is below 1");
    } else if (data.level > levels + 1) {
        problems.push_back("level " + std::to_string(data.level) + " is beyond the catalogue (" +
                           std::to_string(levels) + " levels)");
    }
    // Records before version 1 get their board from the catalogue on migration.
    std::string why;
    if (data.gameplayVersion >= 1 && !LevelCheck::IsPlayable(data.currentLevel, &why))
        problems.push_back("currentLevel cannot be played: " + why);
    return problems;
}

namespace {

// A board from a stored record that the rules could not play safely (an
// edited or damaged record) is replaced by the campaign level.
void RepairLevels(GameData& data) {
    std::string why;
    if (!LevelCheck::IsPlayable(data.currentLevel, &why)) {
        Log::Error("Saved game's current level cannot be played (" + why + "); the campaign level is loaded");
        if (auto fresh = GameData::CatalogueLevel(data.CampaignLevelNumber())) data.currentLevel = std::move(*fresh);
        data.currentLevel.started = false;
        data.initialLevel = data.currentLevel;
    } else if (!LevelCheck::IsPlayable(data.initialLevel, &why)) {
        Log::Error("Saved game's starting copy of the level cannot be played (" + why + "); undo starts afresh");
        data.initialLevel = data.currentLevel;
    }
}

// A level number the catalogue cannot stand for (an edited record, or one
// from a game with more levels) is brought into it: 1 up to one past the last
// level, where a player who completed them all stands. The record as stored
// is kept aside, so the number is not lost for good.
void BringLevelIntoCatalogue(GameData& data, std::string_view stored, SettingsStore& store) {
    const int levels = GameData::CatalogueMaxLevel();
    if (levels < 1) return;  // nothing to measure against
    const int level = std::clamp(data.level, 1, levels + 1);
    if (level == data.level) return;
    Log::Warning("Saved game's level " + std::to_string(data.level) + " lies outside the level catalogue (" +
                 std::to_string(levels) + " levels); level " + std::to_string(level) + " is used");
    store.Keep(GameData::SAVED_GAME_KEY, stored, "level outside the catalogue");
    data.level = level;
}

GameData NewGame() {
    GameData data;
    data.InitializeDefaults();
    data.LevelStarted();
    return data;
}

}  // namespace

GameData GameData::LoadSavedData(LoadReport* report) {
    LoadReport local;
    LoadReport& r = report != nullptr ? *report : local;
    r = LoadReport{};
    SettingsStore& store = SettingsStore::Shared();
    const auto generations = store.Generations(SAVED_GAME_KEY);
    if (store.Unreadable()) {
        GameData data = NewGame();
        data.saveBlocked = true;
        r.newGame = true;
        r.message = "Your saved game cannot be read right now. Progress made in this session will not be saved.";
        return data;
    }
    if (generations.empty()) {
        r.newGame = true;
        if (!store.setAside().empty()) r.message = "Your saved game could not be read. A new game was started.";
        return NewGame();
    }

    const SettingsStore::Generation* chosen = nullptr;
    for (const auto& generation : generations) {
        if (generation.value.empty()) {
            // Nothing the game writes: skipped (and noted), so that the
            // generation before it, and not a new game, is what loads.
            Log::Error("Saved game (generation " + std::to_string(generation.number) + ") is empty; it is skipped");
            store.Keep(SAVED_GAME_KEY, generation.value, "empty");
            r.damagedGenerations += 1;
            continue;
        }
        if (const auto problem = CheckSavedGame(generation.value)) {
            // The damaged text is set aside for good: a later save must not
            // push the only copy of the player's progress out of the store.
            Log::Error("Saved game (generation " + std::to_string(generation.number) + ") is damaged: " + *problem);
            store.Keep(SAVED_GAME_KEY, generation.value, "damaged");
            r.damagedGenerations += 1;
            continue;
        }
        chosen = &generation;
        break;
    }
    if (chosen == nullptr) {
        r.newGame = true;
        r.message = "Your saved game could not be read. A new game was started.";
        return NewGame();
    }
    const bool unreadableVersion = !GameplayVersionReadable(chosen->value);
    if (r.damagedGenerations > 0) r.message = "Your latest progress could not be read. An earlier save was loaded.";

    GameData data = FromJson(std::string_view(chosen->value));
    if (unreadableVersion) {
        // No game writes such a version, so the record's fields cannot be
        // dated: migrating it as version 0 would start the garden over.
        // It is taken as this version, and the text is kept as it was.
        Log::Warning("Saved game's gameplayVersion cannot be read; it is taken as " + std::to_string(GAMEPLAY_VERSION) +
                     " and nothing is migrated");
        store.Keep(SAVED_GAME_KEY, chosen->value, "unreadable gameplay version");
        data.gameplayVersion = GAMEPLAY_VERSION;
    }
    if (data.gameplayVersion > GAMEPLAY_VERSION) {
        // Written by a newer game: used as it is, and its full text is kept,
        // since this game does not know (and will not write back) its new fields.
        Log::Warning("Saved game is from the newer gameplay version " + std::to_string(data.gameplayVersion));
        store.Keep(SAVED_GAME_KEY, chosen->value, "newer gameplay version");
    }
    data.SetDefaultNameIfNoName();
    BringLevelIntoCatalogue(data, chosen->value, store);
    data.MigrateFromPreviousGameplayVersions();
    RepairLevels(data);
    data.CheckIfFlowersShouldWakeUp();
    if (!data.currentLevel.tournamentId.empty() && data.currentLevel.ended) data.ClearTournament();
    return data;
}

}  // namespace quillmere
