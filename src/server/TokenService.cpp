/*
 * Makes and checks signed tokens: the server's own id tokens under a shared secret, and provider
 * id tokens under the public keys read in the constructor. Both checks split the token, pin its
 * algorithm, verify the signature and only then judge audience, times and subject. The provider
 * check has to read the issuer and key id before that, because they select the key. A refusal
 * returns nullopt and, when the caller passed `why`, a short reason. The clock gives milliseconds
 * while token times are seconds, so each comparison converts one side.
 */
#include "server/TokenService.h"

#include <chrono>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "server/JsonLimits.h"

namespace quillmere::server {
namespace {

// The signature covers the encoded text exactly as received, so signingInput keeps that text;
// dumping the parsed JSON again could give other bytes.
struct Parts {
    Json header;
    Json payload;
    std::string signingInput;
    std::string signature;
};

// Takes a token apart without judging its signature, so callers must still verify it. Exactly two
// dots are required: "a.b.c" yields the signing input "a.b", while "a.b" and "a.b.c.d" are
// refused.
std::optional<Parts> SplitJwt(std::string_view token, std::string* why) {
    const auto fail = [&](const char* reason) -> std::optional<Parts> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // The length is bounded before any decoding or parsing, which keeps the work per token small.
    if (token.size() > 16384) return fail("token too long");
    const auto first = token.find('.');
    if (first == std::string_view::npos) return fail("not a JWT");
    const auto second = token.find('.', first + 1);
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos)
        return fail("not a JWT");
    const auto header = Crypto::Base64UrlDecode(token.substr(0, first));
    // The length leaves out both dots: in "abc.defg.hi" they stand at 3 and 8, so 8 - 3 - 1 = 4
    // characters, "defg", are taken.
    const auto payload = Crypto::Base64UrlDecode(token.substr(first + 1, second - first - 1));
    const auto signature = Crypto::Base64UrlDecode(token.substr(second + 1));
    if (!header || !payload || !signature) return fail("bad base64 in the token");
    auto h = JsonLimits::Parse(*header);
    auto p = JsonLimits::Parse(*payload);
    if (!h || !h->is_object() || !p || !p->is_object()) return fail("bad JSON in the token");
    return Parts{std::move(*h), std::move(*p), std::string(token.substr(0, second)), *signature};
}

// A missing field and one that is not a string both read as empty, so callers must treat empty as
// absent.
std::string Text(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A fraction is dropped, 1700.9 giving 1700. Nullopt means missing or not a number, which refuses
// a token for "exp" but is tolerated for "iat".
std::optional<std::int64_t> Seconds(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return std::nullopt;
    if (it->is_number_float()) return static_cast<std::int64_t>(it->get<double>());
    return it->get<std::int64_t>();
}

// "aud" may be one string or an array, where one accepted entry is enough. Entries that are not
// strings never match, and an empty `accepted` list refuses every token.
bool AudienceMatches(const Json& payload, const std::vector<std::string>& accepted) {
    auto it = payload.find("aud");
    if (it == payload.end()) return false;
    const auto ok = [&](const Json& a) {
        if (!a.is_string()) return false;
        for (const auto& want : accepted) {
            if (a.get<std::string>() == want) return true;
        }
        return false;
    };
    if (it->is_array()) {
        for (const auto& a : *it) {
            if (ok(a)) return true;
        }
        return false;
    }
    return ok(*it);
}

}  // namespace

Clock SystemClock() {
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
}

TokenService::TokenService(TokenSettings settings, Clock clock)
    : settings_(std::move(settings)), clock_(std::move(clock)) {
    for (const auto& provider : settings_.providers) {
        Issuer issuer{provider, {}};
        for (const auto& [kid, pem] : provider.keysPem) {
            if (auto key = Crypto::ReadPublicKeyPem(pem)) {
                issuer.keys.emplace(kid, std::move(key));
            } else {
                // Only this key is dropped; the issuer stays, and a token naming the dropped key
                // id later fails as "unknown signing key".
                Log::Error("Provider key " + kid + " of " + provider.issuer + " is not a PEM public key; ignored");
            }
        }
        issuers_.push_back(std::move(issuer));
    }
}

std::string TokenService::IssueIdToken(const std::string& uid, const std::string& provider) const {
    // With the clock at 1700000000123 ms, "iat" is 1700000000 and, for a lifetime of 3600 s, "exp"
    // is 1700003600.
    const std::int64_t now = clock_() / 1000;
    Json header = {{"alg", "HS256"}, {"typ", "JWT"}};
    Json payload = {{"iss", settings_.issuer},
                    {"aud", settings_.audience},
                    {"sub", uid},
                    {"provider", provider},
                    {"iat", now},
                    {"exp", now + settings_.idTokenSeconds}};
    const std::string input =
        Crypto::Base64UrlEncode(json::Dump(header)) + "." + Crypto::Base64UrlEncode(json::Dump(payload));
    return input + "." + Crypto::Base64UrlEncode(Crypto::HmacSha256(settings_.secret, input));
}

std::string TokenService::SuccessorRefreshToken(std::string_view token) const {
    // The prefix holds a colon, which an id token's signing input cannot contain, so the two uses
    // of one secret never sign the same text. A changed secret changes every successor.
    return Crypto::Base64UrlEncode(Crypto::HmacSha256(settings_.secret, "refresh-successor:" + std::string(token)));
}

std::optional<IdClaims> TokenService::VerifyIdToken(std::string_view token, std::string* why) const {
    const auto fail = [&](const char* reason) -> std::optional<IdClaims> {
        if (why) *why = reason;
        return std::nullopt;
    };
    auto parts = SplitJwt(token, why);
    if (!parts) return std::nullopt;
    if (Text(parts->header, "alg") != "HS256") return fail("token algorithm not accepted");
    // Anyone can compute an HMAC under an empty key, so without a secret no token is accepted.
    if (settings_.secret.empty()) return fail("no signing secret");
    const std::string expected = Crypto::HmacSha256(settings_.secret, parts->signingInput);
    if (!Crypto::ConstantTimeEquals(expected, parts->signature)) return fail("bad token signature");
    const Json& p = parts->payload;
    if (Text(p, "iss") != settings_.issuer) return fail("wrong token issuer");
    if (!AudienceMatches(p, {settings_.audience})) return fail("wrong token audience");
    const auto exp = Seconds(p, "exp");
    // No leeway here, since the same server sets and checks the time: a token with "exp" 1000 is
    // refused from 1000000 ms on.
    if (!exp || *exp * 1000 <= clock_()) return fail("token expired");
    IdClaims claims{Text(p, "sub"), Text(p, "provider"), *exp};
    if (claims.uid.empty()) return fail("token without subject");
    return claims;
}

std::optional<ProviderIdentity> TokenService::VerifyProviderToken(std::string_view token, std::string* why,
                                                                  std::string_view rawNonce) const {
    const auto fail = [&](const char* reason) -> std::optional<ProviderIdentity> {
        if (why) *why = reason;
        return std::nullopt;
    };
    auto parts = SplitJwt(token, why);
    if (!parts) return std::nullopt;
    if (Text(parts->header, "alg") != "RS256") return fail("token algorithm not accepted");
    const std::string iss = Text(parts->payload, "iss");
    const Issuer* issuer = nullptr;
    for (const auto& candidate : issuers_) {
        // There is no early exit, so if two configured issuers share a name the later one is used.
        if (!iss.empty() && candidate.config.issuer == iss) issuer = &candidate;
    }
    if (!issuer) return fail("issuer not accepted");
    const std::string kid = Text(parts->header, "kid");
    Crypto::PublicKey key;
    if (auto it = issuer->keys.find(kid); it != issuer->keys.end()) {
        // A key id must match exactly. Only a token without one may fall back to the issuer's key,
        // and only when a single readable key is held, so that the choice is never ambiguous.
        key = it->second;
    } else if (kid.empty() && issuer->keys.size() == 1) {
        key = issuer->keys.begin()->second;
    }
    if (!key) return fail("unknown signing key");
    if (!Crypto::VerifyRs256(key, parts->signingInput, parts->signature)) return fail("bad token signature");
    const Json& p = parts->payload;
    if (!AudienceMatches(p, issuer->config.audiences)) return fail("wrong token audience");
    const std::int64_t now = clock_() / 1000;
    const auto exp = Seconds(p, "exp");
    // With a leeway of 60 s, "exp" 1000 is accepted up to 1059 and refused at 1060; "iat" 1100 is
    // accepted from 1040 on.
    if (!exp || *exp + settings_.leewaySeconds <= now) return fail("token expired");
    if (const auto iat = Seconds(p, "iat"); iat && *iat - settings_.leewaySeconds > now)
        return fail("token issued in the future");
    const std::string sub = Text(p, "sub");
    if (sub.empty()) return fail("token without subject");
    const std::string nonce = Text(p, "nonce");
    // Either side having a nonce makes it mandatory for both: a caller that passes one also
    // refuses tokens lacking the claim. The check is skipped only when both are empty.
    if (!nonce.empty() || !rawNonce.empty()) {
        if (nonce.empty()) return fail("token without nonce");
        if (rawNonce.empty() || !Crypto::ConstantTimeEquals(Crypto::Sha256Hex(rawNonce), nonce))
            return fail("nonce does not match");
    }
    return ProviderIdentity{iss, issuer->config.provider.empty() ? iss : issuer->config.provider, sub};
}

// The header is signed as given, so it must itself name "RS256", and a matching "kid" where
// several keys are held, for VerifyProviderToken to accept the result.
std::string TokenService::SignRs256Jwt(const std::string& headerJson, const std::string& payloadJson,
                                       const std::string& privateKeyPem) {
    const std::string input = Crypto::Base64UrlEncode(headerJson) + "." + Crypto::Base64UrlEncode(payloadJson);
    return input + "." + Crypto::Base64UrlEncode(Crypto::SignRs256(privateKeyPem, input));
}

}  // namespace quillmere::server
