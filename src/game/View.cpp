/*
 * Converts views to names and back through VIEW_NAMES, whose positions must match the enum's
 * values.
 */
#include "game/View.h"

namespace quillmere {

std::string_view ViewName(View view) {
    // A negative value wraps to a huge index, so it also gets entry 0.
    const auto index = static_cast<std::size_t>(view);
    return index < VIEW_NAMES.size() ? VIEW_NAMES[index] : VIEW_NAMES[0];
}

std::optional<View> ViewFromName(std::string_view name) {
    for (std::size_t i = 0; i < VIEW_NAMES.size(); ++i) {
        if (VIEW_NAMES[i] == name) return static_cast<View>(i);
    }
    return std::nullopt;
}

}  // namespace quillmere
