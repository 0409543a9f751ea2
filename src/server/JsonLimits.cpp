/*
 * Guards json::Parse with a single pass over the raw text. The pass tracks only strings, open
 * brackets and colons, so it bounds nesting and key counts without building a value. Whether the
 * text is valid JSON is left to the parser, which runs only when the pass finds no problem.
 */
#include "server/JsonLimits.h"

#include <array>

namespace quillmere::server {

std::optional<std::string> JsonLimits::Problem(std::string_view text) {
    // Per open bracket, up to the depth limit: whether it is an object, and
    // how many keys it has so far (one per ":" directly inside it).
    std::array<bool, MAX_DEPTH> isObject{};
    std::array<std::size_t, MAX_DEPTH> keys{};
    int depth = 0;
    std::size_t allKeys = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Tested before the slot is written: with 64 brackets open both arrays are full, and a
            // 65th would land past their end.
            if (depth == MAX_DEPTH) return "nested deeper than " + std::to_string(MAX_DEPTH) + " levels";
            isObject[static_cast<std::size_t>(depth)] = c == '{';
            // The slot may hold the count of an earlier sibling that is closed by now, so it
            // starts over.
            keys[static_cast<std::size_t>(depth)] = 0;
            ++depth;
        } else if (c == ']' || c == '}') {
            // A stray closing bracket leaves depth at 0; the parser judges such text.
            if (depth > 0) --depth;
        } else if (c == ':' && depth > 0 && isObject[static_cast<std::size_t>(depth - 1)]) {
            if (++keys[static_cast<std::size_t>(depth - 1)] > MAX_OBJECT_KEYS)
                return "an object has more than " + std::to_string(MAX_OBJECT_KEYS) + " keys";
            if (++allKeys > MAX_KEYS) return "more than " + std::to_string(MAX_KEYS) + " keys in all";
        }
    }
    return std::nullopt;
}

std::optional<Json> JsonLimits::Parse(std::string_view text, std::string* error) {
    if (auto problem = Problem(text)) {
        if (error) *error = std::move(*problem);
        return std::nullopt;
    }
    return json::Parse(text, error);
}

}  // namespace quillmere::server
