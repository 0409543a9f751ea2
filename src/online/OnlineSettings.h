#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillmere {

// An OpenID Connect issuer the player may sign in with, from a desktop
// client registered with it. Empty settings: that sign-in is not offered.
struct ProviderSettings {
    std::string issuer;  // "https://accounts.google.com"; its discovery document names the endpoints
    std::string clientId;  // the game's desktop client at the issuer
    // Issuers such as Google give desktop clients a "secret" that they declare
    // not confidential and still ask for at the token endpoint; empty when
    // the issuer takes none.
    std::string clientSecret;

    bool Configured() const { return !issuer.empty() && !clientId.empty(); }

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("issuer", self.issuer);
        v("clientId", self.clientId);
        v("clientSecret", self.clientSecret);
    }
};

// The online settings of the player's data folder, in the file "online.json":
// the back end's address (empty: the game plays offline) and the sign-in
// providers. Written by `quillmere --server URL`; otherwise edited by hand.
struct OnlineSettings {
    static constexpr const char* FILE_NAME = "online.json";

    std::string server;  // "https://game.example" or, on this machine, "http://127.0.0.1:8080"
    ProviderSettings google;
    ProviderSettings apple;

    // A missing file gives the defaults; a damaged one too, with a log line.
    static OnlineSettings Load(const std::filesystem::path& folder);
    bool Save(const std::filesystem::path& folder) const;

    // Whether `url` can be the back end: an http(s) address with no query,
    // fragment or user name that the web requests may reach.
    static bool IsServerURL(std::string_view url, std::string* why = nullptr);

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("server", self.server);
        v("google", self.google);
        v("apple", self.apple);
    }
};

}  // namespace quillmere
