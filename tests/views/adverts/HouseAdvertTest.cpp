/*
 * Checks the game's own rewarded advert: when a viewing earns its reward, how it can be left, what
 * it does for the shop's chest, and which models stand on its stage. The fixture makes
 * HouseAdvertService the source of rewarded adverts, so rewardedAds->Show puts one on the canvas
 * and calls back with true or false. The tests move time on with Seconds and leave through the
 * buttons, since the reward comes with the click and not with the end of the countdown.
 */
#include "views/adverts/HouseAdvert.h"

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

#include "views/shop/ShopFixture.h"
#include "views/hud/TopBarView.h"
#include "views/shop/ShopView.h"

namespace quillmere::views::test {
namespace {

class HouseAdvertTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // In place before a test calls Start, so that the game it starts makes this service and no
        // other.
        services.makeRewardedAds = [](Game& controller) { return std::make_unique<HouseAdvertService>(controller); };
    }
    HouseAdvert* Advert() {
        // Searches active objects only, so null also means that the advert has been closed.
        platform::SceneObject* found = FindActive("HouseAdvert");
        return found != nullptr ? found->GetComponent<HouseAdvert>() : nullptr;
    }
};

TEST(RewardedAdTest, TheSkippablePlacementRewardsASkipAndTheOtherOnlyTheWholeAdvert) {
    using State = RewardedAd::ShowCompletionState;
    // One combination of the two flags and a state. A skip is what tells the placements apart;
    // Unknown earns nothing on either.
    struct Case {
        bool allowSkip;
        State state;
        bool rewarded;
    };
    for (const Case& c : {Case{true, State::Skipped, true}, Case{true, State::Completed, true},
                          Case{true, State::Unknown, false}, Case{false, State::Skipped, false},
                          Case{false, State::Completed, true}, Case{false, State::Unknown, false}}) {
        EXPECT_EQ(RewardedAd::RewardEarned(RewardedAd::Placement(c.allowSkip), c.state), c.rewarded)
            << c.allowSkip << " " << static_cast<int>(c.state);
    }
    EXPECT_EQ(RewardedAd::Placement(true), "video");
    EXPECT_EQ(RewardedAd::Placement(false), "rewardedVideo");
}

// The advert plays over everything with its countdown; skipping is offered
// only on the skippable placement and only after its first seconds.
TEST_F(HouseAdvertTest, OnlyTheSkippableAdvertCanBeLeftBeforeItsEnd) {
    Start();
    const platform::SceneObject& nextSlot = *game->views->Get<TopBarView>(View::TopBar)->next;
    ASSERT_TRUE(nextSlot.ActiveInHierarchy()) << "a new game opens on its board";
    for (const bool allowSkip : {true, false}) {
        SCOPED_TRACE(allowSkip ? "skippable" : "not skippable");
        // Collects the answers to both requests in the order they arrive: false for the one
        // refused at once, then true for the advert that was playing.
        std::vector<bool> results;
        game->rewardedAds->Show(allowSkip, [&results](bool rewarded) { results.push_back(rewarded); });
        ASSERT_NE(Advert(), nullptr);
        EXPECT_EQ(FindActive("Canvas")->Children().back(), &Advert()->Object()) << "drawn above every view";
        EXPECT_FALSE(nextSlot.ActiveInHierarchy()) << "the next tile's model would show through";
        Frames(1);
        // One frame into the advert the countdown still shows the full 10.
        EXPECT_EQ(TextOf("AdvertCountdown"), "Reward in 10");
        // A second request while one shows fails at once.
        game->rewardedAds->Show(allowSkip, [&results](bool rewarded) { results.push_back(rewarded); });
        EXPECT_EQ(results, std::vector<bool>{false});
        // Before SKIP_AFTER there is nothing to click, on the skippable placement either.
        EXPECT_FALSE(Click("AdvertSkip"));
        Seconds(HouseAdvert::SKIP_AFTER + 0.1f);
        EXPECT_EQ(TextOf("AdvertCountdown"), "Reward in 7");
        EXPECT_EQ(FindActive("AdvertSkip") != nullptr, allowSkip);
        EXPECT_EQ(FindActive("AdvertClose"), nullptr);
        if (allowSkip) {
            ASSERT_TRUE(Click("AdvertSkip"));
            EXPECT_EQ(results, (std::vector<bool>{false, true}));
        } else {
            // Added to the wait above, this comes to SECONDS + 0.1, just past the end, where the
            // close button replaces the countdown's wait.
            Seconds(HouseAdvert::SECONDS - HouseAdvert::SKIP_AFTER);
            EXPECT_EQ(FindActive("AdvertSkip"), nullptr);
            EXPECT_NE(FindActive("Dragon"), nullptr) << "hatched by the end";
            ASSERT_TRUE(Click("AdvertClose"));
            EXPECT_EQ(results, (std::vector<bool>{false, true}));
        }
        // The advert is looked for one frame after the click, when it must be gone and the next
        // tile's slot back.
        Frames(1);
        EXPECT_EQ(Advert(), nullptr);
        EXPECT_TRUE(nextSlot.ActiveInHierarchy());
    }
}

