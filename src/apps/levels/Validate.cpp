/*
 * Checks each entry of a level file and reports what LevelCheck finds, without stopping at the
 * first faulty level. Failing to read the document or to find its list ends the run with 2; after
 * that, findings go to `out` and decide between 0 and 1.
 */
#include "apps/levels/Validate.h"

#include <ostream>

#include "apps/levels/LevelFile.h"
#include "board/LevelCheck.h"

namespace quillmere::levels {

int Validate(const std::string& path, std::ostream& out, std::ostream& err) {
    std::string why;
    const auto document = LevelFile::ReadDocument(path, &why);
    if (!document) {
        err << why << '\n';
        return 2;
    }
    const Json* list = LevelFile::LevelList(*document);
    if (list == nullptr) {
        err << path << " has no \"levels\" list\n";
        return 2;
    }
    // An empty list counts as a failed check (1), not as a file that cannot be read (2).
    if (list->empty()) {
        out << path << ": the file holds no levels\n";
        return 1;
    }
    int problems = 0;
    int faultyLevels = 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const std::string prefix = "level " + std::to_string(i + 1) + ": ";
        // Such an entry counts as one problem in one faulty level and is skipped, so ReadJson is
        // given objects only.
        if (!entry.is_object()) {
            out << prefix << "not a level object\n";
            ++problems;
            ++faultyLevels;
            continue;
        }
        const auto found = LevelCheck::Problems(Level::ReadJson(entry));
        for (const auto& problem : found) out << prefix << problem.text << '\n';
        problems += static_cast<int>(found.size());
        // Counted once per level however many problems it has: three findings in one level add 3
        // to `problems` and 1 here.
        if (!found.empty()) ++faultyLevels;
    }
    if (problems == 0) {
        out << path << ": " << list->size() << (list->size() == 1 ? " level" : " levels") << ", no problems\n";
        return 0;
    }
    out << path << ": " << problems << (problems == 1 ? " problem" : " problems") << " in " << faultyLevels << " of "
        << list->size() << " levels\n";
    return 1;
}

}  // namespace quillmere::levels
