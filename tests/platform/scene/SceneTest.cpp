/*
 * Checks the scene graph with no window: lookup, callback order, activation down the hierarchy,
 * deferred destruction, handles and world placement. The lifecycle tests attach a component that
 * records its callbacks, step the loop frame by frame and compare the whole journal, so an extra,
 * missing or misplaced callback fails them. Where only later callbacks matter, the journal is
 * cleared first.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"

namespace quillmere::platform {
namespace {

// Writes each callback into a shared journal as "<name>.<callback>".
class Probe final : public Component {
public:
    Probe(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}

protected:
    void OnEnable() override { journal_.push_back(name_ + ".enable"); }
    void Start() override { journal_.push_back(name_ + ".start"); }
    void Update() override { journal_.push_back(name_ + ".update"); }
    void LateUpdate() override { journal_.push_back(name_ + ".late"); }
    void OnDisable() override { journal_.push_back(name_ + ".disable"); }
    void OnDestroy() override { journal_.push_back(name_ + ".destroy"); }

private:
    // Held by reference, so the vector must outlive the probes that write to it.
    std::vector<std::string>& journal_;
    std::string name_;
};

class SceneTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // first: the scene's teardown still writes to it
    HeadlessBackend backend{0.125f};
    // Built on the backend above. Members are destroyed in reverse order, so the loop goes first,
    // while the backend and the journal are still alive.
    FrameLoop loop{backend};
    Scene& scene = loop.GetScene();
};

TEST_F(SceneTest, FindsObjectsByNameAndPath) {
    SceneObject& canvas = scene.CreateObject("Canvas");
    SceneObject& shop = scene.CreateObject("Shop", &canvas);
    SceneObject& panel = scene.CreateObject("Panel", &shop);
    SceneObject& close = scene.CreateObject("ClosePopUp", &panel);
    SceneObject& other = scene.CreateObject("ClosePopUp", &canvas);  // later in depth-first order
    panel.SetActive(false);  // inactive objects are found too

    // The search goes Canvas, Shop, Panel and reaches the deep match before Canvas's own second
    // child of the same name.
    EXPECT_EQ(canvas.FindRecursive("ClosePopUp"), &close);
    EXPECT_EQ(scene.FindRecursive("ClosePopUp"), &close);
    EXPECT_EQ(scene.FindRecursive("Canvas"), &canvas);
    EXPECT_EQ(canvas.Find("Shop/Panel/ClosePopUp"), &close);
    // A path without a slash looks at direct children only, so this gives the shallow object where
    // the recursive search gave the deep one.
    EXPECT_EQ(canvas.Find("ClosePopUp"), &other);
    EXPECT_EQ(scene.Find("Canvas/Shop"), &shop);
    EXPECT_EQ(canvas.Find("Shop/Missing"), nullptr);
    EXPECT_EQ(canvas.FindRecursive("Missing"), nullptr);
    EXPECT_EQ(close.FindRecursive("ClosePopUp"), nullptr);  // not itself
}

TEST_F(SceneTest, CallbacksRunInFrameOrder) {
    SceneObject& object = scene.CreateObject("A");
    object.AddComponent<Probe>(journal, "a");
    // Enabling happens inside AddComponent, before any frame; Start waits for the first frame and
    // is not repeated in the second.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enable"}));
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enable", "a.start", "a.update", "a.late", "a.update", "a.late"}));
}

TEST_F(SceneTest, ActivationFollowsTheHierarchy) {
    SceneObject& parent = scene.CreateObject("Parent");
    SceneObject& child = scene.CreateObject("Child", &parent);
    child.AddComponent<Probe>(journal, "c");
    // Drops the enable recorded when the probe was added.
    journal.clear();

    parent.SetActive(false);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    loop.RunFrame();  // no Start or Update while inactive
    // The child is already inactive through its parent, so clearing its own flag records no second
    // disable.
    child.SetActive(false);
    parent.SetActive(true);  // the child stays off by its own flag
    EXPECT_FALSE(child.ActiveInHierarchy());
    // Both flags are now true, which records the enable. Start follows in the next frame, because
    // the frame run while inactive did not use it up.
    child.SetActive(true);
    loop.RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"c.disable", "c.enable", "c.start", "c.update", "c.late"}));

    // A child made under an inactive parent starts inactive.
    parent.SetActive(false);
    SceneObject& late = scene.CreateObject("Late", &parent);
    EXPECT_FALSE(late.ActiveInHierarchy());
}

TEST_F(SceneTest, DisablingAComponentStopsItsCallbacks) {
    SceneObject& object = scene.CreateObject("A");
    Probe& probe = object.AddComponent<Probe>(journal, "a");
    loop.RunFrame();
    journal.clear();
    probe.SetEnabled(false);
    loop.RunFrame();
    probe.SetEnabled(true);
    // No frame runs after the component is enabled again, so the journal ends with the enable, and
    // the frame run while it was disabled added nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.disable", "a.enable"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
    SceneObject& parent = scene.CreateObject("Parent");
    SceneObject& child = scene.CreateObject("Child", &parent);
    child.AddComponent<Probe>(journal, "c");
    // Handles are taken up front because the references can't be used to ask about the objects
    // once they are gone.
    const Handle<SceneObject> parentHandle = parent.GetHandle();
    const Handle<SceneObject> childHandle = child.GetHandle();
    // Gets the probe's Start out of the way, so the next frame begins with its Update.
    loop.RunFrame();
    journal.clear();

    // Destroyed during a frame by another component's Update.
    class Destroyer final : public Component {
    public:
        explicit Destroyer(SceneObject& target) : target_(target) {}
        void Update() override { GetScene().Destroy(target_); }

    private:
        // Valid only until the target is removed at the end of the frame, so the test runs no
        // second frame with the destroyer still in the scene.
        SceneObject& target_;
    };
    scene.CreateObject("Killer").AddComponent<Destroyer>(parent);
    loop.RunFrame();  // the destroyer starts this frame, destroys at its first Update
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(scene.FindRecursive("Child"), nullptr);
    // The child had its Update before the destroyer's; nothing after that.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.update", "c.disable", "c.destroy"}));
}

TEST_F(SceneTest, DestroyedObjectIsStillReachableUntilTheFrameEnds) {
    SceneObject& object = scene.CreateObject("A");
    const Handle<SceneObject> handle = object.GetHandle();
    scene.Destroy(object);
    EXPECT_TRUE(handle);
    // A handle to an object awaiting removal still resolves, so a true handle alone doesn't mean
    // the object will survive the frame.
    EXPECT_TRUE(handle->IsDestroyed());
    EXPECT_EQ(scene.ObjectCount(), 1u);
    loop.RunFrame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 0u);

    // The freed slot is reused, but the old handle does not reach the new object.
    SceneObject& next = scene.CreateObject("B");
    EXPECT_FALSE(handle);
    EXPECT_TRUE(next.GetHandle());
    EXPECT_FALSE(next.GetHandle() == handle);
}

TEST_F(SceneTest, DestroyingOneComponentLeavesTheObject) {
    SceneObject& object = scene.CreateObject("A");
    Probe& probe = object.AddComponent<Probe>(journal, "a");
    const Handle<Probe> handle = probe.GetHandle<Probe>();
    scene.Destroy(probe);
    // The lookup skips the component as soon as it is marked, before the frame that removes it.
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
    loop.RunFrame();
    EXPECT_FALSE(handle);
    EXPECT_TRUE(object.GetHandle());
    EXPECT_TRUE(object.Components().empty());
    // There is no start or update, because the probe was destroyed before its first frame; disable
    // and destroy still run.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enable", "a.disable", "a.destroy"}));
}

TEST_F(SceneTest, WorldPlacementComposesParents) {
    SceneObject& parent = scene.CreateObject("Parent");
    parent.localPosition = {10.0f, 0.0f, 0.0f};
    parent.localScale = glm::vec3(2.0f);
    parent.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    SceneObject& child = scene.CreateObject("Child", &parent);
    child.localPosition = {1.0f, 0.0f, 0.0f};

    // Scale, then rotate, then translate: (1, 0, 0) doubles to (2, 0, 0), a quarter turn about z
    // makes it (0, 2, 0), and the parent's position gives (10, 2, 0).
    const glm::vec3 world = child.Position();
    EXPECT_NEAR(world.x, 10.0f, 1e-5f);
    EXPECT_NEAR(world.y, 2.0f, 1e-5f);
    EXPECT_NEAR(child.LossyScale().x, 2.0f, 1e-6f);

    // The inverse path: (10, 4, 0) less the parent's position is (0, 4, 0), turned back is (4, 0,
    // 0), and halved is (2, 0, 0).
    child.SetPosition({10.0f, 4.0f, 0.0f});
    EXPECT_NEAR(child.localPosition.x, 2.0f, 1e-5f);
    EXPECT_NEAR(child.localPosition.y, 0.0f, 1e-5f);

    // Reparenting keeps the world placement by default.
    child.SetParent(nullptr);
    // Without a parent, local values are world values, so the inherited scale of 2 moves into the
    // child's own scale.
    EXPECT_NEAR(child.localPosition.x, 10.0f, 1e-5f);
    EXPECT_NEAR(child.localPosition.y, 4.0f, 1e-5f);
    EXPECT_NEAR(child.localScale.x, 2.0f, 1e-5f);
    EXPECT_EQ(scene.Roots().size(), 2u);
}

TEST_F(SceneTest, ClearDestroysEverythingAndInvalidatesHandles) {
    SceneObject& root = scene.CreateObject("Root");
    root.AddComponent<Probe>(journal, "r");
    const Handle<SceneObject> handle = scene.CreateObject("Leaf", &root).GetHandle();
    // Takes effect at once, with no frame needed, and so no start is recorded below.
    scene.Clear();
    EXPECT_FALSE(handle);
    EXPECT_TRUE(scene.Roots().empty());
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.enable", "r.disable", "r.destroy"}));
}

}  // namespace
}  // namespace quillmere::platform
