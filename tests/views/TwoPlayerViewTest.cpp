/*
 * Checks the two-player scene, which is built by Load and not by showing the view; once built, it
 * is hidden and shown along with the view, and AnimateIn brings the camera to its place.
 */
#include "views/online/TwoPlayerView.h"

#include "OnlineViewsFixture.h"
#include "game/CameraAnimation.h"

namespace quillmere::viewtest {
namespace {

TEST_F(OnlineViewsTest, TheMatchStaysUnloadedUntilAskedAndThenFacesTwoDragons) {
    Start();
    auto* view = game->views->Get<TwoPlayerView>(View::TwoPlayer);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(&view->Object(), &game->Object()) << "on the controller's object";
    view->Visible(true, false);
    EXPECT_FALSE(view->loaded);
    EXPECT_EQ(loop.GetScene().Find("TwoPlayerMatch"), nullptr);

    StoredGame(*game).avatar = 2;
    view->Load();
    ASSERT_TRUE(view->parent);
    std::vector<glm::vec3> dragons;
    for (platform::SceneObject* child : view->parent->Children()) {
        // Dragons are told apart from the other children by name. Their order counts: the left one
        // has to come first.
        if (child->Name().find("dragon") != std::string::npos) dragons.push_back(child->Position());
    }
    EXPECT_EQ(dragons, (std::vector<glm::vec3>{TwoPlayerView::leftPlayerPosition, TwoPlayerView::rightPlayerPosition}));
    view->Visible(false, false);
    EXPECT_FALSE(view->parent->ActiveSelf());
    view->Visible(true, false);
    EXPECT_TRUE(view->parent->ActiveSelf());

    view->AnimateIn();
    Seconds(0.6f);
    const platform::SceneObject& camera = game->camera->Object();
    // Compared by distance with a small tolerance, as the animated position need not match to the
    // last bit.
    EXPECT_NEAR(glm::distance(camera.localPosition, TwoPlayerView::cameraPosition), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace quillmere::viewtest
