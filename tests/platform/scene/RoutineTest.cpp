/*
 * Checks routines, which are coroutines that a component starts and the scene resumes frame by
 * frame. StartRoutine runs the body up to its first wait at once; later steps run between Update
 * and LateUpdate. A routine ends by finishing, by being stopped, or when its host is destroyed or
 * its object becomes inactive, and its local objects are then destroyed. The bodies write to a
 * journal, so the tests can compare what ran, in which order and in which frame. Handles tell
 * whether a routine is still running.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/loop/FrameLoop.h"

namespace quillmere::platform {
namespace {

class Host final : public Component {};

// Appends to a journal when it goes out of scope (the routine's frame died).
struct Sentinel {
    // The journal is held by reference, so it must outlive the coroutine that owns this object.
    std::vector<std::string>& journal;
    ~Sentinel() { journal.push_back("unwound"); }
};

class RoutineTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // first: routines ended at teardown still write to it
    // 1/64 s is exact in binary, so the clock sums without rounding.
    HeadlessBackend backend{1.0f / 64.0f};
    FrameLoop loop{backend};
    Scene& scene = loop.GetScene();
    SceneObject& object = scene.CreateObject("Host");
    Host& host = object.AddComponent<Host>();

    std::int64_t Frame() const { return scene.GetTime().frameCount; }
};

// The coroutine keeps references to the journal and the clock, not copies. Both must live until
// the routine ends, and reading the clock after the wait gives the frame of the resumption.
Routine WaitThenMark(std::vector<std::string>& journal, float seconds, const Time& time) {
    journal.push_back("begin@" + std::to_string(time.frameCount));
    co_await WaitSeconds(seconds);
    journal.push_back("end@" + std::to_string(time.frameCount));
}

TEST_F(RoutineTest, BodyRunsAtOnceThenResumesWhenTheSecondsHavePassed) {
    loop.RunFrame();  // frame 1
    const RoutineHandle handle = host.StartRoutine(WaitThenMark(journal, 0.2f, scene.GetTime()));
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"begin@1"}));
    // 0.2 s is 12.8 frames of 1/64 s: the routine resumes on the 13th frame after.
    loop.Run(12);
    // Still just the first entry: frame 13 is 12/64 = 0.1875 s after the start, short of 0.2 s.
    EXPECT_EQ(journal.size(), 1u);
    loop.RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"begin@1", "end@14"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(scene.Routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitFramesAndNextFrame) {
    auto body = [](std::vector<std::int64_t>& frames, const Time& time) -> Routine {
        frames.push_back(time.frameCount);
        co_await WaitFrames(3);
        frames.push_back(time.frameCount);
        co_await NextFrame();
        frames.push_back(time.frameCount);
        co_await WaitFrames(0);  // no wait at all
        frames.push_back(time.frameCount);
    };
    std::vector<std::int64_t> frames;
    host.StartRoutine(body(frames, scene.GetTime()));
    loop.Run(10);
    // The routine starts before any frame, at count 0. It resumes at 3 and at 4, and the wait of
    // zero frames goes straight on within frame 4.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 3, 4, 4}));
}

TEST_F(RoutineTest, ResumesBetweenUpdateAndLateUpdate) {
    class Order final : public Component {
    public:
        explicit Order(std::vector<std::string>& journal) : journal_(journal) {}
        void Update() override { journal_.push_back("update"); }
        void LateUpdate() override { journal_.push_back("late"); }

    private:
        std::vector<std::string>& journal_;
    };
    Order& order = scene.CreateObject("Order").AddComponent<Order>(journal);
    auto body = [](std::vector<std::string>& out) -> Routine {
        // Without this wait the line below would run inside StartRoutine, ahead of the first
        // Update, and would say nothing about the order within a frame.
        co_await NextFrame();
        out.push_back("routine");
    };
    order.StartRoutine(body(journal));
    loop.RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"update", "routine", "late"}));
}

Routine Guarded(std::vector<std::string>& journal) {
    // This entry is written whether the coroutine finishes or is destroyed while waiting. The
    // entry after the wait tells the two apart.
    Sentinel sentinel{journal};
    co_await WaitSeconds(1.0f);
    journal.push_back("after wait");
}

TEST_F(RoutineTest, HostStopsItsRoutinesWithoutRunningWhatFollows) {
    struct Case {
        const char* name;
        // One signature serves every way of stopping. The lambdas capture nothing, so they convert
        // to plain function pointers and get what they need as arguments.
        void (*stop)(Scene&, SceneObject&, Host&, const RoutineHandle&);
    };
    const Case cases[] = {
        {"deactivate host object", [](Scene&, SceneObject& o, Host&, const RoutineHandle&) { o.SetActive(false); }},
        {"deactivate a parent",
         [](Scene&, SceneObject& o, Host&, const RoutineHandle&) { o.Parent()->SetActive(false); }},
        {"destroy host object", [](Scene& s, SceneObject& o, Host&, const RoutineHandle&) { s.Destroy(o); }},
        {"destroy a parent", [](Scene& s, SceneObject& o, Host&, const RoutineHandle&) { s.Destroy(*o.Parent()); }},
        {"destroy host component", [](Scene& s, SceneObject&, Host& h, const RoutineHandle&) { s.Destroy(h); }},
        {"stop through handle", [](Scene&, SceneObject&, Host& h, const RoutineHandle& r) { h.StopRoutine(r); }},
        {"stop all", [](Scene&, SceneObject&, Host& h, const RoutineHandle&) { h.StopAllRoutines(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        SceneObject& parent = scene.CreateObject("Parent");
        // Two of the cases destroy the parent, so it is followed by handle and destroyed at the
        // end of the round just when it still exists.
        const Handle<SceneObject> parentHandle = parent.GetHandle();
        SceneObject& child = scene.CreateObject("Child", &parent);
        Host& childHost = child.AddComponent<Host>();
        const RoutineHandle handle = childHost.StartRoutine(Guarded(journal));
        // Three frames are 3/64 s, so the routine is certainly still in its wait of 1 s when it is
        // stopped.
        loop.Run(3);
        ASSERT_TRUE(handle.IsRunning());
        c.stop(scene, child, childHost, handle);
        EXPECT_FALSE(handle.IsRunning());
        // Checked before another frame runs: the coroutine's locals are gone as soon as the host
        // is stopped, even where destroying the object itself is finished later.
        EXPECT_EQ(journal, (std::vector<std::string>{"unwound"}));
        loop.Run(100);  // well past the 1 s wait
        EXPECT_EQ(journal, (std::vector<std::string>{"unwound"}));
        if (SceneObject* left = parentHandle.Get()) scene.Destroy(*left);  // some cases destroyed it already
        loop.RunFrame();
    }
}

TEST_F(RoutineTest, DisablingTheHostComponentKeepsItsRoutines) {
    const RoutineHandle handle = host.StartRoutine(Guarded(journal));
    host.SetEnabled(false);
    // 70 frames are about 1.09 s, enough for the wait of 1 s. A disabled component still lets its
    // routines go on, unlike an inactive object.
    loop.Run(70);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"after wait", "unwound"}));
}

TEST_F(RoutineTest, CannotStartOnAnInactiveHost) {
    object.SetActive(false);
    Log::Capture capture;
    // Calling the coroutine function does not run its body yet; StartRoutine does. As the start is
    // refused, the sentinel is never made and the journal has no entry from it either.
    const RoutineHandle handle = host.StartRoutine(Guarded(journal));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(capture.Contains("host \"Host\" is inactive"));
    EXPECT_TRUE(journal.empty());  // discarded before its body ran
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnHostEndsAtItsNextWait) {
    auto body = [](SceneObject& self, std::vector<std::string>& out) -> Routine {
        Sentinel sentinel{out};
        co_await NextFrame();
        // The routine is running at this moment, so its frame cannot be destroyed under it. It
        // goes on to its next wait and is ended there, which is why the rest of this step is still
        // written.
        self.SetActive(false);
        out.push_back("rest of the step");
        co_await NextFrame();
        out.push_back("next step");
    };
    const RoutineHandle handle = host.StartRoutine(body(object, journal));
    loop.Run(5);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"rest of the step", "unwound"}));
}

Routine Child(std::vector<std::string>& journal, const Time& time, int frames) {
    journal.push_back("child begins @" + std::to_string(time.frameCount));
    co_await WaitFrames(frames);
    journal.push_back("child ends @" + std::to_string(time.frameCount));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItInline) {
    auto parent = [](std::vector<std::string>& out, const Time& time) -> Routine {
        // The awaited routine has no handle of its own. It starts within this step, and when it
        // ends the parent goes on in the same frame, here frame 2.
        co_await Child(out, time, 2);
        out.push_back("parent resumes @" + std::to_string(time.frameCount));
        // With no frames to wait the child begins and ends inside the parent's step, so the last
        // four entries all carry frame 2.
        co_await Child(out, time, 0);  // ends at once: no frame passes
        out.push_back("parent ends @" + std::to_string(time.frameCount));
    };
    const RoutineHandle handle = host.StartRoutine(parent(journal, scene.GetTime()));
    loop.Run(5);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"child begins @0", "child ends @2", "parent resumes @2",
                                                 "child begins @2", "child ends @2", "parent ends @2"}));
}

TEST_F(RoutineTest, StoppingTheParentStopsTheAwaitedChild) {
    auto parent = [](std::vector<std::string>& out) -> Routine {
        Sentinel sentinel{out};
        // The parent waits inside the child, so stopping the parent's handle has to end two
        // coroutines, each with its own sentinel.
        co_await Guarded(out);
        out.push_back("parent after child");
    };
    const RoutineHandle handle = host.StartRoutine(parent(journal));
    loop.Run(2);
    host.StopRoutine(handle);
    // Long enough for the child's wait of 1 s to run out, had it survived the stop.
    loop.Run(100);
    // The child unwinds first (innermost), then the parent.
    EXPECT_EQ(journal, (std::vector<std::string>{"unwound", "unwound"}));
}

TEST_F(RoutineTest, RoutineStartedByARoutineWaitsForALaterFrame) {
    auto inner = [](std::vector<std::string>& out, const Time& time) -> Routine {
        out.push_back("inner @" + std::to_string(time.frameCount));
        co_await NextFrame();
        out.push_back("inner again @" + std::to_string(time.frameCount));
    };
    // This lambda has captures, and they live in the lambda object, not in the coroutine. The
    // object must therefore exist for as long as the routine runs, which it does until the test
    // ends.
    auto outer = [&](std::vector<std::string>& out, const Time& time) -> Routine {
        co_await NextFrame();
        // The inner body runs at once, inside this call, so its first entry comes before the outer
        // one. Its wait then lasts until frame 2, although routines are still being resumed in
        // frame 1.
        host.StartRoutine(inner(out, time));
        out.push_back("outer @" + std::to_string(time.frameCount));
    };
    host.StartRoutine(outer(journal, scene.GetTime()));
    loop.Run(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"inner @1", "outer @1", "inner again @2"}));
}

TEST_F(RoutineTest, CurrentTimeGivesTheSceneClock) {
    auto body = [](std::vector<float>& out) -> Routine {
        // Awaiting the clock passes no frame: the first time written is 0, before the loop has
        // run. The result is a reference, so each later read sees the clock as it moves on.
        const Time& time = co_await CurrentTime();
        for (int i = 0; i < 3; ++i) {
            out.push_back(static_cast<float>(time.runningTime));
            co_await NextFrame();
        }
    };
    std::vector<float> times;
    host.StartRoutine(body(times));
    loop.Run(3);
    // The third frame resumes the routine once more and ends the loop, so three values are
    // written. They can be compared exactly because multiples of 1/64 are exact in a float.
    EXPECT_EQ(times, (std::vector<float>{0.0f, 1.0f / 64.0f, 2.0f / 64.0f}));
}

TEST_F(RoutineTest, ManyRoutinesSurviveSlotReuse) {
    // Routines that end and start every frame keep reusing slots; old handles
    // must stay dead and the live count exact.
    std::vector<RoutineHandle> old;
    auto oneFrame = []() -> Routine { co_await NextFrame(); };
    for (int frame = 0; frame < 20; ++frame) {
        // Each round starts ten routines that end in the next frame. The handles are kept, 200
        // after the 20 rounds, while the live count goes from 10 back to 0 every time.
        for (int i = 0; i < 10; ++i) old.push_back(host.StartRoutine(oneFrame()));
        EXPECT_EQ(scene.Routines().Count(), 10u);
        loop.RunFrame();
        EXPECT_EQ(scene.Routines().Count(), 0u);
    }
    for (const RoutineHandle& handle : old) EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
}  // namespace quillmere::platform
