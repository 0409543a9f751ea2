/*
 * Checks an ObjectPool that makes copies through a function or a named resource, hands them out
 * with Get and takes them back with Return. Returned copies wait inactive on a stack, so the last
 * one returned is the first to be reused. The pool can also remember the copies it hands out and
 * return or destroy them as a group. Destruction by the scene is completed when a frame runs, so
 * tests run one before they expect a handle to be empty.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"
#include "platform/resources/ObjectPool.h"

namespace quillmere::platform {
namespace {

class ObjectPoolTest : public ::testing::Test {
protected:
    HeadlessBackend backend{0.125f};
    FrameLoop loop{backend};
    Scene& scene = loop.GetScene();
    int made = 0;
    // Each copy is made somewhere else than the origin, turned and scaled, so
    // that the pool's own placement shows.
    ObjectPool pool{[this](Scene& into, SceneObject* parent) -> SceneObject& {
                        // The running number tells how many copies were really made, and it gives
                        // each copy the name that the log test expects.
                        SceneObject& copy = into.CreateObject("Gem " + std::to_string(++made), parent);
                        copy.localPosition = {3.0f, 4.0f, 5.0f};
                        copy.localRotation = glm::angleAxis(1.0f, glm::vec3(0.0f, 0.0f, 1.0f));
                        copy.localScale = glm::vec3(2.0f);
                        return copy;
                    },
                    scene};
};

bool IsRoot(const Scene& scene, const SceneObject& object) {
    const auto& roots = scene.Roots();
    // Both sides of the relation are checked: the object has no parent, and the scene lists it
    // among its roots.
    return object.Parent() == nullptr && std::find(roots.begin(), roots.end(), &object) != roots.end();
}

TEST_F(ObjectPoolTest, ANewCopyIsActiveAtTheOriginAndAReturnedOneComesBackReset) {
    SceneObject& board = scene.CreateObject("Board");
    // The offset gives the return below something to prove: a copy left under the board with its
    // local position cleared would still be at x = 10.
    board.localPosition = {10.0f, 0.0f, 0.0f};
    SceneObject& copy = pool.Get();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(copy.ActiveSelf());
    EXPECT_EQ(copy.Position(), glm::vec3(0.0f));
    EXPECT_EQ(copy.Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(copy.localScale, glm::vec3(2.0f));  // the source's own scale stays

    copy.SetParent(&board);
    copy.localPosition = {1.0f, 2.0f, 3.0f};
    copy.localRotation = glm::angleAxis(0.5f, glm::vec3(0.0f, 1.0f, 0.0f));
    copy.localScale = glm::vec3(0.25f);
    pool.Return(copy);
    EXPECT_TRUE(IsRoot(scene, copy));
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_EQ(copy.Position(), glm::vec3(0.0f));
    EXPECT_EQ(copy.Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Return sets the scale to 1, not back to the 2 that the copy was made with.
    EXPECT_EQ(copy.localScale, glm::vec3(1.0f));
    EXPECT_EQ(pool.Count(), 1u);

    EXPECT_EQ(&pool.Get(), &copy);  // reused, not made again
    EXPECT_TRUE(copy.ActiveSelf());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(pool.Count(), 0u);
}

TEST_F(ObjectPoolTest, ReturningACopyTwiceLogsAndLeavesOneCopyInThePool) {
    SceneObject& copy = pool.Get();
    const Log::Capture log;
    pool.Return(copy);
    pool.Return(copy);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Gem 1 is already on ObjectPool"}));
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_EQ(&pool.Get(), &copy);
    EXPECT_NE(&pool.Get(), &copy);  // the second Get has to make one
    EXPECT_EQ(made, 2);
}

TEST_F(ObjectPoolTest, GetSkipsCopiesDestroyedBySomeoneElse) {
    SceneObject& gone = pool.Get();
    SceneObject& going = pool.Get();
    SceneObject& kept = pool.Get();
    // Returned first, this copy lies at the bottom of the stack, so Get has to pass both of the
    // others before it reaches it.
    pool.Return(kept);
    pool.Return(gone);
    scene.Destroy(gone);
    loop.RunFrame();  // gone is gone for good; going is only doomed
    pool.Return(going);
    scene.Destroy(going);
    // Count includes the destroyed copies until Get comes across them and drops them.
    EXPECT_EQ(pool.Count(), 3u);
    EXPECT_EQ(&pool.Get(), &kept);
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_EQ(made, 3);
}

TEST_F(ObjectPoolTest, ReferencesAreReturnedOrDestroyedTogether) {
    SceneObject& a = pool.GetAndKeepReference();
    SceneObject& b = pool.GetAndKeepReference();
    SceneObject& c = pool.GetAndKeepReference();
    pool.Return(b);  // a reference returned by hand is forgotten
    EXPECT_EQ(pool.GetReferences(), (std::vector<Handle<SceneObject>>{a.GetHandle(), c.GetHandle()}));
    // The two remembered copies go back in order, a and then c, on top of b.
    pool.ReturnReferencesBackToPool();
    EXPECT_TRUE(pool.GetReferences().empty());
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(c.ActiveSelf());
    EXPECT_EQ(pool.Count(), 3u);

    // Destroying: the remembered copies, the stacked ones, or both.
    const Handle<SceneObject> stackedA = a.GetHandle();
    // Handles are used from here on because the objects are about to be destroyed, after which the
    // plain references may no longer be touched.
    const Handle<SceneObject> out = pool.GetAndKeepReference().GetHandle();  // c, the last returned
    pool.DestroyReferences();
    EXPECT_TRUE(pool.GetReferences().empty());
    loop.RunFrame();
    EXPECT_FALSE(out);
    EXPECT_TRUE(stackedA);
    // What stays on the stack is a and b; destroying the remembered copies does not touch it.
    EXPECT_EQ(pool.Count(), 2u);
    pool.DestroyPool();
    loop.RunFrame();
    EXPECT_FALSE(stackedA);
    EXPECT_EQ(pool.Count(), 0u);

    const Handle<SceneObject> kept = pool.GetAndKeepReference().GetHandle();
    const Handle<SceneObject> stacked = pool.Get().GetHandle();
    pool.Return(*stacked);
    pool.DestroyAll();
    loop.RunFrame();
    EXPECT_FALSE(kept);
    EXPECT_FALSE(stacked);
    EXPECT_TRUE(pool.GetReferences().empty());
}

TEST_F(ObjectPoolTest, ReturnedCopiesWaitUnderTheirParentWhileItExists) {
    SceneObject& shelf = scene.CreateObject("Shelf");
    shelf.localPosition = {0.0f, -50.0f, 0.0f};
    pool.parentOfDisabledGameobjects = shelf.GetHandle();
    SceneObject& copy = pool.Get();
    pool.Return(copy);
    EXPECT_EQ(copy.Parent(), &shelf);
    EXPECT_EQ(copy.Position(), glm::vec3(0.0f));  // the world origin, not the shelf's
    // Getting it back does not move it out.
    EXPECT_EQ(pool.Get().Parent(), &shelf);
    // The copy is taken out first because destroying the shelf would destroy its children too.
    copy.SetParent(nullptr);

    scene.Destroy(shelf);
    loop.RunFrame();
    // The pool holds a handle to the shelf, so it can tell that the shelf is gone and leave the
    // copy at the root.
    pool.Return(copy);
    EXPECT_TRUE(IsRoot(scene, copy));
}

TEST_F(ObjectPoolTest, APoolOfAResourceOutlivesASceneReload) {
    Resources resources;
    resources.Register("_Effects/Heart", [](Scene& into, SceneObject* parent) -> SceneObject& {
        return into.CreateObject("Heart", parent);
    });
    ObjectPool hearts("_Effects/Heart", resources, scene, 2);
    EXPECT_EQ(hearts.Count(), 2u);
    // The count of 2 passed to the constructor makes these copies before the first Get.
    EXPECT_EQ(scene.ObjectCount(), 2u);
    SceneObject& heart = hearts.Get();
    EXPECT_EQ(heart.Name(), "Heart");
    EXPECT_TRUE(heart.ActiveSelf());

    // One copy is handed out and one is waiting when the scene is cleared. The reference to the
    // first must not be used after this.
    scene.Clear();
    EXPECT_EQ(hearts.Get().Name(), "Heart");  // made anew: both old copies are gone
    EXPECT_EQ(scene.ObjectCount(), 1u);

    const Log::Capture log;
    ObjectPool missing("_Effects/Missing", resources, scene);
    // A missing resource still yields an object, named after the path, so the caller gets a valid
    // reference.
    SceneObject& standIn = missing.Get();
    EXPECT_EQ(standIn.Name(), "_Effects/Missing");
    EXPECT_TRUE(log.Contains("Resource not found: _Effects/Missing"));
}

}  // namespace
}  // namespace quillmere::platform
