#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// OpenSSL's key type, kept out of this header's users.
struct evp_pkey_st;

namespace quillmere::server {

// The few primitives the accounts need, over OpenSSL.
class Crypto final {
public:
    // `count` bytes from the OS-seeded generator; empty when it fails.
    static std::string RandomBytes(std::size_t count);
    // A random text of `bytes` bytes as URL-safe base64 (ids and tokens).
    static std::string RandomToken(std::size_t bytes);
    // `length` random letters and digits (about 5.95 bits each): ids that
    // are safe as command-line arguments and in paths.
    static std::string RandomId(std::size_t length);
    static std::string Sha256Hex(std::string_view data);
    static std::string HmacSha256(std::string_view key, std::string_view data);
    // Compares in time independent of where the texts differ.
    static bool ConstantTimeEquals(std::string_view a, std::string_view b);

    static std::string Base64UrlEncode(std::string_view data);
    // Unpadded URL-safe base64 in its one canonical form (unused bits zero),
    // as tokens carry it; nullopt for anything else, "=" padding included.
    static std::optional<std::string> Base64UrlDecode(std::string_view text);

    using PublicKey = std::shared_ptr<evp_pkey_st>;
    // A PEM public key ("BEGIN PUBLIC KEY"); null when it does not parse.
    static PublicKey ReadPublicKeyPem(std::string_view pem);
    static bool VerifyRs256(const PublicKey& key, std::string_view data, std::string_view signature);
    // For test issuers: signs with a PEM private key; empty on failure.
    static std::string SignRs256(std::string_view privateKeyPem, std::string_view data);
};

}  // namespace quillmere::server
