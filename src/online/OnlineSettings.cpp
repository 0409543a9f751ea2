/*
 * Reads, checks and writes the online settings. Load falls back to defaults, which mean offline
 * play, so its caller has no failure to handle. The address test is a function of its own, so an
 * address can be tested before it is saved.
 */
#include "online/OnlineSettings.h"

#include "online/WebRequests.h"
#include "platform/core/Files.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace quillmere {

OnlineSettings OnlineSettings::Load(const std::filesystem::path& folder) {
    OnlineSettings settings;
    const auto path = folder / FILE_NAME;
    std::error_code ec;
    // With `ec` the test does not throw; a path that cannot be examined counts as missing.
    if (!std::filesystem::exists(path, ec)) return settings;
    std::string error;
    const auto text = ReadTextFile(path, &error);
    // Reading and parsing share `error`, so the log line below names whichever failed.
    const auto j = text ? json::Parse(*text, &error) : std::nullopt;
    if (!j || !j->is_object()) {
        Log::Error("The online settings cannot be read, so the game plays offline: " +
                   (j ? "not a JSON object" : error));
        return settings;
    }
    json::Read(*j, settings);
    if (!settings.server.empty() && !IsServerURL(settings.server, &error)) {
        Log::Error("The server of the online settings is not usable, so the game plays offline: " + error);
        // Only the server is cleared; the provider settings stay as read.
        settings.server.clear();
    }
    return settings;
}

bool OnlineSettings::Save(const std::filesystem::path& folder) const {
    std::error_code ec;
    // The result is not looked at: without the folder the write below fails and gives the reason.
    std::filesystem::create_directories(folder, ec);
    std::string error;
    if (WriteTextFileAtomically(folder / FILE_NAME, json::ToJson(*this).dump(2) + "\n", &error)) return true;
    Log::Error("The online settings could not be saved: " + error);
    return false;
}

bool OnlineSettings::IsServerURL(std::string_view url, std::string* why) {
    const auto refuse = [why](const char* reason) {
        if (why != nullptr) *why = reason;
        return false;
    };
    if (!url.starts_with("https://") && !url.starts_with("http://"))
        return refuse("the server must be an http(s) address");
    if (url.find_first_of("?#@ \t\r\n") != std::string_view::npos)
        return refuse("the server address takes no query, fragment, user name or blanks");
    return WebRequests::IsAllowedURL(url, why);
}

}  // namespace quillmere
