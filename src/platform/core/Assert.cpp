#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace quillmere::detail {

void AssertFailed(const char* condition, const char* file, int line) {
    // Straight to stderr, not through the log: the process stops here, and a
    // broken invariant may be the log's own.
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace quillmere::detail
