#include <gtest/gtest.h>

#include <cctype>

#include "platform/core/Json.h"
#include "server/TokenService.h"
#include "ServerFixtures.h"

namespace quillmere::server {
namespace {

const std::string SECRET = "0123456789abcdef0123456789abcdef-test-only";

std::string B64(const std::string& s) { return Crypto::Base64UrlEncode(s); }

class TokenServiceTest : public ::testing::Test {
protected:
    // RSA key generation is slow, so both pairs are made once and shared by the tests of the
    // suite. They are owned through plain static pointers and must be deleted in
    // TearDownTestSuite.
    static void SetUpTestSuite() {
        issuerKey = new test::KeyPair(test::MakeRsaKeyPair());
        otherKey = new test::KeyPair(test::MakeRsaKeyPair());
    }
    static void TearDownTestSuite() {
        delete issuerKey;
        delete otherKey;
    }

    // The service gets the fixture's clock, so advancing that clock later also ages the tokens of
    // a service already made. It knows one provider, one audience and one key, k1.
    TokenService Make() {
        TokenSettings s;
        s.secret = SECRET;
        s.providers.push_back({"https://issuer.test", "test.com", {"client-1"}, {{"k1", issuerKey->publicPem}}});
        return TokenService(s, clock.clock());
    }

    std::string ProviderToken(Json payload, Json header = Json{{"alg", "RS256"}, {"kid", "k1"}},
                              const test::KeyPair* key = nullptr) {
        return TokenService::SignRs256Jwt(json::Dump(header), json::Dump(payload), (key ? key : issuerKey)->privatePem);
    }
    Json GoodClaims() const {
        const auto now = clock.ms->load() / 1000;
        return Json{{"iss", "https://issuer.test"},
                    {"aud", "client-1"},
                    {"sub", "person-42"},
                    {"iat", now},
                    {"exp", now + 600}};
    }

