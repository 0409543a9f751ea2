#include <gtest/gtest.h>

#include "board/LevelCheck.h"
#include "board/LevelData.h"
#include "platform/core/Files.h"

namespace quillmere {
namespace {

TEST(Catalogue, ShippedLevelsLoadAndHaveNoProblems) {
    std::string why;
    const auto text = ReadTextFile(QUILLMERE_CATALOGUE, &why);
    ASSERT_TRUE(text) << why;
    const auto data = LevelData::Parse(*text, &why);
    ASSERT_TRUE(data) << why;
    EXPECT_GE(data->MaxLevel(), 30);
    for (int i = 0; i < data->MaxLevel(); ++i) {
        const Level& level = data->levels[static_cast<std::size_t>(i)];
        EXPECT_FALSE(level.goals.empty()) << "level " << i + 1;
        for (const auto& problem : LevelCheck::Problems(level)) ADD_FAILURE() << "level " << i + 1 << ": " << problem.text;
    }
}

}  // namespace
}  // namespace quillmere
