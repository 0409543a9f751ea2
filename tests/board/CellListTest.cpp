#include "board/CellList.h"

#include <gtest/gtest.h>

#include <numeric>

namespace quillmere {
namespace {

// Lists short enough to stay inside and long enough to move to the heap must
// keep their cells through copies, moves and growth alike.
TEST(CellListTest, KeepsItsCellsInsideAndOnTheHeap) {
    for (const int length : {0, 1, 10, 11, 40}) {
        std::vector<int> cells(static_cast<std::size_t>(length));
        std::iota(cells.begin(), cells.end(), 100);
        CellList grown;
        for (const int c : cells) grown.push_back(c);
        EXPECT_EQ(grown, cells) << length;

        CellList copy(grown);
        CellList assigned;
        assigned = grown;
        CellList moved(std::move(copy));
        EXPECT_EQ(moved, cells);
        EXPECT_EQ(assigned, cells);
        EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from list is empty and usable
        copy.push_back(7);
        EXPECT_EQ(copy, std::vector<int>{7});

        CellList target{1, 2, 3};
        target = std::move(moved);
        EXPECT_EQ(target, cells);
        EXPECT_EQ(target.ToVector(), cells);
    }
}

}  // namespace
}  // namespace quillmere
