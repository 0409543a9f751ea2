/*
 * Plays the provider's and the browser's parts of an authorization code sign-in inside the test
 * process. The browser class requests the authorization address and follows its redirect to the
 * listener that waits for the code. The issuer keeps what it was asked under that code, and the
 * later token request must match it to get a signed token. Request handlers run on the HTTP
 * server's threads, so the open grants and the refusal count share one mutex. The server under
 * test needs the provider entry, which holds the port and public key made in the constructor.
 */
#pragma once

// A small OpenID Connect issuer on loopback for the sign-in tests: discovery,
// an authorization endpoint that answers at once with a code (the player
// said yes), and a token endpoint that gives an RS256 id token only for the
// PKCE verifier of that code.
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <map>
#include <mutex>

#include "online/Secrets.h"
#include "platform/core/Json.h"

namespace quillmere::online::test {

class TestIssuer final {
public:
    static constexpr const char* CLIENT_ID = "quillmere-desktop-test";
    std::string subject = "player-1";  // the account the next sign-in is for

    TestIssuer() {
        EVP_PKEY* key = EVP_RSA_gen(2048);
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key);
        char* data = nullptr;
        // The pointer set here is into the BIO's own memory, so the text is copied out before
        // BIO_free.
        const long size = BIO_get_mem_data(bio, &data);
        publicPem_.assign(data, static_cast<std::size_t>(size));
        BIO_free(bio);
        key_ = key;
        // Routes go in before the port is known; that works because the handlers call issuer() per
        // request, not at registration.
        Routes();
        // Binding happens here, not on the thread, so port_ is set before the thread starts and
        // listen_after_bind blocks it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestIssuer() {
        // Stopping makes the listening call return so the join can end; the key goes last because
        // a running token handler may still sign with it.
        server_.stop();
        thread_.join();
        EVP_PKEY_free(key_);
    }

    std::string issuer() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The server's --providers entry for this issuer, as Google's.
    Json ProviderEntry() const {
        // The key name "k1" must equal the "kid" that Sign writes, and the issuer text must equal
        // the "iss" claim.
        return Json{{"issuer", issuer()},
                    {"provider", "google.com"},
                    {"audiences", {CLIENT_ID}},
                    {"keys", {{"k1", publicPem_}}}};
    }
    int refusedExchanges() const {
        std::lock_guard lock(mutex_);
        return refused_;
    }

private:
    struct Grant {
        std::string challenge;
        std::string nonce;
        std::string redirect;
        std::string subject;
    };

    void Routes() {
        server_.Get("/.well-known/openid-configuration", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(json::Dump(Json{{"issuer", issuer()},
                                            {"authorization_endpoint", issuer() + "/authorize"},
                                            {"token_endpoint", issuer() + "/token"}}),
                            "application/json");
        });
        server_.Get("/authorize", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string redirect = req.get_param_value("redirect_uri");
            if (req.get_param_value("client_id") != CLIENT_ID || req.get_param_value("response_type") != "code" ||
                req.get_param_value("code_challenge_method") != "S256" ||
                req.get_param_value("code_challenge").empty() || !redirect.starts_with("http://127.0.0.1:")) {
                res.status = 400;
                return;
            }
            const std::string code = Secrets::Base64Url(Secrets::RandomBytes(16));
            {
                // The subject is copied into the grant, so changing it afterwards affects later
                // sign-ins but not a code already given out.
                std::lock_guard lock(mutex_);
                grants_[code] = {req.get_param_value("code_challenge"), req.get_param_value("nonce"), redirect,
                                 subject};
            }
            res.status = 302;
            res.set_header("Location", redirect + "?code=" + code + "&state=" + req.get_param_value("state"));
        });
        server_.Post("/token", [this](const httplib::Request& req, httplib::Response& res) {
            // Held for the whole exchange, so finding, checking and erasing a grant are one step
            // and two requests cannot both redeem a code.
            std::lock_guard lock(mutex_);
            const auto grant = grants_.find(req.get_param_value("code"));
            // The end() test comes first because the later conditions read through the iterator.
            const bool ok =
                grant != grants_.end() && req.get_param_value("grant_type") == "authorization_code" &&
                req.get_param_value("client_id") == CLIENT_ID &&
                req.get_param_value("redirect_uri") == grant->second.redirect &&
                Secrets::Base64Url(Secrets::Sha256(req.get_param_value("code_verifier"))) == grant->second.challenge;
            if (!ok) {
                ++refused_;
                res.status = 400;
                res.set_content(R"({"error":"invalid_grant"})", "application/json");
                return;
            }
            const auto now =
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                    .count();
            Json claims{{"iss", issuer()},
                        {"aud", CLIENT_ID},
                        {"sub", grant->second.subject},
                        {"iat", now},
                        {"exp", now + 600}};
            if (!grant->second.nonce.empty()) claims["nonce"] = grant->second.nonce;
            // A code works once: a second exchange finds no grant and counts as refused. The erase
            // follows the last use of the iterator.
            grants_.erase(grant);
            res.set_content(json::Dump(Json{{"id_token", Sign(claims)}, {"token_type", "Bearer"}}), "application/json");
        });
    }

    // Builds header.payload.signature, where the signature covers the encoded first two parts
    // joined by the dot, exactly as sent.
    std::string Sign(const Json& claims) const {
        const std::string input =
            Secrets::Base64Url(json::Dump(Json{{"alg", "RS256"}, {"kid", "k1"}, {"typ", "JWT"}})) + "." +
            Secrets::Base64Url(json::Dump(claims));
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        std::size_t length = 0;
        EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key_);
        // With no buffer this call only reports the size needed, 256 bytes for the 2048-bit key;
        // the next call signs.
        EVP_DigestSign(context, nullptr, &length, reinterpret_cast<const unsigned char*>(input.data()), input.size());
        std::string signature(length, '\0');
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(input.data()), input.size());
        EVP_MD_CTX_free(context);
        signature.resize(length);
        return input + "." + Secrets::Base64Url(signature);
    }

    EVP_PKEY* key_ = nullptr;
    std::string publicPem_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Grant> grants_;
    int refused_ = 0;
};

// The player's browser: follows the authorization address to the game's
// loopback listener, on a thread of its own as a browser would.
class TestBrowser final {
public:
    // Waits for every visit, since destroying a thread that is still joinable ends the program.
    ~TestBrowser() {
        for (auto& visit : visits_) visit.join();
    }
    bool Open(const std::string& url) {
        visits_.emplace_back([url] {
            std::string next = url;
            // A sign-in takes two hops: /authorize answers 302, then the listener's address is
            // fetched. Any other status or a failed request empties next and ends the loop.
            for (int hop = 0; hop < 3 && !next.empty(); ++hop) {
                const auto path = next.find('/', next.find("://") + 3);
                httplib::Client client(next.substr(0, path));
                client.set_connection_timeout(2, 0);
                client.set_read_timeout(2, 0);
                const auto res = client.Get(next.substr(path));
                next = res && res->status == 302 ? res->get_header_value("Location") : std::string();
            }
        });
        return true;
    }

private:
    std::vector<std::thread> visits_;
};

}  // namespace quillmere::online::test
