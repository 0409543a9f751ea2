#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Json.h"

namespace quillmere::server {

// JSON from outside the server is parsed only within limits that one
// linear scan of the text checks first:
// - nesting no deeper than MAX_DEPTH: copying, writing and freeing a value
//   recurse once per level, so a body of a few hundred thousand "[" would
//   otherwise overflow the stack;
// - at most MAX_OBJECT_KEYS keys in an object and MAX_KEYS in all: our JSON
//   objects keep their keys in order and look a key up by walking them, so
//   reading an object costs the square of its keys (90,000 keys took
//   seconds), and every later read of a stored one costs as much again.
class JsonLimits final {
public:
    static constexpr int MAX_DEPTH = 64;  // the game's records nest a handful of levels
    static constexpr std::size_t MAX_OBJECT_KEYS = 1000;  // twice the largest analytics batch
    static constexpr std::size_t MAX_KEYS = 10000;

    // Which limit `text` breaks, in a client's terms; nullopt within them.
    static std::optional<std::string> Problem(std::string_view text);
    // Nullopt and a one-line reason when `text` breaks a limit or is not JSON.
    static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace quillmere::server
