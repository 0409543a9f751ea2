/*
 * Walks through the offer to replace the running game with one saved in the cloud. The first close
 * only swaps the text for a warning and the second one closes the view, while the load button runs
 * the callback given to OfferCloudGame without closing it. A new offer starts again without the
 * warning.
 */
#include "views/online/LoadFromCloudView.h"

#include "OnlineViewsFixture.h"

namespace quillmere::viewtest {
namespace {

TEST_F(OnlineViewsTest, TheCloudGameIsLoadedOrRefusedAfterAWarning) {
    Start();
    GameData cloud = game->data;
    cloud.level = 42;
    int loads = 0;
    game->OfferCloudGame(cloud, [&loads]() { ++loads; });
    ASSERT_EQ(game->views->topMostView(), View::LoadCloudSave);
    BaseView& view = *game->views->Get(View::LoadCloudSave);
    EXPECT_EQ(TextOf(view.Object(), "LoadCloudSaveText"),
              "Found another saved game from the cloud!\n\nLoad the game from the cloud with level 42?");
    Seconds(0.5f);

    ASSERT_TRUE(Click(View::LoadCloudSave, "ClosePopUp"));
    EXPECT_EQ(game->views->topMostView(), View::LoadCloudSave) << "the first close only warns";
    EXPECT_EQ(TextOf(view.Object(), "LoadCloudSaveText"), "Warning!\n\nThe cloud saved game will be lost permanently!");
    Seconds(0.5f);
    ASSERT_TRUE(Click(View::LoadCloudSave, "LoadCloudSaveButton"));
    EXPECT_EQ(loads, 1) << "loading still works under the warning";
    ASSERT_TRUE(Click(View::LoadCloudSave, "ClosePopUp"));
    EXPECT_EQ(game->views->topMostView(), View::Level);

    // A closed offer is gone; the next one warns again before it closes.
    game->OfferCloudGame(cloud, [&loads]() { loads += 10; });
    Seconds(0.5f);
    ASSERT_TRUE(Click(View::LoadCloudSave, "ClosePopUp"));
    EXPECT_EQ(game->views->topMostView(), View::LoadCloudSave);
    Seconds(0.5f);
    ASSERT_TRUE(Click(View::LoadCloudSave, "LoadCloudSaveButton"));
    // One from the first offer plus ten from the second: the new callback ran once and the old one
    // did not run again.
    EXPECT_EQ(loads, 11);
}

}  // namespace
}  // namespace quillmere::viewtest
