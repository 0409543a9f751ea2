#pragma once

// Shared helpers of the back-end tests: a fresh database of each kind, a
// test issuer's key pair, a small tournament board and real attempts on it.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardFixtures.h"
#include "board/Direction.h"
#include "board/Playback.h"
#include "server/Crypto.h"
#include "server/Migrations.h"
#include "server/PlayedAttempt.h"
#include "server/ReplayJudge.h"
#include "server/SqlDatabase.h"
#include "server/TokenService.h"

namespace quillmere::server::test {

// The campaign the stores of these tests measure stored levels against (the
// shipped catalogue's size; the server itself reads it at start-up).
constexpr int CAMPAIGN_LEVELS = 2050;

// Every storage test runs on SQLite and on PostgreSQL; the PostgreSQL runs
// are skipped, visibly, unless QUILLMERE_TEST_POSTGRES_URL names a server.
inline std::vector<std::string> Backends() { return {"sqlite", "postgres"}; }

inline const char* PostgresUrl() {
    const char* url = std::getenv("QUILLMERE_TEST_POSTGRES_URL");
    return url && *url ? url : nullptr;
}

inline std::string BackendName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

// A database of its own for one test: a new SQLite file, or a new schema in
// the PostgreSQL test database (tests run in parallel), migrated.
// Fixtures call SKIP_WITHOUT_DATABASE(database) first in SetUp.
class TestDatabase {
public:
    explicit TestDatabase(const std::string& kind) {
        std::string error;
        // Without a PostgreSQL server the test still gets a database (SQLite)
        // so that its fixture can be built; its SetUp then skips.
        available = kind != "postgres" || PostgresUrl() != nullptr;
        if (kind == "postgres" && available) {
            const std::string base = PostgresUrl();
            schema_ = "t_" + Crypto::Sha256Hex(Crypto::RandomBytes(16)).substr(0, 16);
            admin_ = SqlDatabase::Open(base, 1, &error);
            if (!admin_) ADD_FAILURE() << error;
            admin_->Use([&](SqlConnection& c) { EXPECT_TRUE(c.Exec("CREATE SCHEMA " + schema_).ok); });
            location_ = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema_;
        } else {
            dir_ = std::filesystem::temp_directory_path() / ("quillmere-test-" + Crypto::RandomToken(9));
            std::filesystem::create_directories(dir_);
            location_ = (dir_ / "server.db").string();
        }
        db = SqlDatabase::Open(location_, 8, &error);
        if (!db) {
            ADD_FAILURE() << error;
            return;
        }
        EXPECT_TRUE(Migrations::Migrate(*db, &error)) << error;
    }
    ~TestDatabase() {
        db.reset();
        if (admin_) admin_->Use([&](SqlConnection& c) { c.Exec("DROP SCHEMA " + schema_ + " CASCADE"); });
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& location() const { return location_; }
    bool available = true;
    const std::filesystem::path& dir() const { return dir_; }

    std::unique_ptr<SqlDatabase> db;

private:
    std::unique_ptr<SqlDatabase> admin_;
    std::string schema_;
    std::string location_;
    std::filesystem::path dir_;
};

#define SKIP_WITHOUT_DATABASE(database) \
    if (!(database).available) GTEST_SKIP() << "QUILLMERE_TEST_POSTGRES_URL is not set"

// A clock the test moves by hand.
struct TestClock {
    std::shared_ptr<std::atomic<std::int64_t>> ms = std::make_shared<std::atomic<std::int64_t>>(1'790'000'000'000);
    Clock clock() const {
        auto p = ms;
        return [p] { return p->load(); };
    }
    void Advance(std::int64_t delta) { *ms += delta; }
};

struct KeyPair {
    std::string privatePem;
    std::string publicPem;
};

inline KeyPair MakeRsaKeyPair() {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(2048));
    KeyPair pair;
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    long length = BIO_get_mem_data(bio, &data);
    pair.privatePem.assign(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, key);
    length = BIO_get_mem_data(bio, &data);
    pair.publicPem.assign(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    EVP_PKEY_free(key);
    return pair;
}

// A throwaway certificate for 127.0.0.1 and its key, as PEM files in a
// folder of their own.
struct SelfSignedCertificate {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quillmere-tls-" + Crypto::RandomToken(9));
    std::string certificateFile = (dir / "cert.pem").string();
    std::string keyFile = (dir / "key.pem").string();

    SelfSignedCertificate() {
        std::filesystem::create_directories(dir);
        EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(2048));
        X509* cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
        X509_add_ext(cert, san, -1);
        X509_EXTENSION_free(san);
        X509_sign(cert, key, EVP_sha256());
        FILE* out = std::fopen(certificateFile.c_str(), "w");
        PEM_write_X509(out, cert);
        std::fclose(out);
        out = std::fopen(keyFile.c_str(), "w");
        PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(out);
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    ~SelfSignedCertificate() { std::filesystem::remove_all(dir); }
    SelfSignedCertificate(const SelfSignedCertificate&) = delete;
    SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;
};

// A 5 x 5 board with a few gems and star limits, as a tournament stores it.
inline std::string TestBoard(int variant = 0) {
    Level level =
        quillmere::test::Board(variant == 0 ? std::vector<std::string>{"1....", ".2...", "..s..", "...1.", "....2"}
                                            : std::vector<std::string>{"12...", ".....", "X....", ".....", "...31"});
    level.oneStarLimit = 20;
    level.twoStarLimit = 60;
    level.threeStarLimit = 120;
    return level.ToString();
}

// Plays the board as the game does, cycling through the directions until the
// board fails or `moves` swipes have been tried.
inline Attempt PlayAttempt(const std::string& board, const std::string& tournamentId, const std::string& title,
                           int seed, int moves) {
    const auto attempt = PlayCycling(board, tournamentId, title, seed, moves);
    EXPECT_TRUE(attempt.has_value());
    return attempt.value_or(Attempt{});
}

}  // namespace quillmere::server::test
