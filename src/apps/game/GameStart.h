#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace quillmere {

// Starting the game: the same scene and controller in a window or headless,
// played by a person, a script or for a picture.
class GameStart final {
public:
    struct Options {
        bool headless = false;
        std::string dataDir;
        std::optional<std::int32_t> seed;
        std::string clock;  // ISO 8601 start of a fake clock
        std::string script;  // a file of commands
        std::string screenshot;  // the last frame as a PNG
        long frames = 0;  // stop after these many (0: until the end)
        std::optional<int> width;  // none: as the window was left (540 × 960 headless or the first time)
        std::optional<int> height;
        bool reducedMotion = false;  // or when the stored display settings ask for it
        std::optional<int> textSize;  // percent (100, 150 or 200); none: the stored display setting
        bool debugMenu = false;
        bool gallery = false;
        int galleryPage = 1;
        bool uiGallery = false;
        std::string link;
        // The back end's address, kept in the data folder's online settings
        // for later starts; empty: back to playing offline. Unset: as kept.
        std::optional<std::string> server;
        std::string icons;  // a folder: write the icons there and exit
        std::string recordAudio;  // a WAV file: the headless run's mix, as the sound card would play it
        std::string soundCheck;  // a folder: write every clip there as heard, print their loudness and exit
    };

    // The program's exit code: 0 done, 1 an expectation failed or the game
    // could not start, 2 an option or script that cannot be read.
    static int Run(const Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace quillmere
