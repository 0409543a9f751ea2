/*
 * Wraps OpenSSL for random ids, digests, MACs and RSA signatures, and adds its own unpadded
 * URL-safe base64. The functions share no state, so the order of calls is free: random bytes feed
 * the tokens and ids, and a parsed public key is passed on to verification. OpenSSL objects live
 * for one call, except the public key, which its shared pointer frees. Failed randomness, parsing,
 * decoding or signing comes back as an empty, null or false result that callers must test.
 */
#include "server/Crypto.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <array>

namespace quillmere::server {
namespace {

// A character's position is its 6-bit value: encoding indexes this text and decoding searches it,
// so the order must not change.
constexpr std::string_view BASE64URL = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

std::string Crypto::RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    // RAND_bytes returns 1 only on success. A count of zero also gives an empty text, which
    // callers cannot tell from a failure.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) return {};
    return bytes;
}

std::string Crypto::RandomToken(std::size_t bytes) {
    const std::string raw = RandomBytes(bytes);
    // Three bytes become four characters, without padding: 32 bytes give 43 characters.
    return raw.empty() ? std::string() : Base64UrlEncode(raw);
}

std::string Crypto::RandomId(std::size_t length) {
    static constexpr std::string_view ALPHANUMERIC = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string id;
    id.reserve(length);
    while (id.size() < length) {
        // About 3% of the bytes are dropped below, so twice the length is nearly always enough in
        // one pass; the loop covers the rest.
        const std::string bytes = RandomBytes(length * 2);
        if (bytes.empty()) return {};
        for (char b : bytes) {
            // 248 = 4 * 62: bytes above it are dropped so that every character is equally likely.
            const auto v = static_cast<unsigned char>(b);
            // 247 is the last byte kept and gives 247 % 62 = 61, the character '9'. Keeping 248 to
            // 255 would favour the first eight characters.
            if (v < 248 && id.size() < length) id += ALPHANUMERIC[v % 62];
        }
    }
    return id;
}

std::string Crypto::Sha256Hex(std::string_view data) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half goes first, in lower case: 0x3C becomes "3c".
        out += HEX[digest[i] >> 4];
        out += HEX[digest[i] & 15];
    }
    return out;
}

std::string Crypto::HmacSha256(std::string_view key, std::string_view data) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
         data.size(), mac.data(), &length);
    // The result is the raw 32-byte MAC, not hex; it may hold zero bytes, so the length is passed
    // explicitly.
    return std::string(reinterpret_cast<const char*>(mac.data()), length);
}

bool Crypto::ConstantTimeEquals(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp takes a single length, so the sizes must agree first; only the contents are
    // compared in constant time.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Crypto::Base64UrlEncode(std::string_view data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Without the cast, a byte from 0x80 up could be sign-extended and overwrite its neighbours'
    // bits in `v`.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(data[k]); };
    // Written as an addition because `data.size() - 2` would wrap around for inputs shorter than
    // two bytes. "Man" becomes "TWFu" here.
    for (; i + 2 < data.size(); i += 3) {
        const unsigned v = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
        out += BASE64URL[(v >> 18) & 63];
        out += BASE64URL[(v >> 12) & 63];
        out += BASE64URL[(v >> 6) & 63];
        out += BASE64URL[v & 63];
    }
    // One byte left over gives two characters and two give three, with the unused low bits zero:
    // "M" becomes "TQ" and "Ma" becomes "TWE".
    if (i + 1 == data.size()) {
        const unsigned v = byte(i) << 16;
        out += BASE64URL[(v >> 18) & 63];
        out += BASE64URL[(v >> 12) & 63];
    } else if (i + 2 == data.size()) {
        const unsigned v = (byte(i) << 16) | (byte(i + 1) << 8);
        out += BASE64URL[(v >> 18) & 63];
        out += BASE64URL[(v >> 12) & 63];
        out += BASE64URL[(v >> 6) & 63];
    }
    return out;
}

std::optional<std::string> Crypto::Base64UrlDecode(std::string_view text) {
    // A lone last character carries six bits, too few for a byte, so no encoding has this length.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        const auto at = BASE64URL.find(c);
        if (at == std::string_view::npos) return std::nullopt;
        buffer = (buffer << 6) | static_cast<unsigned>(at);
        bits += 6;
        // For "TQ", 12 bits are in after the second character: the upper eight give 77, 'M', and
        // four zero bits remain. "TR" would leave 0001 and is refused below.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    // The bits left over must be zero: otherwise several texts decode to the
    // same bytes, and a signature could be changed without failing.
    if ((buffer & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

Crypto::PublicKey Crypto::ReadPublicKeyPem(std::string_view pem) {
    // The BIO reads the caller's memory in place, so `pem` has to stay valid only until the parse
    // below is done.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (!bio) return nullptr;
    EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!key) return nullptr;
    return PublicKey(key, EVP_PKEY_free);
}

bool Crypto::VerifyRs256(const PublicKey& key, std::string_view data, std::string_view signature) {
    // The digest calls below follow the key's own type, so another kind of key must be turned away
    // for this to mean RS256.
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (!ctx) return false;
    // Verification can also return a negative error code, so the results are compared with 1
    // rather than used as truth values.
    bool ok = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
              EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                               reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
    EVP_MD_CTX_free(ctx);
    return ok;
}

std::string Crypto::SignRs256(std::string_view privateKeyPem, std::string_view data) {
    BIO* bio = BIO_new_mem_buf(privateKeyPem.data(), static_cast<int>(privateKeyPem.size()));
    if (!bio) return {};
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!key) return {};
    std::string signature;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::size_t length = 0;
    if (ctx && EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key) == 1 &&
        EVP_DigestSign(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1) {
        // The first signing call had no output buffer and only reported the largest size; the
        // second writes the signature and its actual length.
        signature.resize(length);
        if (EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &length,
                           reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1) {
            signature.resize(length);
        } else {
            signature.clear();
        }
    }
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return signature;
}

}  // namespace quillmere::server
