#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/Crypto.h"

namespace quillmere::server {

// Milliseconds since 1970; injectable so tests can move time.
using Clock = std::function<std::int64_t()>;
Clock SystemClock();

// An OpenID Connect issuer whose id tokens sign a player in (Google, Apple,
// or a test issuer): its "iss", the audiences (our client ids) it may name,
// and its RS256 public keys by key id.
struct ProviderIssuer {
    std::string issuer;
    std::string provider;  // the account kind recorded for its users, e.g. "google.com"
    std::vector<std::string> audiences;
    std::map<std::string, std::string> keysPem;  // kid -> PEM public key
};

struct TokenSettings {
    std::string issuer = "quillmere-server";
    std::string audience = "quillmere";
    std::string secret;  // HS256 key of our own id tokens; at least 32 bytes
    std::int64_t idTokenSeconds = 3600;  // lifetime of an id token
    std::int64_t refreshTokenDays = 90;  // lifetime of a refresh token
    std::int64_t leewaySeconds = 60;  // clock difference allowed with provider issuers
    // A refresh token spent this recently, whose successor has not been used
    // yet, is answered again with that same successor: a game whose answer
    // was lost (or came after its time limit) keeps its account by asking again.
    std::int64_t refreshReuseGraceSeconds = 600;
    std::vector<ProviderIssuer> providers;
};

struct IdClaims {
    std::string uid;
    std::string provider;
    std::int64_t expiresAt = 0;  // s since 1970
};

struct ProviderIdentity {
    std::string issuer;
    std::string provider;
    std::string subject;
};

// Our own id tokens (JWT, HS256 only) and the check of provider id tokens
// (JWT, RS256 only). The algorithm is pinned on both: a token naming any
// other one, "none" included, is refused before its signature is looked at.
class TokenService final {
public:
    TokenService(TokenSettings settings, Clock clock);

    std::string IssueIdToken(const std::string& uid, const std::string& provider) const;
    // The claims of a valid token; nullopt and the reason otherwise.
    std::optional<IdClaims> VerifyIdToken(std::string_view token, std::string* why = nullptr) const;
    // `rawNonce` is the nonce the client made for this sign-in (Apple's native
    // flow sends one): a token carrying a "nonce" claim is accepted only with
    // the raw nonce whose SHA-256 (hex) it names, so a captured token cannot
    // be replayed by someone who does not hold the nonce.
    std::optional<ProviderIdentity> VerifyProviderToken(std::string_view token, std::string* why = nullptr,
                                                        std::string_view rawNonce = {}) const;

    // Refresh tokens are random; only their hash is stored.
    static std::string NewRefreshToken() { return Crypto::RandomToken(32); }
    static std::string HashRefreshToken(std::string_view token) { return Crypto::Sha256Hex(token); }
    // The one token that replaces `token` when it is spent, derived from it
    // with the signing secret, so that asking twice gives the same answer
    // while the server keeps only hashes.
    std::string SuccessorRefreshToken(std::string_view token) const;

    const TokenSettings& settings() const { return settings_; }
    std::int64_t NowMs() const { return clock_(); }

    // A whole JWT made from its parts; for test issuers.
    static std::string SignRs256Jwt(const std::string& headerJson, const std::string& payloadJson,
                                    const std::string& privateKeyPem);

private:
    struct Issuer {
        ProviderIssuer config;
        std::map<std::string, Crypto::PublicKey> keys;
    };

    TokenSettings settings_;
    Clock clock_;
    std::vector<Issuer> issuers_;
};

}  // namespace quillmere::server
