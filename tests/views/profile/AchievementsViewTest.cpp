#include "views/profile/AchievementsView.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/Camera.h"

#include "progress/Achievement.h"
#include "progress/Achievements.h"
#include "views/profile/ProfileScreensFixture.h"

namespace quillmere::viewtest {
namespace {

// The achievement ids of the list's first rows, in order (a tier id without its limit).
std::vector<std::string> FirstOrders(const Achievements& achievements, const GameData& data, std::size_t count) {
    std::vector<std::string> orders;
    for (const Achievement* a : AchievementsView::Sorted(achievements, data)) {
        if (orders.size() == count) break;
        orders.push_back(std::to_string(a->order));
    }
    return orders;
}

TEST(AchievementsViewSortTest, ClaimableFirstThenInProgressThenCompletedEachByOrder) {
    const Achievements achievements(100);  // of a campaign of 100 levels
    std::vector<std::string> allLevels;
    for (const Achievement& a : achievements.achievements()) {
        if (a.order == 20) {
            for (const ToAchieve& tier : a.achievements) allLevels.push_back(tier.id);
        }
    }
    const struct {
        const char* what;
        std::string saved;
        std::vector<std::string> firstOrders;  // `order` of the first rows
        int lastOrder;
    } cases[] = {
        {"a new game: the catalogue order", R"({"level": 1})", {"0", "1", "2"}, 100},
        // A score of 300 meets "Score higher than 100" (order 30) and three
        // green gems the first green tier (order 0): both above order 1 in progress.
        {"claimable tiers first",
         R"({"level": 1, "stats": {"highestLevelScore": 300, "highestGemMatches": [3]}})",
         {"0", "30", "1"},
         100},
        {"completed last", "", {"0", "1", "2"}, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameData data = GameData::FromJson(std::string_view(c.saved.empty() ? R"({"level": 1})" : c.saved.c_str()));
        if (c.saved.empty()) data.achievementsCompleted = allLevels;
        EXPECT_EQ(FirstOrders(achievements, data, c.firstOrders.size()), c.firstOrders);
        const std::vector<const Achievement*> sorted = AchievementsView::Sorted(achievements, data);
        ASSERT_EQ(sorted.size(), achievements.achievements().size());
        EXPECT_EQ(sorted.back()->order, c.lastOrder);
    }
}

// The saved game of these tests: three green gems squashed once (the first
// green tier, 5 coins, can be claimed), nothing else met.
constexpr const char* ONE_CLAIMABLE = R"({"level": 8, "coins": 50, "stats": {"highestGemMatches": [3]}})";

TEST_F(ProfileScreensTest, AClaimPaysOnceSavesAndShowsTheNextTierInTheSameRow) {
    Start(ONE_CLAIMABLE);
    ASSERT_TRUE(game->data.HasUnclaimedAchievements(game->achievements));
    game->views->Open(View::Achievements, true);
    Seconds(0.5f);
    auto* view = game->views->Get<AchievementsView>(View::Achievements);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->items.size(), game->achievements.achievements().size());
    platform::SceneObject& row = *view->items.front().row;
    auto text = [&row](const char* name) {
        platform::SceneObject* part = BaseView::FindRecursive(row, name);
        return part != nullptr ? part->GetComponent<platform::UiText>()->text : std::string("<hidden>");
    };
    EXPECT_EQ(text("Title"), "Match 3 green gems together");
    EXPECT_EQ(text("Reward"), "5");
    platform::SceneObject* claim = BaseView::FindRecursive(row, "ClaimButton");
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(BaseView::FindRecursive(row, "ProgressBar"), nullptr);  // hidden while the tier can be claimed

    const glm::vec2 at = claim->GetComponent<platform::RectTransform>()->ScreenRect().Center();
    backend.PressPointer(at);
    Frames(1);
    backend.ReleasePointer(at);
    Frames(1);
    EXPECT_EQ(game->data.coins, 55);
    EXPECT_EQ(Stored().coins, 55);
    EXPECT_EQ(Stored().achievementsCompleted, std::vector<std::string>{"match_crystal_3"});
    EXPECT_EQ(Played("achievement_claim"), 1);
    // The same row now shows the next tier, in progress.
    EXPECT_EQ(text("Title"), "Match 4 green gems together");
    EXPECT_EQ(text("ProgressBarText"), "3/4");
    EXPECT_FLOAT_EQ(BaseView::FindRecursive(row, "ProgressBarHighlight")->localScale.x, 0.75f);
    EXPECT_FALSE(claim->ActiveSelf());
    // A second press where the button was pays nothing.
    backend.PressPointer(at);
    Frames(1);
    backend.ReleasePointer(at);
    Frames(1);
    EXPECT_EQ(game->data.coins, 55);
    EXPECT_EQ(game->data.stats.totalAchievements, 1);

    // The coins fly to the top bar; closing the list leaves the menu without its badge.
    Seconds(2.0f);
    ASSERT_TRUE(Click("Close"));
    Seconds(0.5f);
    EXPECT_EQ(game->views->topMostView(), View::Menu);
    EXPECT_FALSE(game->data.HasUnclaimedAchievements(game->achievements));
    EXPECT_EQ(TextOf("CoinsNumber"), "55");
    platform::SceneObject* badge = loop.GetScene().FindRecursive("AchievementsNotification");
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->ActiveInHierarchy());
}

TEST_F(ProfileScreensTest, CompletedAchievementsShowNoBarNoButtonAndNoReward) {
    Start(R"({"level": 8})");
    std::vector<std::string> all;
    for (const Achievement& a : game->achievements.achievements()) {
        if (a.order == 0) {
            for (const ToAchieve& tier : a.achievements) all.push_back(tier.id);
        }
    }
    StoredGame(*game).achievementsCompleted = all;
    game->views->Open(View::Achievements, false);
    Frames(1);
    auto* view = game->views->Get<AchievementsView>(View::Achievements);
    ASSERT_NE(view, nullptr);
    const AchievementsView::Item& last = view->items.back();
    ASSERT_EQ(last.achievement->order, 0);
    EXPECT_EQ(BaseView::FindRecursive(*last.row, "Title")->GetComponent<platform::UiText>()->text,
              "Match 5 green gems together");  // the last tier's text
    EXPECT_NE(BaseView::FindRecursive(*last.row, "Completed"), nullptr);
    for (const char* hidden : {"ProgressBar", "ClaimButton", "Reward"}) {
        EXPECT_EQ(BaseView::FindRecursive(*last.row, hidden), nullptr) << hidden;
    }
}

TEST_F(ProfileScreensTest, ModelsKeepToTheirRowsWhileTheListSlidesIn) {
    Start(R"({"level": 8, "stats": {"highestGemMatches": [3, 3, 3, 2, 2, 2, 2, 2, 2, 2]}})");
    game->views->Open(View::Achievements, true);
    auto* view = game->views->Get<AchievementsView>(View::Achievements);
    ASSERT_NE(view, nullptr);
    const platform::Camera* camera = platform::Camera::Main(loop.GetScene());
    ASSERT_NE(camera, nullptr);
    int seen = 0;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        const AchievementsView::Item& first = view->items.front();
        if (first.model == nullptr || !first.model->ActiveSelf()) continue;
        // The model's middle on the screen, against its place in the row drawn this frame.
        const glm::vec3 middle =
            first.model->Position() + first.model->localRotation * (first.modelCentre * first.model->localScale.x);
        const glm::vec2 at = camera->WorldToScreenPoint(middle);
        const glm::vec2 place = first.itemPosition->ScreenRect().Center();
        EXPECT_NEAR(at.x, place.x, 2.0f) << "frame " << frame;
        EXPECT_NEAR(at.y, place.y, 2.0f) << "frame " << frame;
        ++seen;
    }
    EXPECT_GT(seen, 10);
}