    static test::KeyPair* issuerKey;
    static test::KeyPair* otherKey;
    test::TestClock clock;
};
test::KeyPair* TokenServiceTest::issuerKey = nullptr;
test::KeyPair* TokenServiceTest::otherKey = nullptr;

TEST_F(TokenServiceTest, OwnTokensRoundTripUntilTheyExpire) {
    TokenService tokens = Make();
    const std::string token = tokens.IssueIdToken("uid-1", "anonymous");
    auto claims = tokens.VerifyIdToken(token);
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->uid, "uid-1");
    EXPECT_EQ(claims->provider, "anonymous");
    // One hour in milliseconds: the token just accepted must be refused once it is 3600 seconds
    // old.
    clock.Advance(3600 * 1000);
    std::string why;
    EXPECT_FALSE(tokens.VerifyIdToken(token, &why));
    EXPECT_EQ(why, "token expired");
}

TEST_F(TokenServiceTest, ForgedOwnTokensAreRefused) {
    TokenService tokens = Make();
    const std::string good = tokens.IssueIdToken("uid-1", "anonymous");
    const auto dot1 = good.find('.');
    const auto dot2 = good.rfind('.');
    const std::string header = good.substr(0, dot1);
    const std::string signature = good.substr(dot2 + 1);
    const auto now = clock.ms->load() / 1000;
    const Json victim = {{"iss", "quillmere-server"}, {"aud", "quillmere"}, {"sub", "uid-2"}, {"exp", now + 100}};
    const auto hs256 = [&](const Json& h, const Json& p, const std::string& key) {
        const std::string input = B64(json::Dump(h)) + "." + B64(json::Dump(p));
        return input + "." + B64(Crypto::HmacSha256(key, input));
    };
    const Json hs = {{"alg", "HS256"}, {"typ", "JWT"}};
    // The signature's last character also carries two unused bits: flipped,
    // a lenient decoder reads the same signature.
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string twin = good;
    twin.back() = alphabet[alphabet.find(good.back()) ^ 1];
    const struct {
        const char* what;
        std::string token;
        const char* why;
    } cases[] = {
        {"empty", "", "not a JWT"},
        {"garbage", "a.b", "not a JWT"},
        {"alg none", B64(R"({"alg":"none"})") + "." + B64(json::Dump(victim)) + ".", "token algorithm not accepted"},
        {"alg RS256", B64(R"({"alg":"RS256"})") + "." + B64(json::Dump(victim)) + "." + signature,
         "token algorithm not accepted"},
        {"tampered payload", header + "." + B64(json::Dump(victim)) + "." + signature, "bad token signature"},
        {"padded signature", good + "=", "bad base64 in the token"},
        {"signature with other unused bits", twin, "bad base64 in the token"},
        {"other secret", hs256(hs, victim, "another-secret-of-enough-length-000"), "bad token signature"},
        {"wrong issuer", hs256(hs, Json{{"iss", "x"}, {"aud", "quillmere"}, {"sub", "u"}, {"exp", now + 100}}, SECRET),
         "wrong token issuer"},
        {"wrong audience",
         hs256(hs, Json{{"iss", "quillmere-server"}, {"aud", "other"}, {"sub", "u"}, {"exp", now + 100}}, SECRET),
         "wrong token audience"},
        {"expired",
         hs256(hs, Json{{"iss", "quillmere-server"}, {"aud", "quillmere"}, {"sub", "u"}, {"exp", now - 1}}, SECRET),
         "token expired"},
        {"no expiry", hs256(hs, Json{{"iss", "quillmere-server"}, {"aud", "quillmere"}, {"sub", "u"}}, SECRET),
         "token expired"},
        {"no subject", hs256(hs, Json{{"iss", "quillmere-server"}, {"aud", "quillmere"}, {"exp", now + 100}}, SECRET),
         "token without subject"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(tokens.VerifyIdToken(c.token, &why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
    }
    // The same construction with the real secret passes, so the cases above
    // fail for the reason they name.
    EXPECT_TRUE(tokens.VerifyIdToken(hs256(hs, victim, SECRET)));
}

TEST_F(TokenServiceTest, ProviderTokensFromTheConfiguredIssuerOnly) {
    TokenService tokens = Make();
    auto identity = tokens.VerifyProviderToken(ProviderToken(GoodClaims()));
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->subject, "person-42");
    EXPECT_EQ(identity->provider, "test.com");

    // Works on a new copy of the good claims, so each case differs from an accepted token in one
    // claim only.
    const auto with = [&](const char* key, Json value) {
        Json c = GoodClaims();
        c[key] = std::move(value);
        return c;
    };
    const auto now = clock.ms->load() / 1000;
    // Gives the tampered case its header and signature. The substring from the last dot keeps that
    // dot, so none is added after the changed payload.
    const std::string good = ProviderToken(GoodClaims());
    // An empty subject is treated like a missing one. The token signed by the other pair names the
    // known key k1, so the key lookup succeeds and the signature check has to catch it.
    const struct {
        const char* what;
        std::string token;
        const char* why;
    } cases[] = {
        {"other issuer", ProviderToken(with("iss", "https://evil.test")), "issuer not accepted"},
        {"other audience", ProviderToken(with("aud", "client-2")), "wrong token audience"},
        {"expired", ProviderToken(with("exp", now - 120)), "token expired"},
        {"issued in the future", ProviderToken(with("iat", now + 3600)), "token issued in the future"},
        {"no subject", ProviderToken(with("sub", "")), "token without subject"},
        {"unknown key id", ProviderToken(GoodClaims(), Json{{"alg", "RS256"}, {"kid", "k9"}}), "unknown signing key"},
        {"signed by another key", ProviderToken(GoodClaims(), Json{{"alg", "RS256"}, {"kid", "k1"}}, otherKey),
         "bad token signature"},
        {"alg none", B64(R"({"alg":"none","kid":"k1"})") + "." + B64(json::Dump(GoodClaims())) + ".",
         "token algorithm not accepted"},
        // HS256 keyed with the issuer's public key: the classic algorithm swap.
        {"alg HS256 with the public key",
         [&] {
             const std::string input = B64(R"({"alg":"HS256","kid":"k1"})") + "." + B64(json::Dump(GoodClaims()));
             return input + "." + B64(Crypto::HmacSha256(issuerKey->publicPem, input));
         }(),
         "token algorithm not accepted"},
        {"tampered payload",
         good.substr(0, good.find('.')) + "." + B64(json::Dump(with("sub", "someone-else"))) +
             good.substr(good.rfind('.')),
         "bad token signature"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(tokens.VerifyProviderToken(c.token, &why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
    }
}

TEST_F(TokenServiceTest, ANonceClaimNeedsItsRawNonce) {
    TokenService tokens = Make();
    Json claims = GoodClaims();
    // The token carries the SHA-256 of the nonce in hex, while the caller hands over the raw
    // value. Verification has to hash that value before comparing.
    claims["nonce"] = Crypto::Sha256Hex("raw-nonce-1");
    const std::string withNonce = ProviderToken(claims);
    EXPECT_TRUE(tokens.VerifyProviderToken(withNonce, nullptr, "raw-nonce-1"));
    // The check works both ways: a token with a nonce is refused when the caller has none, and a
    // caller's nonce is refused when the token has none.
    const struct {
        std::string token;
        const char* rawNonce;
        const char* why;
    } cases[] = {
        {withNonce, "", "nonce does not match"},
        {withNonce, "raw-nonce-2", "nonce does not match"},
        {ProviderToken(GoodClaims()), "raw-nonce-1", "token without nonce"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(tokens.VerifyProviderToken(c.token, &why, c.rawNonce)) << c.rawNonce;
        EXPECT_EQ(why, c.why) << c.rawNonce;
    }
}

TEST(CryptoTest, RandomIdsAreLettersAndDigits) {
    for (int i = 0; i < 200; ++i) {
        const std::string id = Crypto::RandomId(20);
        ASSERT_EQ(id.size(), 20u);
        // The cast matters because isalnum is undefined for negative char values.
        for (char c : id) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << id;
    }
    EXPECT_NE(Crypto::RandomId(20), Crypto::RandomId(20));
}

TEST(CryptoTest, Base64UrlRoundTripsEveryLength) {
    std::string data;
    // The byte is added after the check, so lengths 0 to 39 are tested, with every remainder of
    // the three-byte groups. The values wrap past 255: 200, 237, then 274 as 18, which mixes bytes
    // above and below 128.
    for (int n = 0; n < 40; ++n) {
        EXPECT_EQ(Crypto::Base64UrlDecode(Crypto::Base64UrlEncode(data)), data);
        data += static_cast<char>(n * 37 + 200);
    }
    // The plus sign belongs to standard base64, not to the URL alphabet.
    EXPECT_FALSE(Crypto::Base64UrlDecode("ab+c"));
    // Five characters leave one over after a group of four, and its six bits cannot make a byte.
    EXPECT_FALSE(Crypto::Base64UrlDecode("abcde"));
    // One text per byte string: no padding, unused bits zero.
    EXPECT_EQ(Crypto::Base64UrlDecode("QQ"), "A");
    EXPECT_FALSE(Crypto::Base64UrlDecode("QQ=="));
    // Q and R are 010000 and 010001: the first eight bits still spell A, but the four left over
    // are 0001 instead of zero.
    EXPECT_FALSE(Crypto::Base64UrlDecode("QR"));
    EXPECT_FALSE(Crypto::Base64UrlDecode("QUE="));
}

}  // namespace
}  // namespace quillmere::server
