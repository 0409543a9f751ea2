#pragma once

#include <iosfwd>
#include <string>

namespace quillmere::levels {

struct GenerateCommand {
    std::string recipePath;
    int from = 1;
    int count = 1;
    std::string outPath;  // empty: stdout
    int threads = 0;
};

// `generate`: for each level number from..from+count-1, the first candidate
// without problems whose simulated pass rate is inside the recipe's band,
// written as a level file. Exit 0 when every level was found, 1 when some
// were not (the others are still written), 2 for bad input.
int Generate(const GenerateCommand& command, std::ostream& out, std::ostream& err);

}  // namespace quillmere::levels