TEST_F(ProfileScreensTest, ModelsTurnBesideTheirRowsOnlyInsideTheListAndOnlyWhileItIsOnTop) {
    // Every gem achievement claimable: ten claim buttons, more than the list's window shows.
    Start(R"({"level": 8, "stats": {"highestGemMatches": [3, 3, 3, 2, 2, 2, 2, 2, 2, 2]}})");
    game->views->Open(View::Achievements, true);
    Seconds(0.5f);
    auto* view = game->views->Get<AchievementsView>(View::Achievements);
    ASSERT_NE(view, nullptr);
    const AchievementsView::Item& first = view->items.front();
    const AchievementsView::Item& last = view->items.back();
    ASSERT_NE(first.model, nullptr);
    ASSERT_NE(last.model, nullptr);
    EXPECT_TRUE(first.model->ActiveSelf());
    EXPECT_FALSE(last.model->ActiveSelf());  // its row is below the list's window
    const glm::quat before = first.model->localRotation;
    Seconds(1.0f);
    // 30° a second about the vertical axis.
    EXPECT_NEAR(glm::degrees(glm::angle(first.model->localRotation * glm::inverse(before))), 30.0f, 1.0f);

    const AchievementsView::Item& tenth = view->items[9];
    ASSERT_EQ(AchievementsView::StateOf(*tenth.achievement, game->data), AchievementsView::RowState::Claimable);
    EXPECT_FALSE(tenth.model->ActiveSelf());

    // Over the list, a pop-up hides the models (they would draw over it).
    game->views->Open(View::Settings, false);
    Frames(1);
    EXPECT_FALSE(first.model->ActiveSelf());
    game->views->PopToPrevious(false);
    Frames(1);
    EXPECT_TRUE(first.model->ActiveSelf());

    // Closing takes the rows and their models away once the list has slid out.
    platform::SceneObject* model = first.model;
    const auto handle = model->GetHandle();
    game->views->PopToPrevious(true);
    Seconds(0.5f);
    EXPECT_FALSE(view->Object().ActiveSelf());
    EXPECT_TRUE(view->items.empty());
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(ProfileScreensTest, AModelClipsWithItsRowAtTheListsEdge) {
    Start(R"({"level": 8})");
    game->views->Open(View::Achievements, true);
    Seconds(0.5f);
    auto* view = game->views->Get<AchievementsView>(View::Achievements);
    ASSERT_NE(view, nullptr);
    const platform::Camera* camera = platform::Camera::Main(loop.GetScene());
    ASSERT_NE(camera, nullptr);
    const AchievementsView::Item& first = view->items.front();
    ASSERT_NE(first.model, nullptr);
    ASSERT_TRUE(first.model->ActiveSelf());
    const float whole = first.model->localScale.x;
    const platform::Rect window =
        view->content->Object().Parent()->GetComponent<platform::RectTransform>()->ScreenRect();
    const float pointsToUnits = first.itemPosition->LocalRect().size.y / first.itemPosition->ScreenRect().size.y;
    // Scrolled up by `shown` of its place's height past the window's top.
    const auto scrollTo = [&](float shown) {
        const platform::Rect place = first.itemPosition->ScreenRect();
        view->content->anchoredPosition.y += (window.Max().y - place.min.y - shown * place.size.y) * pointsToUnits;
        Frames(1);
    };
    const struct {
        float shown;  // of the place inside the window
        bool model;
    } cases[] = {{1.0f, true}, {0.5f, true}, {0.25f, true}, {0.0f, false}, {-1.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        scrollTo(c.shown);
        EXPECT_EQ(first.model->ActiveSelf(), c.model);
        if (!c.model) continue;
        // What shows of the place holds the whole model: it shrinks with its row, never past the edge.
        const float scale = first.model->localScale.x;
        EXPECT_NEAR(scale, whole * std::min(1.0f, c.shown / AchievementsView::MODEL_FILL), whole * 0.02f);
        const float half =
            whole > 0.0f ? 0.5f * first.itemPosition->ScreenRect().size.y * AchievementsView::MODEL_FILL * scale / whole
                         : 0.0f;
        const glm::vec2 middle = camera->WorldToScreenPoint(first.model->Position() +
                                                            first.model->localRotation * (first.modelCentre * scale));
        EXPECT_LE(middle.y + half, window.Max().y + 1.0f);
        EXPECT_GE(middle.y - half, first.itemPosition->ScreenRect().min.y - 1.0f);
    }
}

}  // namespace
}  // namespace quillmere::viewtest
