#include <string>

#include "game/Dialog.h"
#include "online/OnlineServices.h"
#include "platform/ui/Button.h"
#include "progress/DailyCupDays.h"
#include "views/hud/SceneFixture.h"
#include "views/menu/DailyCupEntry.h"
#include "views/menu/MenuView.h"

namespace quillmere::viewtest {
namespace {

// A web API whose daily cup the test answers; nothing else is online.
class DailyCupWebApi final : public WebApi {
public:
    // Calls in the order made, so Answer(0, ...) replies to the first. The request's state is
    // shared with the caller, and the callback waits here until then.
    std::vector<std::pair<std::shared_ptr<WebRequest::State>, std::function<void(std::optional<DailyCupFromApi>)>>>
        asked;
    // Answers the i-th call as the web requests do: finished, then called back.
    void Answer(std::size_t i, std::optional<DailyCupFromApi> cup) {
        // A failed ASSERT leaves this function but not the test that called it.
        ASSERT_LT(i, asked.size());
        ASSERT_TRUE(WebRequest::Finish(*asked[i].first));
        asked[i].second(std::move(cup));
    }
    WebRequest GetLeaderboard(std::function<void(std::optional<LeaderboardFromApi>)> onAnswer) override {
        onAnswer(std::nullopt);
        return {};
    }
    WebRequest PostTournamentResults(const GameData&,
                                     std::function<void(std::optional<TournamentResultsFromApi>)> onAnswer) override {
        onAnswer(std::nullopt);
        return {};
    }
    WebRequest GetDailyCup(std::function<void(std::optional<DailyCupFromApi>)> onAnswer) override {
        WebRequest call = WebRequest::New();
        asked.emplace_back(call.state(), std::move(onAnswer));
        return call;
    }
};

class TournamentsAsked final : public TournamentLoader {
public:
    std::vector<std::string> ids;
    void Load(const std::string& id, std::function<void(std::optional<TournamentRecord>)>) override {
        // The callback is never run, so a load stops at the request.
        ids.push_back(id);
    }
};

class DailyCupEntryTest : public SceneFixture {
protected:
    void StartOnline() {
        Start([this](GameServices& services) {
            services.makeWebApi = [this](Game&) {
                auto made = std::make_unique<DailyCupWebApi>();
                web = made.get();
                return made;
            };
            services.makeTournamentLoader = [this](Game&) {
                auto made = std::make_unique<TournamentsAsked>();
                loads = made.get();
                return made;
            };
        });
    }
    void ToMenu() {
        game->views->Change(View::Menu, false);
        game->UpdateViews();
        Frames(2);
    }
    DailyCupEntry& Entry() { return *game->views->Get<MenuView>(View::Menu)->dailyCup; }

    DailyCupWebApi* web = nullptr;
    TournamentsAsked* loads = nullptr;
};

TEST(DailyCupEntryText, SaysWhatThePlayerCanDo) {
    // Its last field stays 0 in all rows: the time shown comes from `left`. An answer without a
    // value means offline, an empty record means no cup.
    const DailyCupFromApi cup{"daily-2027-01-04", "Daily cup 2027-01-04", "2027-01-04", 0};
    const struct {
        bool answered;
        std::optional<DailyCupFromApi> cup;
        bool played;
        std::int64_t left;
        const char* text;
    } cases[] = {
        {false, std::nullopt, false, 0, DailyCupEntry::LOOKING},
        {true, std::nullopt, false, 0, DailyCupEntry::OFFLINE},
        {true, DailyCupFromApi{}, false, 0, DailyCupEntry::NO_CUP},
        {true, cup, false, 5 * 3600 + 4 * 60 + 1, "5 h 05 min left"},
        {true, cup, true, 5 * 3600 + 4 * 60 + 1, "Played today · 5 h 05 min left"},
        {true, cup, false, 59, "1 min left"},
        {true, cup, false, 0, DailyCupEntry::NO_CUP},  // the day has ended: the next is asked for
    };
    // Minutes round up: 5 h 4 min 1 s reads 5 h 05, and 59 s reads 1 min.
    for (const auto& c : cases)
        EXPECT_EQ(DailyCupEntry::InfoText(c.answered, c.cup, c.played, c.left), c.text) << c.text;
}

TEST_F(DailyCupEntryTest, OfflineTheEntrySaysSoAndOpensNothing) {
    Start();
    ToMenu();
    EXPECT_EQ(TextOf("DailyCupInfo"), DailyCupEntry::OFFLINE);
    ASSERT_TRUE(Click("DailyCupButton"));
    EXPECT_EQ(Toast(), DailyCupEntry::NEEDS_CONNECTION);
    EXPECT_TRUE(game->views->IsCurrent(View::Menu));
}

TEST_F(DailyCupEntryTest, TodaysCupShowsItsTimeLeftAndOpensAsATournament) {
    const std::string today = "daily-" + DailyCupDays::DateOf(DailyCupDays::Today());
    StartOnline();
    ToMenu();
    ASSERT_EQ(web->asked.size(), 1u);
    EXPECT_EQ(TextOf("DailyCupInfo"), DailyCupEntry::LOOKING);
    // No cup open today: said so, nothing opens.
    web->Answer(0, DailyCupFromApi{});
    EXPECT_EQ(TextOf("DailyCupInfo"), DailyCupEntry::NO_CUP);
    ASSERT_TRUE(Click("DailyCupButton"));
    EXPECT_EQ(Toast(), DailyCupEntry::NO_CUP_TODAY);
    EXPECT_TRUE(loads->ids.empty());

    ASSERT_EQ(web->asked.size(), 2u) << "a press asks again";
    // 2 * 3600 + 30 is 2 h and half a minute, rounded up to 2 h 01.
    web->Answer(1, DailyCupFromApi{today, "Daily cup", "", 2 * 3600 + 30});
    EXPECT_EQ(TextOf("DailyCupInfo"), "2 h 01 min left");
    StoredGame(*game).DailyCupPlayed(DailyCupDays::Today());
    ToMenu();
    EXPECT_EQ(web->asked.size(), 2u) << "a fresh answer is kept";
    // 3660 frames are 61 s: 7230 - 61 = 7169 s, just under 2 h, rounds up to 2 h 00.
    Frames(60 * 61);  // a minute passes on the menu
    EXPECT_EQ(TextOf("DailyCupInfo"), "Played today · 2 h 00 min left");
    ASSERT_TRUE(Click("DailyCupButton"));
    // Having played changes the text but does not lock the entry; the single id also shows that
    // the earlier press loaded nothing.
    ASSERT_EQ(loads->ids.size(), 1u);
    EXPECT_EQ(loads->ids[0], today);
}

}  // namespace
}  // namespace quillmere::viewtest
