/*
 * Checks which squashes earn a word of praise and how that word appears, moves and goes away. The
 * plain test asks the static rule directly; the fixture test sends steps through the game's views
 * and samples position, alpha and sounds as frames pass. Both draw from the shared random
 * generator, so it has to be seeded before a call whose toss matters.
 */
#include <set>
#include <string>

#include "board/TileData.h"
#include "platform/core/Random.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "views/hud/PraiseView.h"
#include "views/hud/SceneFixture.h"

namespace quillmere::viewtest {
namespace {

Step Squash(Tile tile, int count) { return Step::Squash(TileData::New(tile), CellList{0, 1}, 10, count, 0); }

// The first seed from `from` on whose first coin toss comes up `side`.
std::int32_t SeedTossing(int side, std::int32_t from = 1) {
    while (Random::FirstRangeAfterSeed(from, 0, 2) != side) ++from;
    return from;
}

TEST(PraiseViewRules, OnlyABigEnoughSquashForItsRankIsPraisedAndOnlyOnHeads) {
    // Neighbouring counts pin down a tile's limit: Crystal fails at 4 and passes at 5, Tri fails
    // at 3 and passes at 4.
    const struct {
        Tile tile;
        int count;
        bool praised;
    } cases[] = {
        {Tile::Crystal, 4, false}, {Tile::Crystal, 5, true}, {Tile::Tri, 3, false},      {Tile::Tri, 4, true},
        {Tile::Quad, 3, false},    {Tile::Penta, 3, true},   {Tile::Gem, 3, true},       {Tile::Hex, 2, false},
        {Tile::Sapphire, 2, true}, {Tile::Eggem, 2, true},   {Tile::Sapphire, 1, false}, {Tile::Coin, 6, false},
    };
    for (const auto& c : cases) {
        Random::Shared().InitState(SeedTossing(1));
        EXPECT_EQ(PraiseView::HighEnoughMatch(Squash(c.tile, c.count)), c.praised)
            << static_cast<int>(c.tile) << " x" << c.count;
        // The same squash again with tails, so size alone is shown not to be enough.
        Random::Shared().InitState(SeedTossing(0));
        EXPECT_FALSE(PraiseView::HighEnoughMatch(Squash(c.tile, c.count))) << "tails never praises";
    }
    // Two sapphires are praised about every second time.
    Random::Shared().InitState(7);
    int praised = 0;
    for (int i = 0; i < 2000; ++i) praised += PraiseView::HighEnoughMatch(Squash(Tile::Sapphire, 2)) ? 1 : 0;
    // With a fair coin 2000 tosses average 1000 with a standard deviation of about 22, so 90
    // allows four of them; the fixed seed makes the count repeat.
    EXPECT_NEAR(praised, 1000, 90);
}

class PraiseViewTest : public SceneFixture {};

TEST_F(PraiseViewTest, AMoveWithBigSquashesPraisesOnceAndTheWordFloatsUpAndFades) {
    Start();
    auto* praise = game->views->Get<PraiseView>(View::Praise);
    ASSERT_NE(praise, nullptr);
    EXPECT_FALSE(praise->Object().ActiveSelf());
    // Two squashes that would each be praised: only one word, one sound.
    Random::Shared().InitState(SeedTossing(1));
    const Steps steps{Squash(Tile::Sapphire, 5), Squash(Tile::Eggem, 5)};
    game->views->Step(steps);
    EXPECT_EQ(Played("praise"), 1);
    ASSERT_TRUE(praise->Object().ActiveSelf());
    const std::set<std::string> words(PraiseView::praises.begin(), PraiseView::praises.end());
    // A repeated word in the table would shrink the set below 16.
    EXPECT_EQ(words.size(), 16u);
    EXPECT_TRUE(words.count(praise->praise->text)) << praise->praise->text;
    // It rises fast from 450 units below the middle, brightest after about 0.6 s, and
    // drifts on to 150 above it as it fades.
    Frames(1);
    EXPECT_LT(praise->rectTransform->anchoredPosition.y, -400.0f);
    EXPECT_LT(praise->praise->color.a, 0.05f);
    Seconds(0.2f);
    EXPECT_GT(praise->praise->color.a, 0.05f);
    EXPECT_LT(praise->praise->color.a, 0.5f);
    Seconds(0.4f);
    EXPECT_GT(praise->praise->color.a, 0.85f);
    Seconds(1.65f);
    EXPECT_LT(praise->praise->color.a, 0.05f);
    EXPECT_GT(praise->rectTransform->anchoredPosition.y, 130.0f);
    // About 2.27 s in, the word is almost transparent yet still active; hiding it comes later.
    EXPECT_TRUE(praise->Object().ActiveSelf());
    Seconds(2.4f);
    EXPECT_NEAR(praise->rectTransform->anchoredPosition.y, 150.0f, 1.0f);
    EXPECT_FALSE(praise->Object().ActiveSelf()) << "hidden at the end";

    // Small squashes are never praised.
    game->views->Step(Steps{Squash(Tile::Crystal, 2), Squash(Tile::Tri, 2)});
    // The count runs from the start of the test, so 1 means no new sound; 2 is below the limits of
    // both tiles, whatever the toss.
    EXPECT_EQ(Played("praise"), 1);
}

}  // namespace
}  // namespace quillmere::viewtest
