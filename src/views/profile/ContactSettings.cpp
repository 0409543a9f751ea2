/*
 * Reads the contact details from a JSON text asset, leaving them empty when it cannot be used, and
 * builds a mailto link from the address.
 */
#include "views/profile/ContactSettings.h"

#include <optional>

#include "board/Functions.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/TextAssets.h"

namespace quillmere {

ContactSettings ContactSettings::Load(const TextAssets& assets) {
    ContactSettings contact;
    const std::optional<std::string> text = assets.Load("settings/Contact");
    // A missing asset skips parsing and leaves this empty, so the single test below covers it too.
    const std::optional<Json> settings = text ? json::Parse(*text) : std::nullopt;
    if (!settings || !settings->is_object()) {
        Log::Warning(
            "The support address and the store page are not set (settings/Contact): their buttons are hidden.");
        return contact;
    }
    json::Read(*settings, contact);
    return contact;
}

std::string ContactSettings::Mail(std::string_view subject, std::string_view playerId) const {
    if (supportEmail.empty()) return {};
    // Unescaped, an ampersand in the subject would end that field early.
    return "mailto:" + supportEmail + "?subject=" + Functions::EscapeString(subject) +
           "&body=" + Functions::EscapeString("My player ID: " + std::string(playerId));
}

}  // namespace quillmere
