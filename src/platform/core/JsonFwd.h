#pragma once

// The JSON value type and the tags of the field lists, without the JSON
// library itself: for headers that only declare stored records or functions
// that take JSON. Their sources, and whoever reads or writes the records,
// include platform/core/Json.h.

#include <nlohmann/json_fwd.hpp>

namespace quillmere {

using Json = nlohmann::ordered_json;

namespace json {

// Marks an optional field whose unset value is written as the empty value of
// its type ([] for a list, "" for a text) instead of null:
//     v("gemsCollected", self.gemsCollected, json::UnsetAsEmpty);
struct UnsetAsEmptyTag {};
inline constexpr UnsetAsEmptyTag UnsetAsEmpty{};

// Marks an optional field that is left out while unset instead of written as
// null; a missing key reads back as unset:
//     v("error", self.error, json::OmitUnset);
struct OmitUnsetTag {};
inline constexpr OmitUnsetTag OmitUnset{};

}  // namespace json
}  // namespace quillmere
