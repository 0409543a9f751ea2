/*
 * Pins down the tables and small value types that the board is built on: the gem order, the sets
 * of tile kinds, the data a tile carries, the factories for steps, the directions and a few helper
 * functions. None of these tests needs a level. Many of the values are edge cases, such as an
 * index outside the gems, a counter at zero or a number that is no direction.
 */
#include <gtest/gtest.h>

#include "board/Direction.h"
#include "board/Functions.h"
#include "board/Step.h"
#include "board/Tile.h"
#include "board/TileData.h"

namespace quillmere {
namespace {

TEST(TilesTest, GemOrder) {
    // Fifteen gems take the indexes 0 to 14, so -1 and 15 lie just outside and give Empty instead
    // of a read past the table.
    EXPECT_EQ(Tiles::Gem(-1), Tile::Empty);
    EXPECT_EQ(Tiles::Gem(15), Tile::Empty);
    EXPECT_EQ(Tiles::Gem(0), Tile::Crystal);
    EXPECT_EQ(Tiles::GemIndex(Tile::Coin), -1);
    EXPECT_EQ(Tiles::GemIndex(Tile::Eggem), 14);
    EXPECT_EQ(Tiles::gems.size(), 15u);
    EXPECT_EQ(Tiles::gems.back(), Tiles::lastGemToGet());
    EXPECT_EQ(Tiles::GetNextTile(Tile::Octa), Tile::Eggem);
    // Empty means that nothing follows, which is how a squash of coins or Eggems ends without a
    // product.
    for (const Tile t : {Tile::Eggem, Tile::Coin, Tile::Empty}) EXPECT_EQ(Tiles::GetNextTile(t), Tile::Empty);
}

TEST(TilesTest, Colours) {
    EXPECT_EQ(Tiles::GetTileColor(Tile::Heart), (Color{1, 1, 1, 1}));
    EXPECT_EQ(Tiles::GetTileColor(Tile::Hex), (Color{1.0f, 0.4f, 0.12f, 1.0f}));
}

TEST(TilesTest, KindTables) {
    // Portals do not block (tiles pass through) but never slide.
    EXPECT_FALSE(Tiles::blockingTiles.Contains(Tile::PortalBlue));
    EXPECT_TRUE(Tiles::nonMovableTiles.Contains(Tile::PortalBlue));
    for (const Tile t : {Tile::Empty, Tile::Coin, Tile::Stone, Tile::BlackStone, Tile::Crystal, Tile::Eggem}) {
        EXPECT_FALSE(Tiles::blockingTiles.Contains(t));
        EXPECT_FALSE(Tiles::nonMovableTiles.Contains(t));
        EXPECT_FALSE(Tiles::nonShuffleable.Contains(t));
    }
    // A number that names no tile is simply not in the set.
    EXPECT_FALSE(Tiles::blockingTiles.Contains(static_cast<Tile>(99)));
}

TEST(TileDataTest, CountersAndDefaults) {
    auto bomb = TileData::New(Tile::Bomb);
    EXPECT_EQ(bomb->explodesIn(), 64);
    bomb->Step();
    EXPECT_EQ(bomb->explodesIn(), 63);
    auto spent = TileData::New(Tile::Bomb, {0});
    // The counter stops at 0 and does not turn negative.
    spent->Step();
    EXPECT_EQ(spent->data, std::vector<std::int32_t>{0});

    auto stone = TileData::New(Tile::Stone);
    EXPECT_FALSE(stone->hasData());
    stone->Step();
    EXPECT_TRUE(stone->data.empty());
    // Unlike Step, which leaves a tile without data alone, this call creates the counter, and it
    // starts at 0.
    stone->DecreaseTileData();
    EXPECT_EQ(stone->data, std::vector<std::int32_t>{0});

    auto turtle = TileData::New(Tile::Turtle, {2, 7});
    turtle->SetDirection(Direction::Left);
    // Setting a direction replaces the whole data, both 2 and 7, with one entry. Left is stored as
    // 4.
    EXPECT_EQ(turtle->data, std::vector<std::int32_t>{4});
    EXPECT_EQ(TileData::New(Tile::HardIce)->breaksIn(), 10);
    EXPECT_EQ(TileData::New(Tile::Lock)->unlocksIn(), 128);
}

TEST(TileDataTest, IdentityAndText) {
    auto a = TileData::New(Tile::Crystal);
    auto b = TileData::New(Tile::Crystal);
    // Equality is identity: two Crystals are different tiles even with the same content. Comparing
    // with a Tile looks at the kind alone.
    EXPECT_FALSE(a->Equals(b.get()));
    EXPECT_TRUE(a->Equals(a.get()));
    EXPECT_TRUE(*a == Tile::Crystal);
    EXPECT_NE(a->GetHashCode(), b->GetHashCode());
    auto copy = TileData::Copy(*TileData::New(Tile::Bomb, {5}));
    EXPECT_EQ(copy->data, std::vector<std::int32_t>{5});
    // Data is shown in brackets, and a tile without data shows its name only.
    EXPECT_EQ(copy->ToString(), "Bomb(5)");
    EXPECT_EQ(TileData::New(Tile::Lock)->ToString(), "Lock(128)");
    EXPECT_EQ(TileData::New(Tile::Crystal)->ToString(), "Crystal");
}

TEST(StepTest, Factories) {
    const auto squash = Step::Squash(TileData::New(Tile::Crystal), {3, 2, 1}, 0, 4, 3);
    // The last argument is the place in the group, and each place adds 0.1: place 3 waits 0.3.
    EXPECT_FLOAT_EQ(squash.delay, 0.3f);
    EXPECT_EQ(squash.action, Step::Action::Remove);
    EXPECT_TRUE(squash.squashed);
    EXPECT_EQ(squash.from(), 3);
    EXPECT_EQ(squash.to(), 1);
    const auto move = Step::Move(TileData::New(Tile::Tri), {5, 4});
    EXPECT_EQ(move.animationRoute, (std::vector<int>{5, 4}));
    const auto unstash = Step::Unstash(1, 2);
    EXPECT_TRUE(unstash.unstashed());
    // This step names no tile, only the two cells, so code that reads `tile` has to check it
    // first.
    EXPECT_FALSE(unstash.tile);
    EXPECT_EQ(unstash.animationRoute, (std::vector<int>{1, 2}));
}

TEST(DirectionTest, Rotations) {
    using D = DirectionExtensions;
    EXPECT_EQ(D::Opposite(Direction::None), Direction::None);
    EXPECT_EQ(D::RotateClockwise(Direction::Left), Direction::Up);
    EXPECT_EQ(D::RotateCounterClockwise(Direction::Up), Direction::Left);
    EXPECT_EQ(D::Opposite(Direction::Right), Direction::Left);
    EXPECT_FLOAT_EQ(D::ToAngle(Direction::Right), 270);
    EXPECT_FLOAT_EQ(D::ToAngle(static_cast<Direction>(9)), 90);  // clamped to Left
    const auto q = D::ToQuaternion(Direction::Down);  // 180 degrees about z
    // A quaternion holds the half angle: for 180 degrees z is sin 90, which is 1, and w is cos 90,
    // which is 0 but for rounding.
    EXPECT_NEAR(q.z, 1.0f, 1e-6);
    EXPECT_NEAR(q.w, 0.0f, 1e-6);
    // Counted from 0 without None, so Left is 3 here but 4 as a stored direction.
    EXPECT_EQ(Directions::GetAsInt(3), Direction::Left);
}

// The result takes the sign of the divisor, where % in C++ takes that of the dividend: -1 and 5
// give 4, 3 and -5 give -2. A divisor of 0 gives the first number back instead of dividing.
TEST(FunctionsTest, ModFollowsTheDivisor) {
    const struct {
        int a, n, expected;
    } cases[] = {{-1, 5, 4}, {7, 5, 2}, {3, -5, -2}, {4, 0, 4}, {9, -1, 0}, {-10, 5, 0}};
    for (const auto& c : cases) EXPECT_EQ(Functions::Mod(c.a, c.n), c.expected) << c.a << " mod " << c.n;
}

TEST(FunctionsTest, ShuffleKeepsEntriesAndEscapeString) {
    std::vector<int> list{1, 2, 3, 4, 5};
    Functions::Shuffle(list);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5}));
    std::vector<int> popped{7, 8};
    EXPECT_EQ(Functions::PopFirst(popped), 7);
    EXPECT_EQ(popped, std::vector<int>{8});
    // A space becomes %20, and a real plus is escaped, so the two cannot be confused.
    EXPECT_EQ(Functions::EscapeString("Hi there+you&me"), "Hi%20there%2Byou%26me");
}

}  // namespace
}  // namespace quillmere