TEST_F(HouseAdvertTest, AWatchedAdvertOpensTheAdvertChestFromTheShop) {
    Start();
    game->views->Open(View::Shop, true);
    Seconds(1.0f);
    ASSERT_TRUE(Click("AdChest"));
    EXPECT_EQ(game->views->topMostView(), View::LoadingSpinner);
    // The chest is counted on the click, before the advert has been watched.
    EXPECT_EQ(game->data.stats.adChestsOpenedToday, 1);
    ASSERT_NE(Advert(), nullptr);
    // The chest asks for the placement that cannot be skipped, so the whole advert has to run
    // before it opens.
    EXPECT_FALSE(Advert()->allowSkip);
    Seconds(HouseAdvert::SECONDS + 0.1f);
    // Read when the time is up but the advert still open, which shows that the count rises on
    // closing.
    const int adsCompleted = game->data.stats.totalAdsWatched;
    ASSERT_TRUE(Click("AdvertClose"));
    EXPECT_EQ(game->data.stats.totalAdsWatched, adsCompleted + 1);
    EXPECT_NE(game->views->topMostView(), View::LoadingSpinner);
    EXPECT_EQ(Toast(), "");
}

// The advert shows the game's own models on its stage: gems, then the egg,
// then the dragon, each standing where its place shows; none is left behind.
TEST_F(HouseAdvertTest, TheAdvertPlaysWithTheGamesGemEggAndDragonModels) {
    Start();
    game->rewardedAds->Show(false, [](bool) {});
    ASSERT_NE(Advert(), nullptr);
    const platform::Camera* camera = platform::Camera::Main(loop.GetScene());
    ASSERT_NE(camera, nullptr);
    const struct {
        float at;  // seconds into the advert
        const char* shown;
        const char* gone;
    } cases[] = {{0.3f, "GemA", "Dragon"}, {1.6f, "Squashed", "Egg"}, {5.0f, "Egg", "GemA"}, {8.0f, "Dragon", "Egg"}};
    // Handles, not pointers: a model whose part is over may be gone by the next case.
    std::vector<platform::Handle<platform::SceneObject>> handles;
    float now = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The times are counted from the advert's start, so each round waits only for the
        // difference: from 1.6 to 5.0 that is 3.4 seconds.
        Seconds(c.at - now);
        now = c.at;
        const HouseAdvert::Actor* actor = Advert()->ActorOn(c.shown);
        ASSERT_NE(actor, nullptr);
        ASSERT_TRUE(actor->model->ActiveSelf());
        EXPECT_NE(actor->model->GetComponentInChildren<platform::MeshRenderer>(), nullptr);
        // The centre is given in the model's own space, so it is scaled, turned and moved into the
        // world. Taking the scale from x alone relies on the model being scaled evenly.
        const glm::vec3 middle =
            actor->model->Position() + actor->model->localRotation * (actor->centre * actor->model->localScale.x);
        const glm::vec2 seen = camera->WorldToScreenPoint(middle);
        const glm::vec2 place = actor->place->ScreenRect().Center();
        // The model's middle must appear within two pixels of its place on the canvas, although
        // the two are positioned in different spaces.
        EXPECT_NEAR(seen.x, place.x, 2.0f);
        EXPECT_NEAR(seen.y, place.y, 2.0f);
        const HouseAdvert::Actor* gone = Advert()->ActorOn(c.gone);
        EXPECT_TRUE(gone == nullptr || !gone->model->ActiveSelf()) << c.gone;
        handles.push_back(actor->model->GetHandle());
    }
    // Brings the advert from 8.0 to 10.5 seconds, by which time it can be closed.
    Seconds(2.5f);
    ASSERT_TRUE(Click("AdvertClose"));
    Frames(1);
    // A handle gives null once its object is destroyed, so a model that was merely hidden would
    // fail here.
    for (const auto& handle : handles) EXPECT_EQ(handle.Get(), nullptr);
}

}  // namespace
}  // namespace quillmere::views::test
