/*
 * Checks the play statistics and the analytics counters that go with them. A Stats object is told
 * where to count with CountInto; its operations then raise its own totals and add increments to
 * the AnalyticsEvents list, which is kept in the store. Send hands the summed increments to the
 * service as one batch and removes them only when the service answers that they arrived, so a lost
 * batch stays stored for a restart. The fixture's deliver_ flag decides whether that answer comes
 * at once or waits in pending_, where a test gives it by hand.
 */
#include "ProgressFixture.h"
#include "platform/core/Json.h"
#include "progress/Analytics.h"

namespace quillmere::test {
namespace {

using StatsTest = ProgressTest;

// The cell list {0, 1} stays the same whatever the count, so the tests below show that the match
// size is read from count and not from the number of cells.
Step Squash(Tile gem, int count) { return Step::Squash(TileData::New(gem), {0, 1}, 10, count, 0); }

TEST_F(StatsTest, DaysPlayedCountLocalCalendarDays) {
    Stats stats;
    stats.CountInto(&counters());
    EXPECT_EQ(stats.startedTime, "2026-12-23T12:00:00.0000000+01:00");
    stats.SessionStarted();
    EXPECT_EQ(stats.totalDaysPlayed, 1);
    stats.adChestsOpenedToday = 4;
    // The day changes by the local calendar and not after 24 hours: 12:00 and 23:59 share a day,
    // while 00:01, two minutes later, starts the second one and sets the ad chest count back to 0.
    clock_.Set(LocalTime(2026, 12, 23, 23, 59));
    stats.SessionStarted();  // same day
    EXPECT_EQ(stats.totalDaysPlayed, 1);
    EXPECT_EQ(stats.adChestsOpenedToday, 4);
    clock_.Set(LocalTime(2026, 12, 24, 0, 1));
    stats.SessionStarted();
    EXPECT_EQ(stats.totalDaysPlayed, 2);
    EXPECT_EQ(stats.adChestsOpenedToday, 0);
    EXPECT_EQ(stats.totalSessions, 3);
    EXPECT_EQ(stats.latestSessionsTimes.front(), "2026-12-24T00:01:00.0000000+01:00");
    EXPECT_EQ(stats.lastSessionStartTime, stats.latestSessionsTimes.front());
}

TEST_F(StatsTest, TheThirtyFirstSessionDropsTheOldest) {
    Stats stats;
    stats.CountInto(&counters());
    // The clock moves before each start, so the sessions run from 12:01 to 12:31. The list holds
    // 30, which pushes out 12:01 and leaves 12:02 at the back.
    for (int i = 0; i < 31; ++i) {
        clock_.Advance(Minutes(1));
        stats.SessionStarted();
    }
    ASSERT_EQ(stats.latestSessionsTimes.size(), 30u);
    EXPECT_EQ(stats.latestSessionsTimes.back(), "2026-12-23T12:02:00.0000000+01:00");
    EXPECT_EQ(stats.latestSessionsTimes.front(), "2026-12-23T12:31:00.0000000+01:00");
}

TEST_F(StatsTest, HighestMatchIsTheLargestSquashOfOneMove) {
    Stats stats;
    stats.CountInto(&counters());
    // The largest single squash counts and not the sum: 4 and 2 tris give 4, not 6. The coin
    // squash of 9 sets no highest match.
    stats.StepTaken({Squash(Tile::Tri, 4), Squash(Tile::Tri, 2), Squash(Tile::Crystal, 2),
                     Step::Squash(TileData::New(Tile::Coin), {0}, 0, 9, 0)});
    EXPECT_EQ(stats.HighestMatch(Tile::Tri), 4);
    EXPECT_EQ(stats.HighestMatch(Tile::Crystal), 2);
    EXPECT_EQ(stats.HighestMatch(Tile::Coin), 0);
    EXPECT_EQ(stats.HighestMatch(Tile::Diamond), 0);
    stats.StepTaken({Squash(Tile::Tri, 3)});
    EXPECT_EQ(stats.HighestMatch(Tile::Tri), 4);
    EXPECT_TRUE(stats.HasMatchedGemsHighest(Tile::Tri, 4));
    EXPECT_FALSE(stats.HasMatchedGemsHighest(Tile::Tri, 5));
    EXPECT_TRUE(counters().events.empty());
}

TEST_F(StatsTest, PurchasesCountTheirDayAndNumber) {
    Stats stats;
    stats.CountInto(&counters());
    stats.totalDaysPlayed = 3;
    const InAppPurchaseData pack{InAppPurchase::CoinPackM, "coin_pack_m", 500, 0};
    const InAppPurchaseData bundle{InAppPurchase::BundleSmall, "bundle_small", 100, 2};
    stats.PurchaseMade(4, pack);
    EXPECT_EQ(stats.firstPurchaseDoneOnDaysPlayed, 3);
    stats.totalDaysPlayed = 5;
    // One pack and ten bundles make 11 purchases and 500 + 10 x 100 = 1500 coins. Purchases 1 to 9
    // have numbered counters, while the 10th and 11th share 10orMore, which therefore ends at 2.
    for (int i = 0; i < 10; ++i) stats.PurchaseMade(4, bundle);
    EXPECT_EQ(stats.firstPurchaseDoneOnDaysPlayed, 3);
    EXPECT_EQ(stats.totalPurchases, 11);
    EXPECT_EQ(stats.totalCoinsPurchased, 1500);
    EXPECT_EQ(stats.purchaseTimes.size(), 11u);
    const auto counts = counters().ToDictionary();
    EXPECT_EQ(counts.at("level4/inAppPurchaseCoinPackM"), 1);
    EXPECT_EQ(counts.count("level4/inAppPurchaseCoinPackS"), 0u);
    EXPECT_EQ(counts.at("level4/inAppPurchases01"), 1);
    EXPECT_EQ(counts.at("level4/inAppPurchases09"), 1);
    EXPECT_EQ(counts.at("level4/inAppPurchases10orMore"), 2);
}

TEST_F(StatsTest, OperationsAddTheirCounters) {
    Stats stats;
    stats.CountInto(&counters());
    stats.DailyChestOpened(3);
    stats.AdChestOpened(3);
    stats.LevelChestOpened(3);
    stats.GoldenChestOpened(3);
    stats.DoubleUpDailyChest(3);
    stats.DoubleUpLevelChest(3);
    stats.AdCompleted(3, "open_ad_chest", analytics());
    stats.AdOpenedToGetBooster(3, Booster::Shuffle);
    stats.BoostersPurchasedFromShopView(3, Booster::Hammer, 4);
    stats.BoostersPurchasedFromLevelFailedView(3, Booster::Zap, 1);
    stats.BoosterUsed(3, static_cast<Booster>(7));  // no such kind: nothing
    EXPECT_EQ(stats.totalDailyChestsOpened, 1);
    EXPECT_EQ(stats.adChestsOpenedToday, 1);
    EXPECT_EQ(stats.totalDoubleUps, 2);
    EXPECT_EQ(stats.totalAdsWatched, 1);
    EXPECT_TRUE(HasEvent("ad_watched"));
    // The whole map is compared, so an extra counter fails as well. The purchase counters add the
    // number of boosters bought, 4 hammers in one call, and not the number of calls.
    const std::map<std::string, int> expected{{"level3/dailyChestsOpened", 1},
                                              {"level3/adChestsOpened", 1},
                                              {"level3/levelChestsOpened", 1},
                                              {"level3/goldenChestsOpened", 1},
                                              {"level3/adsToDoubleUpDailyChest", 1},
                                              {"level3/adsToDoubleUpLevelChest", 1},
                                              {"level3/adsCompleted", 1},
                                              {"level3/adsToGetBoosterShuffle", 1},
                                              {"level3/boosterHammersPurchasedShopView", 4},
                                              {"level3/boosterZapsPurchasedLevelFailedView", 1}};
    EXPECT_EQ(counters().ToDictionary(), expected);
}

TEST_F(StatsTest, CountersSumByLevelAndEventAndSurviveARestart) {
    auto& events = counters();
    events.AddEvent(12, AnalyticsEvent::started, 1);
    events.AddEvent(12, AnalyticsEvent::started, 1);
    events.AddEvent(12, AnalyticsEvent::failed, 1);
    const std::map<std::string, int> expected{{"level12/started", 2}, {"level12/failed", 1}};
    EXPECT_EQ(events.ToDictionary(), expected);
    // The store keeps each increment as its own entry, and ToDictionary does the summing. The
    // event is stored as its number, started as 1 and failed as 2, so renumbering AnalyticsEvent
    // would change the meaning of counters already stored.
    EXPECT_EQ(store().GetString(AnalyticsEvents::ANALYTICS_STORED_KEY),
              R"({"events":[{"level":12,"analyticsEvent":1,"count":1},{"level":12,"analyticsEvent":1,"count":1},)"
              R"({"level":12,"analyticsEvent":2,"count":1}]})");
    ReloadCounters();  // a restart
    EXPECT_EQ(counters().ToDictionary(), expected);
}

TEST_F(StatsTest, SendDeliversTheSumsAndClearsOnlyWhatWasDelivered) {
    auto& events = counters();
    events.Send(analytics());
    EXPECT_TRUE(batches_.empty());  // nothing to send, no call

    events.AddEvent(12, AnalyticsEvent::started, 1);
    events.AddEvent(12, AnalyticsEvent::started, 1);
    // deliver_ is true here, so the answer comes inside Send and the list is already empty when it
    // returns.
    events.Send(analytics());
    ASSERT_EQ(batches_.size(), 1u);
    EXPECT_EQ(batches_[0], Json::parse(R"({"level12/started":2})"));
    EXPECT_TRUE(events.events.empty());
    EXPECT_EQ(store().GetString(AnalyticsEvents::ANALYTICS_STORED_KEY), R"({"events":[]})");

    // Offline: the batch is not delivered and stays stored; increments made
    // meanwhile stay for the next batch.
    deliver_ = false;
    events.AddEvent(3, AnalyticsEvent::failed, 1);
    events.Send(analytics());
    events.AddEvent(3, AnalyticsEvent::ended, 1);
    ASSERT_EQ(pending_.size(), 1u);
    // Only the failed increment was in this batch; ended was added after it left and must stay.
    pending_[0](true);
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].analyticsEvent, AnalyticsEvent::ended);
    events.Send(analytics());
    // A negative answer keeps the increment, both in the list and in the store that ReloadCounters
    // reads.
    pending_[1](false);
    EXPECT_EQ(events.events.size(), 1u);
    ReloadCounters();
    EXPECT_EQ(counters().ToDictionary().at("level3/ended"), 1);
}

