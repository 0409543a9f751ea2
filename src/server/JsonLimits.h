#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Json.h"

namespace quillmere::server {

// JSON from outside the server is parsed only when it nests no deeper than
// MAX_DEPTH: copying, writing and freeing a value recurse once per level, so
// a body of a few hundred thousand "[" would otherwise overflow the stack.
class JsonLimits final {
public:
    static constexpr int MAX_DEPTH = 64;  // the game's records nest a handful of levels

    // Nullopt and a one-line reason when `text` is not JSON or nests too deep.
    static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
    // The deepest nesting of arrays and objects, counting only brackets
    // outside strings; stops counting past `limit`.
    static int Depth(std::string_view text, int limit = MAX_DEPTH + 1);
};

}  // namespace quillmere::server
