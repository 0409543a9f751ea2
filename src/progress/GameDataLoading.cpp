#include <algorithm>

#include "board/LevelCheck.h"
#include "board/LevelData.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "progress/Flowers.h"
#include "progress/GameData.h"

namespace quillmere {

void GameData::InitializeDefaults(const LevelData& catalogue) {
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
    if (auto first = CatalogueLevel(catalogue, 1)) currentLevel = std::move(*first);
    initialLevel = currentLevel;
}

void GameData::SetDefaultNameIfNoName() {
    if (name.empty()) name = DEFAULT_PLAYER_NAME;
}

void GameData::MigrateFromPreviousGameplayVersions(const LevelData& catalogue, SettingsStore& store) {
    if (gameplayVersion >= GAMEPLAY_VERSION) return;
    Log::Info("Migrating from gameplay version " + std::to_string(gameplayVersion) + " to " +
              std::to_string(GAMEPLAY_VERSION));
    if (gameplayVersion <= 0) {
        if (auto reloaded = CatalogueLevel(catalogue, CampaignLevelNumber(catalogue)))
            currentLevel = std::move(*reloaded);
        currentLevel.started = false;
    }
    if (gameplayVersion < 2) flowersAwake = MAX_FLOWERS;
    if (gameplayVersion <= 2) flowerCollection = {FlowerInCollection{0, Flowers::flowers().front().id}};
    if (gameplayVersion <= 4) {
        stats.mostFails = 0;
        stats.mostFailsOnLevel = 0;
    }
    gameplayVersion = GAMEPLAY_VERSION;
    Save(store);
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

std::vector<std::string> GameData::RangeProblems(const Json& record, int catalogueLevels) {
    std::vector<std::string> problems;
    if (!record.is_object()) return problems;
    // A value of the wrong form (text, fraction, beyond a 32-bit integer) is
    // the form check's to report.
    const auto check = [&](const std::string& field, const Json& value, std::int64_t low, std::int64_t high) {
        if (!json::HoldsInteger<int>(value)) return;
        const std::int64_t n = value.get<std::int64_t>();
        if (n < low || n > high)
            problems.push_back(field + " is " + std::to_string(n) + ", outside " + std::to_string(low) + " to " +
                               std::to_string(high) +
                               (field == "level" && high != std::numeric_limits<int>::max()
                                    ? " (the catalogue's " + std::to_string(high - 1) + " levels, and one past)"
                                    : std::string()));
    };
    const int levels = catalogueLevels;
    if (const auto it = record.find("level"); it != record.end())
        check("level", *it, 1, levels >= 1 ? levels + 1 : std::numeric_limits<int>::max());
    for (const char* total : {"coins", "freeSkipNights"}) {
        if (const auto it = record.find(total); it != record.end()) check(total, *it, 0, MAX_TOTAL);
    }
    if (const auto it = record.find("boosters"); it != record.end() && it->is_array()) {
        for (std::size_t b = 0; b < it->size(); ++b) check("boosters." + std::to_string(b), (*it)[b], 0, MAX_TOTAL);
    }
    if (const auto chest = record.find("unopenedChest"); chest != record.end() && chest->is_object()) {
        if (const auto reward = chest->find("reward"); reward != chest->end() && reward->is_object()) {
            if (const auto count = reward->find("count"); count != reward->end())
                check("unopenedChest.reward.count", *count, 0, MAX_CHEST_REWARD);
        }
    }
    return problems;
}

std::optional<std::string> GameData::GrantProblem(const Json& number) {
    if (number.is_number_integer() && !number.is_number_unsigned() && number.get<std::int64_t>() >= 1 &&
        number.get<std::int64_t>() <= MAX_TOTAL)
        return std::nullopt;
    if (number.is_number_unsigned() && number.get<std::uint64_t>() >= 1 && number.get<std::uint64_t>() <= MAX_TOTAL)
        return std::nullopt;
    return "a grant must be a whole number from 1 to " + std::to_string(MAX_TOTAL) + " (it is " + number.dump() + ")";
}

std::vector<std::string> GameData::ImportProblems(std::string_view text, int catalogueLevels) {
    if (const auto problem = CheckSavedGame(text)) return {*problem};
    const Json j = *json::Parse(text);
    std::vector<std::string> problems = json::FormProblems<GameData>(j);
    if (!GameplayVersionReadable(text))
        problems.push_back("gameplayVersion is not a version (a whole number, 0 or more)");
    const GameData data = FromJson(j);
    for (std::string& problem : RangeProblems(j, catalogueLevels)) problems.push_back(std::move(problem));
    // Records before version 1 get their board from the catalogue on migration.
    std::string why;
    if (data.gameplayVersion >= 1 && !LevelCheck::IsPlayable(data.currentLevel, &why))
        problems.push_back("currentLevel cannot be played: " + why);
    return problems;
}

namespace {

// A board from a stored record that the rules could not play safely (an
// edited or damaged record) is replaced by the campaign level.
void RepairLevels(GameData& data, const LevelData& catalogue) {
    std::string why;
    if (!LevelCheck::IsPlayable(data.currentLevel, &why)) {
        Log::Error("Saved game's current level cannot be played (" + why + "); the campaign level is loaded");
        if (auto fresh = GameData::CatalogueLevel(catalogue, data.CampaignLevelNumber(catalogue)))
            data.currentLevel = std::move(*fresh);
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
void BringLevelIntoCatalogue(GameData& data, const LevelData& catalogue, std::string_view stored,
                             SettingsStore& store) {
    const int levels = catalogue.MaxLevel();
    if (levels < 1) return;  // nothing to measure against
    const int level = std::clamp(data.level, 1, levels + 1);
    if (level == data.level) return;
    Log::Warning("Saved game's level " + std::to_string(data.level) + " lies outside the level catalogue (" +
                 std::to_string(levels) + " levels); level " + std::to_string(level) + " is used");
    store.Keep(GameData::SAVED_GAME_KEY, stored, "level outside the catalogue");
    data.level = level;
}

// Totals no play can reach (an edited record; a wrapped sum of an older
// game) are brought to the nearest end of their range, with the record as
// stored kept aside.
void BringTotalsIntoRange(GameData& data, std::string_view stored, SettingsStore& store) {
    bool changed = false;
    const auto bring = [&](const char* name, int& value, int high) {
        const int in = std::clamp(value, 0, high);
        if (in == value) return;
        Log::Warning(std::string("Saved game's ") + name + " " + std::to_string(value) + " lies outside 0 to " +
                     std::to_string(high) + "; " + std::to_string(in) + " is used");
        value = in;
        changed = true;
    };
    bring("coins", data.coins, GameData::MAX_TOTAL);
    bring("freeSkipNights", data.freeSkipNights, GameData::MAX_TOTAL);
    for (int& count : data.boosters) bring("booster count", count, GameData::MAX_TOTAL);
    if (data.unopenedChest) bring("chest reward", data.unopenedChest->reward.count, GameData::MAX_CHEST_REWARD);
    if (changed) store.Keep(GameData::SAVED_GAME_KEY, stored, "totals outside their ranges");
}

GameData NewGame(const LevelData& catalogue, AnalyticsService& analytics, AnalyticsEvents* counters) {
    GameData data;
    data.stats.CountInto(counters);
    data.InitializeDefaults(catalogue);
    data.LevelStarted(analytics);
    return data;
}

}  // namespace

GameData GameData::LoadSavedData(SettingsStore& store, const LevelData& catalogue, AnalyticsService& analytics,
                                 AnalyticsEvents* counters, LoadReport* report) {
    LoadReport local;
    LoadReport& r = report != nullptr ? *report : local;
    r = LoadReport{};
    const auto generations = store.Generations(SAVED_GAME_KEY);
    if (store.Unreadable()) {
        GameData data = NewGame(catalogue, analytics, counters);
        data.saveBlocked = true;
        r.newGame = true;
        r.message = "Your saved game cannot be read right now. Progress made in this session will not be saved.";
        return data;
    }
    if (generations.empty()) {
        r.newGame = true;
        if (!store.setAside().empty()) r.message = "Your saved game could not be read. A new game was started.";
        return NewGame(catalogue, analytics, counters);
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
        return NewGame(catalogue, analytics, counters);
    }
    const bool unreadableVersion = !GameplayVersionReadable(chosen->value);
    if (r.damagedGenerations > 0) r.message = "Your latest progress could not be read. An earlier save was loaded.";

    GameData data = FromJson(std::string_view(chosen->value));
    data.stats.CountInto(counters);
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
    BringLevelIntoCatalogue(data, catalogue, chosen->value, store);
    BringTotalsIntoRange(data, chosen->value, store);
    data.MigrateFromPreviousGameplayVersions(catalogue, store);
    RepairLevels(data, catalogue);
    data.CheckIfFlowersShouldWakeUp();
    if (!data.currentLevel.tournamentId.empty() && data.currentLevel.ended) {
        data.ClearTournament(catalogue);
        data.Save(store);
    }
    return data;
}

}  // namespace quillmere
