// quillmere-save: the player's saved game for players and support.
//   show           the record's summary and where it is stored
//   export FILE    the saved game's JSON text to FILE ("-": standard output)
//   import FILE    a saved game's JSON text, checked and migrated, as the new record;
//                  refused with one line per reason when the game could not use it
//   check          every stored generation, sound or damaged
// Exit codes: 0 done, 1 nothing to work on (no saved game, damaged newest
// record, no store or level catalogue), 2 bad input (nothing changed).
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "board/LevelData.h"
#include "platform/app/CommandLine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Json.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/TextAssets.h"
#include "progress/GameData.h"

namespace quillmere {
namespace {

// Scripts can tell the two failures apart: 1 when there is nothing usable to work on, 2 when the
// arguments or files given are at fault.
constexpr int EXIT_NOTHING = 1;
constexpr int EXIT_BAD_INPUT = 2;

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a booster is added. Until it has a name it prints as its number, for example "booster 7".
std::string BoosterName(Booster b) {
    switch (b) {
    case Booster::Hammer:
        return "hammer";
    case Booster::Zap:
        return "zap";
    case Booster::Shuffle:
        return "shuffle";
    }
    return "booster " + std::to_string(static_cast<int>(b));
}

// The order decides when several flags are set: ended wins over failed, and failed over started,
// so a started level that was lost reads "failed".
std::string LevelState(const Level& l) {
    if (l.ended) return "ended";
    if (l.failed) return "failed";
    return l.started ? "in play" : "not started";
}

// The player's data folder and its store, opened on first use: show, export
// and check never create a store where there is none.
class PlayerStore final {
public:
    explicit PlayerStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& folder() const { return folder_; }
    // Looks for the database file without opening the store. Callers that must not create one ask
    // this before Open.
    bool Exists() const { return std::filesystem::exists(folder_ / "settings.db"); }
    // The store is built on the first call and the same one is returned afterwards. The reference
    // stays valid as long as this PlayerStore lives.
    SettingsStore& Open() {
        if (!store_) store_ = std::make_unique<SettingsStore>(folder_);
        return *store_;
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<SettingsStore> store_;
};

// The newest generation that is a saved game, and how many newer ones are not.
std::optional<SettingsStore::Generation> NewestSound(PlayerStore& player, int* damaged = nullptr) {
    // The count is reset before the early return, so a caller reads 0 and not an old value when
    // there is no store.
    if (damaged != nullptr) *damaged = 0;
    if (!player.Exists()) return std::nullopt;
    // Generations come newest first, so the first one that passes is the newest sound one. If
    // generations 9 and 8 fail and 7 passes, 7 is returned and the count is 2.
    for (auto& g : player.Open().Generations(GameData::SAVED_GAME_KEY)) {
        // CheckSavedGame returns a problem or nothing, so an empty result means the record is
        // sound.
        if (!GameData::CheckSavedGame(g.value)) return g;
        if (damaged != nullptr) ++*damaged;
    }
    return std::nullopt;
}

// Shared ending of show, export and check. The message goes to standard output, and the exit code
// is what tells a script that nothing was found.
int NoSavedGame(const PlayerStore& player) {
    std::cout << "No saved game stored in " << player.folder().string() << "\n";
    return EXIT_NOTHING;
}

// Prints the newest sound record, which need not be the newest stored one; the warning at the end
// tells the player when newer ones were passed over.
int Show(PlayerStore& player) {
    int damaged = 0;
    const auto g = NewestSound(player, &damaged);
    if (!g) return NoSavedGame(player);
    const GameData d = GameData::FromJson(std::string_view(g->value));
    // The default name is filled in for display only; nothing is written back to the store.
    std::cout << "name:          " << (d.name.empty() ? GameData::DEFAULT_PLAYER_NAME : d.name) << "\n"
              << "level:         " << d.level << " (attempts " << d.levelAttemps << ")\n"
              << "coins:         " << d.coins << "\n"
              << "boosters:      ";
    // Walks the boosters by number, so the enumerators have to cover 0 to BOOSTER_COUNT - 1
    // without gaps.
    for (int b = 0; b < BOOSTER_COUNT; ++b)
        std::cout << (b > 0 ? ", " : "") << d.BoosterCount(static_cast<Booster>(b)) << " "
                  << BoosterName(static_cast<Booster>(b));
    std::cout << "\n"
              << "flowers:       " << d.flowersAwake << " of " << GameData::MAX_FLOWERS << " awake, "
              << d.flowerCollection.size() << " kinds unlocked, " << d.freeSkipNights << " free night skips\n"
              << "chest:         ";
    // unopenedChest is dereferenced only in the other branch, after this test has said that there
    // is one.
    if (!d.HasUnopenedChest()) {
        std::cout << "none\n";
    } else {
        const auto& r = d.unopenedChest->reward;
        std::cout << r.count << " "
                  << (r.type == ChestRewardType::Coins ? std::string("coins") : BoosterName(r.booster) + " boosters")
                  << (d.unopenedChest->levelChest ? " (level chest)" : "") << "\n";
    }
    // An empty tournamentId marks a campaign level.
    const Level& l = d.currentLevel;
    std::cout << "current level: " << (l.tournamentId.empty() ? "campaign" : "tournament " + l.tournamentId) << ", "
              << l.width << "x" << l.height << ", " << LevelState(l) << ", score " << l.score << ", " << l.stepCount
              << " moves\n"
              << "version:       " << d.gameplayVersion << "\n"
              << "stored in:     " << player.Open().DatabasePath().string() << " (generation " << g->number
              << ", written " << g->writtenAt << ")\n";
    if (damaged > 0) std::cout << "warning:       " << damaged << " newer stored record(s) are damaged; run check\n";
    return 0;
}

// Writes the stored text as it is, without reading it into a GameData first, so the export does
// not depend on what FromJson and ToJson keep.
int Export(PlayerStore& player, const std::string& file) {
    const auto g = NewestSound(player);
    if (!g) return NoSavedGame(player);
    // With "-" only the JSON text goes to standard output, without the closing message, so that it
    // can be piped into another program.
    if (file == "-") {
        std::cout << g->value << "\n";
        return 0;
    }
    std::string error;
    // The write is atomic, so a failure does not leave a half-written file in place of an earlier
    // backup.
    if (!WriteTextFileAtomically(file, g->value + "\n", &error)) {
        std::cerr << "quillmere-save: cannot write " << error << "\n";
        return EXIT_BAD_INPUT;
    }
    std::cout << "Exported generation " << g->number << " to " << file << "\n";
    return 0;
}

// The checks run in order: read the file, make sure there is a catalogue, check the record, and
// only then open the store. A refused file therefore never creates or touches a store.
int Import(PlayerStore& player, const std::string& file, const TextAssets& assets, const LevelData& catalogue) {
    std::string error;
    const auto text = ReadTextFile(file, &error);
    if (!text) {
        std::cerr << "quillmere-save: cannot read " << error << "\n";
        return EXIT_BAD_INPUT;
    }
    // The highest level bounds the ranges checked next, so a record cannot be judged without a
    // catalogue. This is a missing resource and not a bad file, hence exit code 1.
    if (catalogue.MaxLevel() < 1) {
        std::cerr << "quillmere-save: no level catalogue at " << assets.PathOf("Levels").string()
                  << " to check the record against; give the game's assets folder with --assets\n";
        return EXIT_NOTHING;
    }
    // All problems are collected and printed one per line, so the player sees every reason at
    // once.
    const auto problems = GameData::ImportProblems(*text, catalogue.MaxLevel());
    if (!problems.empty()) {
        for (const auto& problem : problems) std::cerr << "quillmere-save: " << file << ": " << problem << "\n";
        std::cerr << "quillmere-save: " << file << " was not imported; nothing changed\n";
        return EXIT_BAD_INPUT;
    }
    GameData data = GameData::FromJson(std::string_view(*text));
    SettingsStore& store = player.Open();
    if (!store.IsOpen()) {
        std::cerr << "quillmere-save: the store in " << store.folder().string() << " cannot be opened\n";
        return EXIT_NOTHING;
    }
    // Taken before anything is saved: afterwards the front entry would be the imported record and
    // no longer the one it replaces.
    const auto before = store.Generations(GameData::SAVED_GAME_KEY);
    data.SetDefaultNameIfNoName();
    // Decided before the migration runs and used again in the closing message, so it does not
    // depend on what the migration does to the version in data.
    const bool migrate = data.gameplayVersion < GameData::GAMEPLAY_VERSION;
    bool saved = false;
    if (migrate) {
        data.MigrateFromPreviousGameplayVersions(catalogue, store);  // saves
        // The migration saves by itself, so success is confirmed by reading the store back: the
        // stored text must equal what data now serialises to.
        saved = store.GetString(GameData::SAVED_GAME_KEY) == data.ToJson();
    } else {
        saved = data.Save(store);
    }
    if (!saved) {
        std::cerr << "quillmere-save: the record could not be stored; the previous one is unchanged\n";
        return EXIT_NOTHING;
    }
    std::cout << "Imported " << file << (migrate ? " (migrated)" : "") << " as the saved game";
    // On a first import there is no earlier generation, and front() on an empty list would be
    // undefined.
    if (!before.empty()) std::cout << "; the replaced record stays as generation " << before.front().number;
    std::cout << "\n";
    return 0;
}

// Reports on every generation, but the exit code depends on the newest alone: newest sound and an
// older one damaged gives 0, the reverse gives 1.
int Check(PlayerStore& player, const LevelData& catalogue) {
    if (!player.Exists()) return NoSavedGame(player);
    SettingsStore& store = player.Open();
    const auto generations = store.Generations(GameData::SAVED_GAME_KEY);
    if (generations.empty()) return NoSavedGame(player);
    bool newestSound = false;
    for (std::size_t i = 0; i < generations.size(); ++i) {
        const auto& g = generations[i];
        std::cout << "generation " << g.number << " (written " << g.writtenAt << "): ";
        // This test must come first, because the range test below dereferences the parsed JSON and
        // relies on the text having been accepted here.
        if (const auto problem = GameData::CheckSavedGame(g.value)) {
            std::cout << "damaged: " << *problem << "\n";
        } else if (const auto ranges = GameData::RangeProblems(*json::Parse(g.value), catalogue.MaxLevel());
                   !ranges.empty()) {
            // The same ranges as import: a record import would refuse is not called sound.
            std::cout << "out of range: " << ranges.front() << "\n";
        } else {
            const GameData d = GameData::FromJson(std::string_view(g.value));
            std::cout << "sound, level " << d.level << ", " << d.coins << " coins, version " << d.gameplayVersion
                      << "\n";
            // Index 0 is the newest generation. A damaged or out-of-range record never gets here,
            // so the flag stays false for both.
            if (i == 0) newestSound = true;
        }
    }
    // Records kept aside are only counted for information and do not change the exit code.
    const auto kept = store.KeptValues(GameData::SAVED_GAME_KEY);
    if (!kept.empty()) std::cout << kept.size() << " earlier record(s) kept aside (damaged or from a newer game)\n";
    return newestSound ? 0 : EXIT_NOTHING;
}

}  // namespace
}  // namespace quillmere

// Parses the command line, then sets up only what the chosen command needs before running it.
int main(int argc, char** argv) {
    using namespace quillmere;
    CLI::App app{
        "Shows, exports, imports and checks the player's saved game of Quillmere (for players and\n"
        "support). Exit codes: 0 done, 1 nothing to work on (no saved game, a damaged newest record,\n"
        "no store or level catalogue), 2 bad input (nothing changed)."};
    platform::CommandLine::Prepare(app, "quillmere-save",
                                   "  quillmere-save show\n"
                                   "  quillmere-save export backup.json\n"
                                   "  quillmere-save --data-dir ~/other-player import backup.json\n");
    app.require_subcommand(1);
    std::string dataDir, assets;
    app.add_option("--data-dir", dataDir, "the player's data folder (default $XDG_DATA_HOME/quillmere)");
    app.add_option("--assets", assets, "the game's assets folder (for the level catalogue)");
    // Export and import share this variable, which works because exactly one command is parsed per
    // run.
    std::string file;
    auto* show = app.add_subcommand("show", "the record's summary and where it is stored");
    auto* exp = app.add_subcommand("export", "write the saved game's JSON text to FILE (- for standard output)");
    exp->add_option("FILE", file, "where to write")->required();
    auto* imp = app.add_subcommand("import", "replace the saved game by the JSON text in FILE, checked and migrated");
    imp->add_option("FILE", file, "the saved game to import")->required();
    auto* check = app.add_subcommand("check", "parse every stored generation and report which are sound");
    if (const auto code = platform::CommandLine::Parse(app, argc, argv, std::cout, std::cerr)) return *code;
    // Only the folder is remembered here; no store is opened until a command asks for it.
    PlayerStore player(dataDir.empty() ? SettingsStore::DefaultFolder() : std::filesystem::path(dataDir));
    const TextAssets texts(assets.empty() ? TextAssets::FindRoot() : std::filesystem::path(assets));
    if (show->parsed()) return Show(player);
    if (exp->parsed()) return Export(player, file);
    // Loaded after show and export have returned, so those two work without the level catalogue.
    const LevelData catalogue = LevelData::Load(texts);
    if (imp->parsed()) return Import(player, file, texts, catalogue);
    if (check->parsed()) return Check(player, catalogue);
    return EXIT_BAD_INPUT;
}
