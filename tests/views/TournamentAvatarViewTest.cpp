/*
 * Follows the dragon above a tournament board through its life: loaded with the level from the
 * player's avatar, made to smile by a tap, and removed together with its shadow when the level
 * ends.
 */
#include "views/online/TournamentAvatarView.h"

#include "OnlineViewsFixture.h"
#include "animation/AnimateFlyUp.h"
#include "platform/render/Animator.h"
#include "platform/render/BoxCollider.h"

namespace quillmere::viewtest {
namespace {

TEST_F(OnlineViewsTest, ThePlayersDragonStandsAboveTheTournamentAndSmilesWhenTapped) {
    Start();
    // Has to be set before LoadLevel, because the dragon is already loaded when that call returns.
    StoredGame(*game).avatar = 3;
    game->LoadLevel(TournamentBoard(), false);
    auto* view = game->views->Get<TournamentAvatarView>(View::TournamentAvatar);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->assetsLoaded);
    ASSERT_NE(view->avatar, nullptr);
    EXPECT_EQ(view->Object().Name(), "TournamentAvatarView");
    EXPECT_EQ(view->avatar->Parent(), &view->Object());
    EXPECT_EQ("_Dragons/" + view->avatar->Name(), *Dragons::LoadDragon(Avatars::AvatarToGem(3))) << "avatar 3's dragon";
    EXPECT_EQ(view->avatar->Position(), TournamentAvatarView::POSITION);
    EXPECT_EQ(view->avatar->localScale, glm::vec3(TournamentAvatarView::SCALE));
    ASSERT_NE(view->shadow, nullptr);
    EXPECT_EQ(view->shadow->Position(), TournamentAvatarView::POSITION);
    ASSERT_NE(view->animator, nullptr);

    // Loaded once while it shows.
    view->LoadAssets(-1);
    // The second LoadAssets must add nothing: the view keeps two children, the dragon and its
    // shadow.
    int dragons = 0;
    for (platform::SceneObject* child : view->Object().Children()) dragons += child == view->avatar ? 1 : 0;
    EXPECT_EQ(view->Object().Children().size(), 2u);
    EXPECT_EQ(dragons, 1);

    const auto* box = view->avatar->GetComponent<platform::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The collider's centre is given in the dragon's own space, so it is turned into a world point
    // first.
    Tap(view->avatar->TransformPoint(box->center));
    EXPECT_EQ(view->animator->CurrentState(), "Smile");
    int hearts = 0;
    // Hearts are looked for among the scene's roots, as they are not children of the view.
    for (platform::SceneObject* root : loop.GetScene().Roots()) hearts += root->GetComponent<AnimateFlyUp>() != nullptr;
    EXPECT_EQ(hearts, 1);

    game->EndLevel(true);
    EXPECT_FALSE(view->assetsLoaded);
    EXPECT_EQ(view->avatar, nullptr);
    // The view lets go of its pointer at once, but the objects are looked for only after another
    // frame.
    Frames(1);
    EXPECT_TRUE(view->Object().Children().empty()) << "the dragon and its shadow are gone";
}

}  // namespace
}  // namespace quillmere::viewtest
