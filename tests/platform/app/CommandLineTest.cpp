/*
 * Runs CommandLine over a small CLI11 program and checks what it prints and which exit code it
 * gives. Parsed builds a new app for each call, lets Prepare set it up before the options are
 * added, and returns the code and both outputs as an Outcome. Code 0 means that help or the
 * version was printed, EXIT_USAGE that the line was bad, and no code that the program should carry
 * on.
 */
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"

namespace quillmere::platform {
namespace {

struct Outcome {
    std::optional<int> code;
    std::string out;
    std::string err;
};

// A program shaped like the game's: an option with a range, a flag and a subcommand.
Outcome Parsed(std::vector<const char*> words) {
    CLI::App app{"Does one thing well."};
    CommandLine::Prepare(app, "tool", "  tool --count 3\n  tool check\n");
    int count = 1;
    app.add_option("--count", count, "How many")->check(CLI::Range(1, 9));
    app.add_subcommand("check", "Checks what is there");
    // This is argv[0]. Its path differs from the name given to Prepare, so the tests can tell that
    // messages say "tool" and not "./build/bin/tool".
    words.insert(words.begin(), "./build/bin/tool");
    std::ostringstream out, err;
    Outcome outcome;
    // words has no closing null pointer as a real argv has, so Parse must go by the count.
    outcome.code = CommandLine::Parse(app, static_cast<int>(words.size()), words.data(), out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

TEST(CommandLineTest, HelpSaysWhatItDoesItsOptionsAndAnExample) {
    const Outcome help = Parsed({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.err.empty());
    for (const char* part : {"Does one thing well.", "Usage: tool ", "--count", "--version", "check",
                             "Examples:\n  tool --count 3\n\n  tool check\n"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part << " in\n" << help.out;
    }
    const Outcome sub = Parsed({"check", "--help"});
    EXPECT_EQ(sub.code, 0);
    EXPECT_NE(sub.out.find("Checks what is there"), std::string::npos) << sub.out;
}

TEST(CommandLineTest, VersionInTheGnuForm) {
    const Outcome version = Parsed({"--version"});
    EXPECT_EQ(version.code, 0);
    // "program (package) version", then the copyright line.
    EXPECT_EQ(version.out.substr(0, version.out.find('\n')), "tool (Quillmere) " + Application::Version());
    EXPECT_NE(version.out.find("\nCopyright (C) "), std::string::npos);
}

TEST(CommandLineTest, ABadCommandLineIsOneLineAndExitCodeTwo) {
    // In turn: an unknown option, a number below the range 1 to 9, a value that is no number, an
    // option without its value, and a stray word.
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"}, {"--count", "0"}, {"--count", "many"}, {"--count"}, {"extra"},
    };
    for (const auto& words : bad) {
        const Outcome outcome = Parsed(words);
        EXPECT_EQ(outcome.code, CommandLine::EXIT_USAGE) << words[0];
        EXPECT_TRUE(outcome.out.empty()) << words[0];
        ASSERT_FALSE(outcome.err.empty()) << words[0];
        // The first newline being the last character proves that there is exactly one line and
        // that it is ended.
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << "one line: " << outcome.err;
        EXPECT_EQ(outcome.err.rfind("tool: ", 0), 0u) << outcome.err;
        EXPECT_LT(outcome.err.size(), 120u) << outcome.err;
    }
    EXPECT_EQ(Parsed({"--count", "3"}).code, std::nullopt) << "a good line goes on";
}

}  // namespace
}  // namespace quillmere::platform
