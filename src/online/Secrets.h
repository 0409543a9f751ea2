#pragma once

#include <cstddef>
#include <string>

namespace quillmere {

// The few cryptographic pieces of the clients (OpenSSL): random bytes for
// PKCE, nonces and batch ids, SHA-256, and their text forms.
class Secrets final {
public:
    // `count` bytes from the system's random source; empty if it failed.
    static std::string RandomBytes(std::size_t count);
    static std::string Sha256(const std::string& bytes);
    // base64url without padding, as PKCE and JWTs write bytes.
    static std::string Base64Url(const std::string& bytes);
    static std::string Hex(const std::string& bytes);
};

}  // namespace quillmere
