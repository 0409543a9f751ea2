// quillmere-levels: the level designer's tool.
#include <unistd.h>

#include <iostream>

#include <CLI/CLI.hpp>

#include "apps/levels/Generate.h"
#include "apps/levels/Play.h"
#include "apps/levels/Replay.h"
#include "apps/levels/Report.h"
#include "apps/levels/Simulate.h"
#include "apps/levels/Validate.h"
#include "platform/app/CommandLine.h"

using namespace quillmere::levels;

// Each command's options are bound to local variables here. Parsing fills them, and the chain of
// tests at the end hands them to the function that does the work, whose result becomes the exit
// code.
int main(int argc, char** argv) {
    CLI::App app{
        "The level designer's tool of Quillmere: validates level files, replays move recordings, simulates\n"
        "plays with the hint bot, plays a level in the terminal, draws the difficulty curve and generates\n"
        "levels from recipes. Each command has its own --help."};
    quillmere::platform::CommandLine::Prepare(
        app, "quillmere-levels",
        "  quillmere-levels validate Levels.json\n"
        "  quillmere-levels replay --level Levels.json --number 3 --playback 1234,1,2,3\n"
        "  quillmere-levels simulate Levels.json --number 12 --plays 500\n"
        "  quillmere-levels play Levels.json --number 1\n");
    // Exactly one command must be given, so at most one of the tests after parsing can be true and
    // their order does not matter.
    app.require_subcommand(1);

    // CLI11 keeps references to the bound variables and writes them during parsing, so they must
    // stay in this scope until the commands have run.
    std::string validatePath;
    auto* validate = app.add_subcommand("validate", "Report every problem of every level of a level file");
    validate->add_option("FILE", validatePath, "level file ({\"levels\": [...]})")->required();

    ReplayOptions replay;
    auto* replayCommand = app.add_subcommand("replay", "Replay a move recording on a level");
    replayCommand->add_option("--level", replay.levelPath, "level file or single level object")->required();
    replayCommand->add_option("--number", replay.number, "level number in the file (default 1)");
    replayCommand->add_option("--playback", replay.playback, "the recording: seed,move,... (or a file holding it)")
        ->required();
    replayCommand->add_flag("--trace", replay.trace, "one JSON line per move with its steps");

    // An option that is not given leaves its member untouched, so the real defaults are the
    // initialisers in SimulateCommand. The help texts repeat them by hand, and both must change
    // together.
    SimulateCommand simulate;
    int simulateNumber = 0;
    auto* simulateCommand = app.add_subcommand("simulate", "Play a level (or every level) with the hint bot");
    simulateCommand->add_option("FILE", simulate.path, "level file")->required();
    // The option itself is kept because the int alone cannot tell a missing number from a given 0.
    auto* numberOption =
        simulateCommand->add_option("--number", simulateNumber, "level number; without it every level");
    simulateCommand->add_option("--plays", simulate.plays, "plays per level (default 200)");
    simulateCommand->add_option("--seed", simulate.seed, "seed of the first play (default 0)");
    simulateCommand->add_option("--threads", simulate.threads, "worker threads (default: every core)");
    // The 6 in 10 of this text repeats CASUAL_BEST_MOVES_IN_10 and does not follow it when that
    // changes.
    simulateCommand->add_option(
        "--casual-plays", simulate.casualPlays,
        "plays per level of the casual bot (best move 6 swipes in 10, else any; default 200; 0: none)");
    simulateCommand->add_option(
        "--repository", simulate.repositoryPath,
        "where a whole-file run writes its LevelRepository (default: FILE's name + Repository.json)");

    PlayOptions play;
    auto* playCommand = app.add_subcommand("play", "Play a level in the terminal");
    playCommand->add_option("FILE", play.path, "level file")->required();
    playCommand->add_option("--number", play.number, "level number (default 1)");
    playCommand->add_option("--seed", play.seed, "seed (default: a fresh one)");

    std::string reportPath;
    std::string svgPath;
    auto* reportCommand = app.add_subcommand("report", "Draw the difficulty curve of a simulated catalogue");
    reportCommand->add_option("FILE", reportPath, "LevelRepository file written by simulate")->required();
    reportCommand->add_option("--svg", svgPath, "the SVG picture to write")->required();

    GenerateCommand generate;
    auto* generateCommand = app.add_subcommand("generate", "Make levels from a recipe, kept when their pass rate fits");
    generateCommand->add_option("--from", generate.from, "number of the first level to make")->required();
    generateCommand->add_option("--count", generate.count, "how many levels to make")->required();
    generateCommand->add_option("--recipe", generate.recipePath, "recipe file (JSON)")->required();
    generateCommand->add_option("--out", generate.outPath, "level file to write (default: stdout)");
    generateCommand->add_option("--threads", generate.threads, "worker threads (default: every core)");

    // A returned code ends the program here, before any command runs. Without one the options are
    // filled in and the run goes on.
    if (const auto code = quillmere::platform::CommandLine::Parse(app, argc, argv, std::cout, std::cerr)) return *code;

    if (*validate) return Validate(validatePath, std::cout, std::cerr);
    if (*replayCommand) return Replay(replay, std::cout, std::cerr);
    if (*simulateCommand) {
        // Without --number the optional stays empty and every level is played, while --number 0
        // asks for level 0.
        if (*numberOption) simulate.number = simulateNumber;
        // The progress bar goes to the error stream, so it depends on that stream being a
        // terminal: with the output redirected to a file the bar still shows and the JSON lines
        // stay unmixed.
        return RunSimulate(simulate, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
    }
    if (*playCommand) {
        // Keys need a terminal at both ends. With moves piped in and the output on a terminal,
        // keys is false while the last argument is still true.
        const bool keys = isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0;
        return Play(play, std::cin, std::cout, std::cerr, keys, isatty(STDOUT_FILENO) != 0);
    }
    if (*reportCommand) return Report(reportPath, svgPath, std::cout, std::cerr);
    if (*generateCommand) return Generate(generate, std::cout, std::cerr);
    // Reached only if no command was parsed, which the requirement of one command rules out; main
    // still needs a value here.
    return 2;
}
