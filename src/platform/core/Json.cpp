/*
 * Turns JSON text into values, answering malformed or too deeply nested input with std::nullopt,
 * and supplies the number and type wording that the templates in Json.h use.
 */
#include "platform/core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace quillmere::json {

double detail::ShortestDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[32];
    // to_chars writes no terminator; the byte held back at the end leaves room for the one strtod
    // needs.
    const auto written = std::to_chars(text, text + sizeof text - 1, value);
    if (written.ec != std::errc()) return static_cast<double>(value);
    *written.ptr = '\0';
    return std::strtod(text, nullptr);
}

std::string detail::Described(const Json& in) {
    if (in.is_number() || in.is_null()) return in.dump();
    const std::string type = in.type_name();
    // Of the names type_name() gives, "array" and "object" take "an".
    return (type.front() == 'a' || type.front() == 'o' ? "an " : "a ") + type;
}

std::optional<Json> Parse(std::string_view text, std::string* error) {
    if (error == nullptr) {
        Json result = Json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (result.is_discarded()) return std::nullopt;
        return result;
    }
    // One pass either way: the exception carries the position and reason.
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {  // parse_error, or out_of_range for a number too large
        *error = e.what();
        return std::nullopt;
    }
}

std::optional<Json> ParseBounded(std::string_view text, int maxDepth, std::string* error) {
    struct TooDeep {};
    try {
        // The parser reports a start event with the number of containers already open, 0 for the
        // outermost. With maxDepth 2, "[[1]]" passes at depths 0 and 1, while the third bracket of
        // "[[[" arrives at depth 2 and throws; maxDepth 0 admits only plain values.
        return Json::parse(text, [maxDepth](int depth, Json::parse_event_t event, Json&) {
            if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
                depth >= maxDepth)
                throw TooDeep{};
            return true;
        });
    } catch (const TooDeep&) {
        if (error != nullptr) *error = "nested deeper than " + std::to_string(maxDepth) + " levels";
    } catch (const Json::exception& e) {
        if (error != nullptr) *error = e.what();
    }
    return std::nullopt;
}

}  // namespace quillmere::json
