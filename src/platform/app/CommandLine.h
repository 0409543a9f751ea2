#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace quillmere::platform {

// The command-line conventions every program of the game keeps, in the GNU
// form: `--help` (what it does, its options, an example) and `--version` on
// standard output with exit code 0; a bad option or argument is one line on
// standard error ("NAME: why (see NAME --help)") and exit code 2.
class CommandLine final {
public:
    static constexpr int EXIT_USAGE = 2;

    // Names `app` (its usage line shows NAME, not the path it was started
    // by), adds `--version`, and puts the examples under the options.
    static void Prepare(CLI::App& app, const std::string& name, const std::string& examples);
    // Parses; an exit code when the program should end now (after --help,
    // --version or a bad option), std::nullopt when it should go on.
    static std::optional<int> Parse(CLI::App& app, int argc, const char* const* argv, std::ostream& out,
                                    std::ostream& err);
    // "NAME (Quillmere) VERSION" and the copyright line.
    static std::string VersionText(const std::string& name);
};

}  // namespace quillmere::platform
