/*
 * Checks that a token secret is created on the first load from an empty folder, readable by its
 * owner alone, and that a later load returns the same value. The steps share one randomly named
 * folder and depend on their order.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/Files.h"
#include "server/Crypto.h"
#include "server/TokenSecret.h"

namespace quillmere::server {
namespace {

TEST(TokenSecretTest, MadeOnceOwnerOnlyAndReadBack) {
    const auto dir = std::filesystem::temp_directory_path() / ("quillmere-secret-" + Crypto::RandomToken(9));
    std::filesystem::create_directories(dir);
    std::string error;
    const auto first = TokenSecret::Load(std::nullopt, dir, &error);
    ASSERT_TRUE(first) << error;
    EXPECT_GE(first->size(), TokenSecret::MIN_BYTES);
    const auto path = dir / TokenSecret::FILE_NAME;
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(TokenSecret::Load(std::nullopt, dir, &error), first);

    // The file stays open to others from here on, so the setting accepted below cannot depend on
    // the file being usable.
    chmod(path.c_str(), 0644);
    EXPECT_FALSE(TokenSecret::Load(std::nullopt, dir, &error));
    EXPECT_NE(error.find("chmod 600"), std::string::npos) << error;
    // A setting wins over the file, and must be long enough.
    EXPECT_EQ(TokenSecret::Load(std::string(40, 'k'), dir, &error), std::string(40, 'k'));
    EXPECT_FALSE(TokenSecret::Load(std::string("short"), dir, &error));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quillmere::server