// A level completion and a purchase sync within one round trip: the second
// batch carries only what the first does not, and each increment is cleared
// by its own batch's answer, whatever the order of the answers.
TEST_F(StatsTest, OverlappingBatchesCarryEachIncrementOnce) {
    const struct {
        const char* name;
        bool firstDelivered;
        bool answerSecondFirst;
        const char* resent;  // what the next Send carries, or nothing
    } cases[] = {
        {"both delivered", true, false, nullptr},
        {"answers in reverse order", true, true, nullptr},
        {"first lost", false, false, R"({"level7/completed":1})"},
        {"first lost after the second arrived", false, true, R"({"level7/completed":1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases with a lost first batch leave completed in the store. Without Clear the reload
        // would bring it back, and the next case's first batch would carry 2 instead of 1.
        counters().Clear();
        ReloadCounters();
        batches_.clear();
        pending_.clear();
        deliver_ = false;
        // ReloadCounters destroys the old list, so the reference has to be taken after it, here
        // and again for reloaded below.
        auto& events = counters();
        events.AddEvent(7, AnalyticsEvent::completed, 1);
        events.Send(analytics());
        events.AddEvent(7, AnalyticsEvent::coinsAdded, 25);
        events.Send(analytics());
        ASSERT_EQ(batches_.size(), 2u);
        EXPECT_EQ(batches_[0], Json::parse(R"({"level7/completed":1})"));
        EXPECT_EQ(batches_[1], Json::parse(R"({"level7/coinsAdded":25})"));
        events.Send(analytics());  // everything is out already
        EXPECT_EQ(batches_.size(), 2u);

        if (c.answerSecondFirst) {
            pending_[1](true);
            pending_[0](c.firstDelivered);
        } else {
            pending_[0](c.firstDelivered);
            pending_[1](true);
        }
        ReloadCounters();  // what is stored is what a restart sends
        auto& reloaded = counters();
        EXPECT_EQ(reloaded.ToDictionary().count("level7/coinsAdded"), 0u);
        reloaded.Send(analytics());
        if (c.resent == nullptr) {
            EXPECT_EQ(batches_.size(), 2u);
            EXPECT_EQ(store().GetString(AnalyticsEvents::ANALYTICS_STORED_KEY), R"({"events":[]})");
        } else {
            // deliver_ is still false, but the recording service stores a batch before it looks at
            // that flag.
            ASSERT_EQ(batches_.size(), 3u);
            EXPECT_EQ(batches_[2], Json::parse(c.resent));
        }
    }
}

TEST_F(StatsTest, AnAnswerAfterTheListIsGoneIsIgnored) {
    deliver_ = false;
    counters().AddEvent(5, AnalyticsEvent::failed, 1);
    counters().Send(analytics());
    ReloadCounters();  // the list that sent the batch is gone
    ASSERT_EQ(pending_.size(), 1u);
    // The callback outlives the list that made it and must not touch it. The reloaded list keeps
    // its increment although the batch arrived, so its next Send would carry it again.
    pending_[0](true);
    EXPECT_EQ(counters().events.size(), 1u);
}

TEST_F(StatsTest, TheOfflineServiceKeepsTheCountersStored) {
    LogAnalyticsService offline;
    counters().AddEvent(1, AnalyticsEvent::started, 1);
    // Whatever this service answers, it must not report the batch as delivered, or the stored
    // counter would be gone.
    counters().Send(offline);
    ReloadCounters();
    EXPECT_EQ(counters().events.size(), 1u);
}

TEST_F(StatsTest, ADamagedCounterTextStartsAnEmptyList) {
    store().SetString(AnalyticsEvents::ANALYTICS_STORED_KEY, "{\"events\":[{");
    Log::Capture log;
    ReloadCounters();
    EXPECT_TRUE(counters().events.empty());
    EXPECT_TRUE(log.Contains("Stored analytics counters cannot be read"));
}

TEST_F(StatsTest, AnalyticsEventsCarryTheirParameter) {
    EXPECT_EQ(Analytics::LevelToString(1), "00001");
    EXPECT_EQ(Analytics::LevelToString(7), "00007");
    // Five digits is a minimum width; longer numbers are not cut.
    EXPECT_EQ(Analytics::LevelToString(123456), "123456");
    Analytics::LevelStarted(analytics(), 12, 1);
    Analytics::PurchaseDone(analytics(), "coin_pack_xs", 12, 1);
    Analytics::SignIn(analytics());
    Analytics::SignOut(analytics());
    ASSERT_EQ(events_.size(), 4u);
    EXPECT_EQ(events_[0].name, "level_start");
    // std::get throws if the value holds another type, so these lines check the type as well as
    // the content.
    EXPECT_EQ(std::get<std::string>(events_[0].value), "00012");
    EXPECT_EQ(events_[1].parameter, "id");
    EXPECT_EQ(std::get<std::string>(events_[1].value), "coin_pack_xs");
    EXPECT_EQ(events_[2].name, "sign_in");
    EXPECT_EQ(std::get<std::int64_t>(events_[3].value), 1);
}

}  // namespace
}  // namespace quillmere::test
