/*
 * Gives a CLI11 program its name, version flag and examples, then turns the outcome of parsing
 * into either "go on" or an exit code. Prepare() comes before Parse(), which relies on the name
 * and the version text set there.
 */
#include "platform/app/CommandLine.h"

#include <ostream>

#include <CLI/CLI.hpp>

#include "platform/app/Application.h"

namespace quillmere::platform {

std::string CommandLine::VersionText(const std::string& name) {
    return name + " (Quillmere) " + Application::Version() + "\nCopyright (C) 2026 the Quillmere team.\n";
}

void CommandLine::Prepare(CLI::App& app, const std::string& name, const std::string& examples) {
    app.name(name);
    app.set_version_flag("--version", VersionText(name), "Print the program's name and version and exit");
    if (examples.empty()) return;
    // A blank line between examples keeps each on its own line in the man
    // page made from this help.
    std::string spaced;
    // "a\nb\n" becomes "a\n\nb\n\n".
    for (const char c : examples) {
        spaced += c;
        if (c == '\n') spaced += '\n';
    }
    app.footer("\nExamples:\n" + spaced);
}

std::optional<int> CommandLine::Parse(CLI::App& app, int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err) {
    // CLI11 reports help and version requests as exceptions derived from ParseError, so their
    // handlers must stand before the general one; otherwise --help would end as a usage error with
    // code 2.
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        out << app.help();  // the help of the subcommand asked about, if any
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        out << e.what();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string why = e.what();
        // Line breaks in the message become spaces, which keeps the report on one line.
        for (char& c : why) {
            if (c == '\n') c = ' ';
        }
        err << app.get_name() << ": " << why << " (see " << app.get_name() << " --help)\n";
        return EXIT_USAGE;
    }
}

}  // namespace quillmere::platform
