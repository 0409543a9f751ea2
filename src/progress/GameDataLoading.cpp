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
        if (auto reloaded = CatalogueLevel(level)) currentLevel = std::move(*reloaded);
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

std::optional<std::string> GameData::CheckSavedGame(std::string_view text) {
    std::string error;
    const auto j = json::Parse(text, &error);
    if (!j) return "not JSON: " + error;
    if (!j->is_object()) return std::string("not a JSON object");
    const auto levelIt = j->find("level");
    if (levelIt == j->end() || !levelIt->is_number_integer() || levelIt->get<std::int64_t>() < 1 ||
        levelIt->get<std::int64_t>() > 1000000)
        return std::string("no valid \"level\"");
    return std::nullopt;
}

namespace {

// A board from a stored record that the rules could not play safely (an
// edited or damaged record) is replaced by the campaign level.
void RepairLevels(GameData& data) {
    std::string why;
    if (!LevelCheck::IsPlayable(data.currentLevel, &why)) {
        Log::Error("Saved game's current level cannot be played (" + why + "); the campaign level is loaded");
        if (auto fresh = GameData::CatalogueLevel(std::min(std::max(data.level, 1), GameData::CatalogueMaxLevel())))
            data.currentLevel = std::move(*fresh);
        data.currentLevel.started = false;
        data.initialLevel = data.currentLevel;
    } else if (!LevelCheck::IsPlayable(data.initialLevel, &why)) {
        Log::Error("Saved game's starting copy of the level cannot be played (" + why + "); undo starts afresh");
        data.initialLevel = data.currentLevel;
    }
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
    if (generations.empty() || generations.front().value.empty()) {
        r.newGame = true;
        if (!store.setAside().empty()) r.message = "Your saved game could not be read. A new game was started.";
        return NewGame();
    }

    const SettingsStore::Generation* chosen = nullptr;
    for (const auto& generation : generations) {
        if (generation.value.empty()) continue;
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
    if (r.damagedGenerations > 0) r.message = "Your latest progress could not be read. An earlier save was loaded.";

    GameData data = FromJson(std::string_view(chosen->value));
    if (data.gameplayVersion > GAMEPLAY_VERSION) {
        // Written by a newer game: used as it is, and its full text is kept,
        // since this game does not know (and will not write back) its new fields.
        Log::Warning("Saved game is from the newer gameplay version " + std::to_string(data.gameplayVersion));
        store.Keep(SAVED_GAME_KEY, chosen->value, "newer gameplay version");
    }
    data.SetDefaultNameIfNoName();
    data.MigrateFromPreviousGameplayVersions();
    RepairLevels(data);
    data.CheckIfFlowersShouldWakeUp();
    if (!data.currentLevel.tournamentId.empty() && data.currentLevel.ended) data.ClearTournament();
    return data;
}

}  // namespace quillmere
