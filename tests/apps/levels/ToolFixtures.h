#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "platform/core/Files.h"

namespace quillmere::test {

inline std::string Fixture(const std::string& name) { return std::string(QUILLMERE_TEST_DATA) + "/" + name; }

inline std::string ReadFixture(const std::string& name) { return ReadTextFile(Fixture(name)).value_or(""); }

struct Run {
    int code = -1;
    std::string out;
};

// Runs the built tool with `arguments` (shell words) and `input` on stdin;
// stdout is collected, stderr goes to `errFile` when given. `input` is a
// printf format: "a\\nb\\n" gives two lines.
inline Run RunTool(const std::string& arguments, const std::string& input = "",
                   const std::string& errFile = "/dev/null") {
    const std::string command =
        "printf '" + input + "' | '" + std::string(QUILLMERE_LEVELS_TOOL) + "' " + arguments + " 2>" + errFile;
    Run run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace quillmere::test
