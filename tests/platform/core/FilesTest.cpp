#include "platform/core/Files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace quillmere {
namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("quillmere-files-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(FilesTest, ReplacesAFileWhole) {
    const auto path = dir_ / "a.json";
    ASSERT_TRUE(WriteTextFileAtomically(path, "old"));
    ASSERT_TRUE(WriteTextFileAtomically(path, "new"));
    EXPECT_EQ(ReadTextFile(path), "new");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "a.json.tmp"));
    std::string why;
    EXPECT_FALSE(WriteTextFileAtomically(dir_ / "missing" / "b.json", "x", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(ReadTextFile(dir_ / "missing.json", &why));
    EXPECT_NE(why.find("missing.json"), std::string::npos);
}

// Renaming over a special file would replace it: a pipe (as /dev/null or a
// terminal would be) is written in place and stays a pipe.
TEST_F(FilesTest, WritesIntoAPipeWithoutReplacingIt) {
    const auto fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Held open for reading (and writing, so that opening it never waits);
    // non-blocking, so a pipe that got nothing reads empty instead of hanging.
    const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(WriteTextFileAtomically(fifo, "through the pipe"));
    char buffer[64] = {};
    const auto n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "through the pipe");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(FilesTest, ThroughALinkTheNamedFileIsReplaced) {
    const auto real = dir_ / "real.json";
    const auto link = dir_ / "link.json";
    ASSERT_TRUE(WriteTextFileAtomically(real, "old"));
    std::filesystem::create_symlink(real, link);
    ASSERT_TRUE(WriteTextFileAtomically(link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadTextFile(real), "new");
}

}  // namespace
}  // namespace quillmere
