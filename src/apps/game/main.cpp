// quillmere: the game. In a window by default; --headless runs the same game
// without one, with a fixed frame time, for scripted runs and pictures.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "apps/game/Gallery.h"
#include "apps/game/GameStart.h"

using namespace quillmere;

int main(int argc, char** argv) {
    CLI::App app{"Quillmere, the swipe puzzle game"};
    GameStart::Options options;
    app.add_flag("--headless", options.headless, "Run without a window, with a fixed frame time of 1/60 s");
    app.add_option("--data-dir", options.dataDir, "The folder of the saved game (default: the player's data folder)");
    app.add_option("--seed", options.seed, "Seed the game's random generator, so a new game is reproducible");
    app.add_option("--clock", options.clock,
                   "Start a fake clock at this time (ISO 8601, e.g. 2026-12-24T10:00:00+01:00); it advances with the frames");
    app.add_option("--script", options.script, "Run the commands of this file against the game and exit");
    app.add_option("--screenshot", options.screenshot, "Write the last frame as a PNG file");
    app.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::Range(1L, 100000000L));
    app.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(64, 4096));
    app.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(64, 4096));
    app.add_flag("--debug", options.debugMenu, "Show the debug menu (change level, previous, next, end level)");
    app.add_flag("--gallery", options.gallery, "Show every board resource, labelled and turning; click one to hear it");
    app.add_option("--gallery-page", options.galleryPage, "The gallery's page to open (the arrow keys turn the pages)")
        ->check(CLI::Range(1, Gallery::PAGE_COUNT));
    app.add_flag("--ui-gallery", options.uiGallery, "Show the interface: a pop-up, texts, buttons and badges");
    app.add_option("--server", options.server,
                   "Play online with the back end at this address (https, or http on this machine); kept in the data "
                   "folder for later starts, \"\" to play offline again");
    app.add_option("link", options.link, "A quillmere:// link to open (handed to the running game if there is one)");
    CLI11_PARSE(app, argc, argv);
    return GameStart::Run(options, std::cout, std::cerr);
}
