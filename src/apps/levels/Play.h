#pragma once

#include <iosfwd>
#include <string>

namespace quillmere::levels {

struct PlayOptions {
    std::string path;
    int number = 1;
    int seed = -1;  // below 0: a fresh seed
};

// `play`: the level in the terminal until it is completed, or the player
// quits. With `keys` the input is read key by key from a raw terminal (arrow
// keys or WASD, h and z then a cell, x shuffle, u undo, q quit); otherwise
// one command per line, so the game can be driven by a script. `colours`
// draws with ANSI colours. Bad input: one line on `err`, exit code 2.
int Play(const PlayOptions& options, std::istream& in, std::ostream& out, std::ostream& err, bool keys, bool colours);

}  // namespace quillmere::levels
