#include <gtest/gtest.h>

#include "apps/levels/Simulate.h"
#include "apps/server/DailyBoards.h"
#include "board/TournamentId.h"
#include "server/DailyCup.h"
#include "ServerFixtures.h"

namespace quillmere::server {
namespace {

constexpr std::int64_t HOUR_MS = 3600 * 1000;
// 2027-01-04 00:00 UTC.
constexpr std::int64_t JAN_4 = 20822;

// Uses EXPECT because a fatal ASSERT can't be used in a function that returns a value. If the
// recipe can't be read, the test is marked as failed with the reason and goes on with a default
// recipe.
levels::Recipe DailyRecipe() {
    std::string why;
    auto recipe = DailyBoards::ReadRecipe(QUILLMERE_DAILY_RECIPE, &why);
    EXPECT_TRUE(recipe) << why;
    return recipe.value_or(levels::Recipe{});
}

class DailyCupTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { SKIP_WITHOUT_DATABASE(database); }
    // Must stay above the store: members are built in the order they are declared, and the store
    // is given this database.
    test::TestDatabase database{GetParam()};
    Store store{*database.db, test::CAMPAIGN_LEVELS};
};

TEST(DailyCupDates, IdsAndTitlesSayTheUtcDateAndKeepTheIdRule) {
    // Day numbers count from 1970-01-01: 57 years of 365 days, 14 leap days and 3 more days make
    // 20822. The cases sit on both sides of midnight, where one millisecond less falls on the day
    // before. Adding 56 days crosses a February of 28 days and lands on March 1.
    const struct {
        std::int64_t ms;
        const char* id;
    } cases[] = {
        {JAN_4 * DailyCup::DAY_MS, "daily-2027-01-04"},
        {JAN_4 * DailyCup::DAY_MS - 1, "daily-2027-01-03"},
        {(JAN_4 + 1) * DailyCup::DAY_MS - 1, "daily-2027-01-04"},
        {0, "daily-1970-01-01"},
        {(JAN_4 + 56) * DailyCup::DAY_MS + 5, "daily-2027-03-01"},
    };
    for (const auto& c : cases) {
        const std::int64_t day = DailyCup::DayOf(c.ms);
        EXPECT_EQ(DailyCup::IdOf(day), c.id) << c.ms;
        EXPECT_TRUE(TournamentId::Valid(DailyCup::IdOf(day)));
        // Cuts off the six characters of "daily-", which leaves the date.
        EXPECT_EQ(DailyCup::TitleOf(day), "Daily cup " + std::string(c.id).substr(6));
    }
}

// The board of a day is one the hint bot has won, with the figures kept
// beside it, and every process makes the same one.
TEST(DailyBoardsTest, ADaysBoardIsWonByTheHintBotAndTheSameEverywhere) {
    const auto maker = DailyBoards::Maker(DailyRecipe(), 2);
    std::string why;
    const auto made = maker(JAN_4, &why);
    ASSERT_TRUE(made) << why;
    // The second argument differs from the maker above, so it must have no influence on the board.
    // Only the day may change it, as the next check shows.
    EXPECT_EQ(made->board, DailyBoards::Maker(DailyRecipe(), 1)(JAN_4, &why)->board);
    const auto other = maker(JAN_4 + 1, &why);
    ASSERT_TRUE(other) << why;
    EXPECT_NE(made->board, other->board);

    const auto parsed = json::Parse(made->board);
    ASSERT_TRUE(parsed);
    const Level level = Level::ReadJson(*parsed);
    ASSERT_FALSE(level.goals.empty());
    EXPECT_GT(made->passPercentage, 0);
    int won = 0;
    // With exactly 100 plays the number of wins is also the percentage: 63 wins are a rate of 63.
    // Another number of plays in the recipe would need a division below.
    ASSERT_EQ(DailyRecipe().plays, 100) << "the pass rate below is counted over the recipe's plays";
    // The seeds run from the day number on, 20822 to 20921. They have to be the ones the maker
    // played, or the count would not match the kept rate.
    for (int seed = static_cast<int>(JAN_4); seed < JAN_4 + 100; ++seed)
        won += levels::PlayWithBot(level, seed).won ? 1 : 0;
    EXPECT_FLOAT_EQ(static_cast<float>(won), static_cast<float>(made->passPercentage))
        << "the kept pass rate is the bot's";
    EXPECT_GT(made->averageSteps, 0);
}

TEST_P(DailyCupTest, CupsOpenAndCloseByTheClockWithoutAnOperator) {
    int made = 0;
    // Counts its calls, to show when a board is made anew. Day 20822 is even and gets board 0, the
    // next day gets board 1, so a mix-up of days would show. 55.5 and 42.25 have exact binary
    // forms, so they can be compared with EXPECT_EQ after a trip through the database.
    DailyCup cup(store, *database.db, [&](std::int64_t day, std::string*) {
        ++made;
        return std::optional<DailyBoard>(DailyBoard{test::TestBoard(static_cast<int>(day % 2)), 55.5, 42.25});
    });
    const std::int64_t noon = JAN_4 * DailyCup::DAY_MS + 12 * HOUR_MS;
    // Keeps the boards of January 4 and 5. Keeping a board does not open a cup; that takes a Roll
    // at a time within its day.
    ASSERT_TRUE(cup.Prepare(noon, 2).ok());
    EXPECT_EQ(made, 2);
    ASSERT_TRUE(cup.Prepare(noon, 2).ok());
    EXPECT_EQ(made, 2) << "a kept board is not made again";
    EXPECT_EQ(cup.Today(noon).status, StoreStatus::NotFound) << "nothing opens before its day's roll";

    ASSERT_TRUE(cup.Roll(noon).ok());
    auto today = store.FindTournament("daily-2027-01-04");
    ASSERT_TRUE(today.ok());
    EXPECT_TRUE(today.value.isRunning);
    EXPECT_EQ(today.value.name, "Daily cup 2027-01-04");
    EXPECT_EQ(today.value.board, test::TestBoard(0));
    EXPECT_EQ(cup.Today(noon).value.board.passPercentage, 55.5);
    EXPECT_EQ(cup.Today(noon).value.board.averageSteps, 42.25);
    EXPECT_EQ(store.FindTournament("daily-2027-01-05").status, StoreStatus::NotFound)
        << "tomorrow's board stays hidden";

    // Midnight: the next opens; the ended one still ranks late attempts for the grace.
    const std::int64_t midnight = (JAN_4 + 1) * DailyCup::DAY_MS;
    // From here until the grace ends two cups are running at once, and Today must pick by the
    // clock, not take whichever is running.
    ASSERT_TRUE(cup.Roll(midnight).ok());
    EXPECT_TRUE(store.FindTournament("daily-2027-01-05").value.isRunning);
    EXPECT_EQ(cup.Today(midnight).value.tournamentId, "daily-2027-01-05");
    EXPECT_TRUE(store.FindTournament("daily-2027-01-04").value.isRunning);
    // The grace counts from the end of the cup's day. One millisecond before its end the cup still
    // runs; at the exact end it is closed.
    ASSERT_TRUE(cup.Roll(midnight + DailyCup::RESULTS_GRACE_MS - 1).ok());
    EXPECT_TRUE(store.FindTournament("daily-2027-01-04").value.isRunning);
    ASSERT_TRUE(cup.Roll(midnight + DailyCup::RESULTS_GRACE_MS).ok());
    EXPECT_FALSE(store.FindTournament("daily-2027-01-04").value.isRunning);
    EXPECT_TRUE(store.FindTournament("daily-2027-01-05").value.isRunning);

    // A day without a board (no recipe made it): no cup, and nothing breaks.
    DailyCup keeper(store, *database.db);
    // January 6, 01:00. The cup of January 5 ended an hour earlier and must be closed by now, so
    // this holds only while RESULTS_GRACE_MS is no more than one hour.
    const std::int64_t later = (JAN_4 + 2) * DailyCup::DAY_MS + HOUR_MS;
    EXPECT_EQ(keeper.Prepare(later, 1).status, StoreStatus::Invalid);
    ASSERT_TRUE(keeper.Roll(later).ok());
    EXPECT_EQ(keeper.Today(later).status, StoreStatus::NotFound);
    EXPECT_FALSE(store.FindTournament("daily-2027-01-05").value.isRunning);
}

TEST_P(DailyCupTest, ABoardThatIsNoTournamentBoardIsNotKept) {
    // The board is valid JSON but no level. Prepare has to look at what the maker returns and
    // refuse it before it is kept, which Find confirms.
    DailyCup cup(store, *database.db, [](std::int64_t, std::string*) {
        return std::optional<DailyBoard>(DailyBoard{"{\"not\": \"a level\"}", 50, 10});
    });
    const std::int64_t now = JAN_4 * DailyCup::DAY_MS;
    EXPECT_EQ(cup.Prepare(now, 1).status, StoreStatus::Invalid);
    EXPECT_EQ(cup.Find(JAN_4).status, StoreStatus::NotFound);
}

INSTANTIATE_TEST_SUITE_P(Backends, DailyCupTest, ::testing::ValuesIn(test::Backends()), test::BackendName);

}  // namespace
}  // namespace quillmere::server
