// quillmere: the game. In a window by default; --headless runs the same game
// without one, with a fixed frame time, for scripted runs and pictures.
#include <iostream>

#include <CLI/CLI.hpp>

#include "apps/game/Gallery.h"
#include "apps/game/GameStart.h"
#include "platform/app/CommandLine.h"

using namespace quillmere;

// Declares the command line, parses it into one options object and hands that to GameStart::Run,
// whose result becomes the exit code. Nothing of the game starts before the parse has succeeded.
int main(int argc, char** argv) {
    CLI::App app{
        "Quillmere, the swipe puzzle game: swipe the board, squash a line of equal gems into a bigger one,\n"
        "meet the level's gem goals. Plays in a window (mouse, touch, keyboard or gamepad); --headless runs\n"
        "the same game without one, for scripted runs and pictures. A quillmere:// link opens in the game,\n"
        "handed to the running one if there is one. The saved game and the window's place are kept in\n"
        "$XDG_DATA_HOME/quillmere (default ~/.local/share/quillmere).\n"
        "Keys: arrows or W A S D swipe, Enter presses a pop-up's main button, Escape closes it, Tab moves\n"
        "the focus between buttons, F11 toggles fullscreen."};
    platform::CommandLine::Prepare(app, "quillmere",
                                   "  quillmere\n"
                                   "  quillmere quillmere://tournament/winter-cup\n"
                                   "  quillmere --reduced-motion --text-size 150\n"
                                   "  quillmere --headless --data-dir /tmp/try --seed 7 --script play.qms\n"
                                   "  quillmere --headless --screenshot menu.png --frames 60\n"
                                   "  quillmere --headless --script play.qms --record-audio play.wav\n"
                                   "  quillmere --sound-check /tmp/sounds\n");
    // Each option below is bound by reference to a field of this object, so it has to stay in
    // place until the parse is done. An option left out of the command line leaves its field at
    // the default from GameStart::Options.
    GameStart::Options options;
    app.add_flag("--headless", options.headless, "Run without a window, with a fixed frame time of 1/60 s");
    app.add_option("--data-dir", options.dataDir, "The folder of the saved game (default: the player's data folder)");
    app.add_option("--seed", options.seed, "Seed the game's random generator, so a new game is reproducible");
    app.add_option(
        "--clock", options.clock,
        "Start a fake clock at this time (ISO 8601, e.g. 2026-12-24T10:00:00+01:00); it advances with the frames");
    app.add_option("--script", options.script, "Run the commands of this file against the game and exit");
    app.add_option("--screenshot", options.screenshot, "Write the last frame as a PNG file");
    // The range includes both ends and is checked during the parse: --frames 0 is refused as a
    // usage error, --frames 1 is accepted.
    app.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::Range(1L, 100000000L));
    // No default is registered here, so "as last time" is not decided by the parser: the field
    // just stays untouched when the option is missing. A given width of 63 is refused, 64 passes.
    app.add_option("--width", options.width, "Window width in pixels (default: as last time, or 540)")
        ->check(CLI::Range(64, 4096));
    app.add_option("--height", options.height, "Window height in pixels (default: as last time, or 960)")
        ->check(CLI::Range(64, 4096));
    app.add_flag("--reduced-motion", options.reducedMotion,
                 "Cut camera moves, screen shakes and particle bursts short (also a stored setting)");
    app.add_option(
           "--text-size", options.textSize,
           "Grow the interface's texts to 100, 150 or 200 percent, as far as their boxes hold them, for small or\n"
           "far screens (default: the stored setting, else 100)")
        ->check(CLI::IsMember({100, 150, 200}));
    app.add_flag("--debug", options.debugMenu, "Show the debug menu (change level, previous, next, end level)");
    app.add_flag("--gallery", options.gallery, "Show every board resource, labelled and turning; click one to hear it");
    // Pages count from 1, and the upper end follows Gallery::PAGE_COUNT, so a page added there is
    // accepted here without a change.
    app.add_option("--gallery-page", options.galleryPage, "The gallery's page to open (the arrow keys turn the pages)")
        ->check(CLI::Range(1, Gallery::PAGE_COUNT));
    app.add_flag("--ui-gallery", options.uiGallery, "Show the interface: a pop-up, texts, buttons and badges");
    app.add_option("--server", options.server,
                   "Play online with the back end at this address (https, or http on this machine); kept in the data "
                   "folder for later starts, \"\" to play offline again");
    app.add_option("--icons", options.icons,
                   "Render the game's icon in the desktop's sizes (16 to 512 px) into this folder, laid out as\n"
                   "hicolor/SIZExSIZE/apps/quillmere.png, and exit");
    // The registrations tie no option to another, so the need for --headless is stated only in the
    // help text here; such combinations are left to the code that receives the options.
    app.add_option("--record-audio", options.recordAudio,
                   "Mix the sound of a --headless run through the game's mixer into this WAV file (mono, 44.1 kHz)");
    app.add_option("--sound-check", options.soundCheck,
                   "Write every sound of the game as heard into this folder as WAV files, print a table of their\n"
                   "loudness (momentary maximum, integrated, true peak) and exit");
    app.add_option("link", options.link, "A quillmere:// link to open (handed to the running game if there is one)");
    // A value here means the run ends now with that exit code, as after a request for help or a
    // bad argument. An empty result means the fields are filled and the game can start, so this
    // has to come after the last registration and before Run.
    if (const auto code = platform::CommandLine::Parse(app, argc, argv, std::cout, std::cerr)) return *code;
    return GameStart::Run(options, std::cout, std::cerr);
}
