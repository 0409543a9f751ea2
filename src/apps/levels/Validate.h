#pragma once

#include <iosfwd>
#include <string>

namespace quillmere::levels {

// `validate FILE`: every problem of every level, one line each, prefixed with
// the level's number. Exit code 0 when clean, 1 with problems, 2 when the file
// cannot be read (the reason on `err`).
int Validate(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace quillmere::levels
