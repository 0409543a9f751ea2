#include "platform/core/Json.h"

namespace quillmere::json {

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
