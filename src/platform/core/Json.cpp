/*
 * Holds the parts of the JSON layer that need no template: narrowing floats to short decimals for
 * writing, wording for form problems, and parsing that reports failure without throwing.
 */
#include "platform/core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace quillmere::json {

double detail::ShortestDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[32];
    // to_chars gives the shortest text that reads back as the same float. It adds no terminator,
    // so one byte is held back for the one strtod needs.
    const auto written = std::to_chars(text, text + sizeof text - 1, value);
    if (written.ec != std::errc()) return static_cast<double>(value);
    *written.ptr = '\0';
    return std::strtod(text, nullptr);
}

std::string detail::Described(const Json& in) {
    if (in.is_number() || in.is_null()) return in.dump();
    const std::string type = in.type_name();
    // Of the type names that get this far, "array" and "object" are the ones that take "an".
    return (type.front() == 'a' || type.front() == 'o' ? "an " : "a ") + type;
}

std::optional<Json> Parse(std::string_view text, std::string* error) {
    Json result = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (result.is_discarded()) {
        if (error != nullptr) {
            // Parse again with exceptions for the position and reason.
            try {
                const Json unused = Json::parse(text);
                (void)unused;
                *error = "invalid JSON";
            } catch (const Json::exception& e) {  // parse_error, or out_of_range for a number too large
                *error = e.what();
            }
        }
        return std::nullopt;
    }
    return result;
}

}  // namespace quillmere::json
