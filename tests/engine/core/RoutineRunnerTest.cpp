// Routines: what they wait for, when they resume, and when they are stopped or dropped.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace {

using engine::GameObject;
using engine::Routine;
using engine::World;
using Lines = std::vector<std::string>;
using Wait = decltype(engine::nextFrame());

// The expected frames below depend on this length. For example, a wait of 0.12 s ends in the third
// frame, at 0.15 s.
constexpr float kFrame = 0.05f;

// Owner for the routines under test; they count their resumes in ticks.
struct Host : engine::Component {
    int ticks = 0;
};

// Records the frame it resumed in.
Routine resumeAfter(Wait wait, World& world, std::vector<std::int64_t>& resumedIn) {
    // The wait is moved into the routine, but the world and the list are held by reference and
    // must outlive it.
    co_await std::move(wait);
    resumedIn.push_back(world.time().frameCount);
}

TEST(Routines, EachWaitResumesInTheRightFrame) {
    struct Row {
        const char* what;
        float timeScale;
        // A function rather than a finished wait, so the wait is built when its row runs.
        std::function<Wait()> wait;
        std::int64_t resumesIn;  // -1: not within the frames stepped
    };
    // Frames count from 0. At full speed 0.12 s is passed at 0.15 s, in frame 2. At half speed
    // each frame adds 0.025 s, so it takes five, ending in frame 4. With time frozen the scaled
    // wait never ends, while the real-time one still ends in frame 2.
    const Row rows[] = {
        {"next frame", 1.0f, [] { return engine::nextFrame(); }, 0},
        {"no time at all", 1.0f, [] { return engine::wait(0.0); }, 0},
        {"scaled seconds", 1.0f, [] { return engine::wait(0.12); }, 2},
        {"scaled seconds, slowed", 0.5f, [] { return engine::wait(0.12); }, 4},
        {"scaled seconds, frozen", 0.0f, [] { return engine::wait(0.12); }, -1},
        {"real seconds, frozen", 0.0f, [] { return engine::waitRealtime(0.12); }, 2},
    };
    for (const Row& row : rows) {
        World world;
        world.time().timeScale = row.timeScale;
        Host& host = world.createObject("H").addComponent<Host>();
        std::vector<std::int64_t> resumed;
        // A nonzero id means the routine is suspended and still has something to wait for.
        EXPECT_NE(host.startRoutine(resumeAfter(row.wait(), world, resumed)), 0u) << row.what;
        for (int i = 0; i < 8; ++i)
            world.step(kFrame);
        const auto expected =
            row.resumesIn < 0 ? std::vector<std::int64_t>{} : std::vector{row.resumesIn};
        EXPECT_EQ(resumed, expected) << row.what;
        EXPECT_EQ(world.routines().running(), expected.empty() ? 1u : 0u) << row.what;
    }
}

struct Starter : engine::Component {
    std::function<void()> fn;
    void onUpdate() override {
        if (fn) std::exchange(fn, nullptr)();
    }
};

TEST(Routines, StartedInAFrameResumeInALaterOne) {
    World world;
    Starter& s = world.createObject("S").addComponent<Starter>();
    std::vector<std::int64_t> resumed;
    world.step(kFrame);
    s.fn = [&] {
        s.startRoutine(resumeAfter(engine::nextFrame(), world, resumed));
        s.startRoutine(resumeAfter(engine::wait(0.0), world, resumed));
        // The predicate is true from the outset and the wait above is for zero seconds, yet
        // neither may resume within the frame that started it.
        s.startRoutine(resumeAfter(engine::waitUntil([] { return true; }), world, resumed));
    };
    world.step(kFrame);  // frame 1: started before this frame's routine pass
    EXPECT_EQ(resumed, std::vector<std::int64_t>{});
    world.step(kFrame);
    EXPECT_EQ(resumed, (std::vector<std::int64_t>{2, 2, 2}));
}

TEST(Routines, WaitUntilAndWhileFollowTheirPredicate) {
    World world;
    Host& host = world.createObject("H").addComponent<Host>();
    bool ready = false;
    std::vector<std::int64_t> until;
    std::vector<std::int64_t> whileNot;
    // One predicate is the negation of the other, so both routines must resume in the same frame.
    host.startRoutine(resumeAfter(engine::waitUntil([&] { return ready; }), world, until));
    host.startRoutine(resumeAfter(engine::waitWhile([&] { return !ready; }), world, whileNot));
    for (int i = 0; i < 3; ++i)
        world.step(kFrame);
    EXPECT_TRUE(until.empty());
    // Frames 0 to 2 have passed. The flag changes between frames, so frame 3 is the first to see
    // it.
    ready = true;
    world.step(kFrame);
    EXPECT_EQ(until, (std::vector<std::int64_t>{3}));
    EXPECT_EQ(whileNot, (std::vector<std::int64_t>{3}));
}

// An operation the test completes by hand. Progress stays at one half until then.
struct FakeOperation : engine::AsyncOperation {
    bool done = false;
    float progress() const override { return done ? 1.0f : 0.5f; }
    bool isDone() const override { return done; }
};

TEST(Routines, WaitForAnOperation) {
    World world;
    Host& host = world.createObject("H").addComponent<Host>();
    auto op = std::make_shared<FakeOperation>();
    std::vector<std::int64_t> resumed;
    std::vector<std::int64_t> resumedOnNothing;
    host.startRoutine(resumeAfter(engine::waitFor(op), world, resumed));
    // With no operation to wait for, the wait ends in the next frame, here frame 0, instead of
    // hanging.
    host.startRoutine(resumeAfter(engine::waitFor(nullptr), world, resumedOnNothing));
    world.step(kFrame);
    world.step(kFrame);
    EXPECT_TRUE(resumed.empty());
    EXPECT_EQ(resumedOnNothing, (std::vector<std::int64_t>{0}));
    op->done = true;
    world.step(kFrame);
    EXPECT_EQ(resumed, (std::vector<std::int64_t>{2}));
}

// co_return is what makes this a routine, as its body has no wait.
Routine innermost(Lines& log) {
    log.push_back("innermost");  // finishes without suspending
    co_return;
}

Routine inner(Lines& log) {
    log.push_back("inner.begin");
    co_await engine::nextFrame();
    log.push_back("inner.mid");
    // The awaited routine finishes without suspending, so inner goes on in the same frame and its
    // 0.07 s wait begins there.
    co_await innermost(log);
    co_await engine::wait(0.07);
    log.push_back("inner.end");
}

Routine outer(Lines& log) {
    log.push_back("outer.begin");
    co_await inner(log);
    // Runs in the same frame as inner's last line: the return to the parent costs no extra frame.
    log.push_back("outer.after");
    co_await engine::nextFrame();
    log.push_back("outer.end");
}

TEST(Routines, NestedRoutinesRunToTheirEndInsideTheirParent) {
    World world;
    Host& host = world.createObject("H").addComponent<Host>();
    Lines log;
    host.startRoutine(outer(log));
    const Lines perFrame[] = {
        {"outer.begin", "inner.begin"},  // first leg, inside startRoutine
        {"inner.mid", "innermost"},      // frame 0
        {},                              // frame 1: 0.05 of 0.07 s
        {"inner.end", "outer.after"},    // frame 2
        {"outer.end"},                   // frame 3
        {},
    };
    for (std::size_t i = 0; i < std::size(perFrame); ++i) {
        // Entry 0 is checked before any step, because startRoutine already runs the first leg.
        // Entry i therefore belongs to frame i - 1.
        if (i > 0) world.step(kFrame);
        // exchange() empties the log as it reads it, so each entry holds the lines of one step.
        EXPECT_EQ(std::exchange(log, {}), perFrame[i]) << "step " << i;
    }
    EXPECT_EQ(world.routines().running(), 0u);
}

// Adds one tick per frame, beginning with the first step after it is started, and never ends by
// itself.
Routine tickForever(Host& host) {
    for (;;) {
        co_await engine::nextFrame();
        ++host.ticks;
    }
}

TEST(Routines, StopWithTheirObjectsActivationButNotTheComponentsEnabling) {
    struct Row {
        const char* what;
        std::function<void(Host&)> act;
        bool stops;
    };
    const Row rows[] = {
        {"object deactivated", [](Host& h) { h.gameObject().setActive(false); }, true},
        {"parent deactivated", [](Host& h) { h.gameObject().parent()->setActive(false); }, true},
        {"component disabled", [](Host& h) { h.setEnabled(false); }, false},
        {"stopAllRoutines", [](Host& h) { h.stopAllRoutines(); }, true},
    };
    for (const Row& row : rows) {
        World world;
        GameObject& parent = world.createObject("P");
        Host& host = world.createObject("H", &parent).addComponent<Host>();
        host.startRoutine(tickForever(host));
        world.step(kFrame);
        world.step(kFrame);
        ASSERT_EQ(host.ticks, 2) << row.what;
        row.act(host);
        // Checked before any further step: stopping takes effect inside the call, not at the next
        // routine pass.
        EXPECT_EQ(world.routines().running(), row.stops ? 0u : 1u) << row.what;
        // Reactivating does not bring a stopped routine back.
        host.gameObject().setActive(true);
        // The object, its parent and the component are all switched back on, so that every row
        // ends in the same state. A stopped routine stays at 2 ticks, while one that survived adds
        // two more and reaches 4.
        parent.setActive(true);
        host.setEnabled(true);
        world.step(kFrame);
        world.step(kFrame);
        EXPECT_EQ(host.ticks, row.stops ? 2 : 4) << row.what;
    }
}

TEST(Routines, StopOneById) {
    World world;
    Host& host = world.createObject("H").addComponent<Host>();
    Host& other = world.createObject("O").addComponent<Host>();
    const engine::RoutineId first = host.startRoutine(tickForever(host));
    host.startRoutine(tickForever(host));
    other.startRoutine(tickForever(other));
    world.step(kFrame);
    // Two routines share this host, so one frame gives 2 ticks. With the first stopped, the next
    // frame adds just 1.
    EXPECT_EQ(host.ticks, 2);
    host.stopRoutine(first);
    world.step(kFrame);
    EXPECT_EQ(host.ticks, 3);
    EXPECT_EQ(other.ticks, 2);
    // Stops what this host owns; the other host's routine goes on to its third tick.
    host.stopAllRoutines();
    world.step(kFrame);
    EXPECT_EQ(host.ticks, 3);
    EXPECT_EQ(other.ticks, 3);
}

// Marks when the routine's frame is destroyed.
struct Sentinel {
    bool* gone;
    ~Sentinel() { *gone = true; }
};

Routine tickWithSentinel(Host& host, bool& gone) {
    // A local of the routine lives in its frame. As the loop never ends, its destructor can run
    // only when the frame itself is destroyed.
    Sentinel sentinel{&gone};
    for (;;) {
        // Shorter than a test frame, so the routine is due in every frame and a leftover entry
        // would soon be resumed.
        co_await engine::wait(0.01);
        ++host.ticks;  // a resume after the host is freed would be caught by the sanitizer
    }
}

TEST(Routines, DroppedWithTheirComponent) {
    struct Row {
        const char* what;
        std::function<void(World&, Host&)> destroy;
    };
    const Row rows[] = {
        {"component destroyed", [](World& w, Host& h) { w.destroy(h); }},
        {"object destroyed", [](World& w, Host& h) { w.destroy(h.gameObject()); }},
        {"parent destroyed", [](World& w, Host& h) { w.destroy(*h.gameObject().parent()); }},
        {"destroyed at once", [](World& w, Host& h) { w.destroyImmediate(h.gameObject()); }},
        {"scene unloaded", [](World& w, Host&) { w.unloadSceneObjects(); }},
    };
    for (const Row& row : rows) {
        World world;
        GameObject& parent = world.createObject("P");
        Host& host = world.createObject("H", &parent).addComponent<Host>();
        bool gone = false;
        host.startRoutine(tickWithSentinel(host, gone));
        world.step(kFrame);
        row.destroy(world, host);
        // Destroying normally takes effect at the end of a frame, so this step is needed before
        // the flag can be checked.
        world.step(kFrame);
        EXPECT_TRUE(gone) << row.what;
        EXPECT_EQ(world.routines().running(), 0u) << row.what;
        for (int i = 0; i < 3; ++i)
            world.step(kFrame);
    }
}

TEST(Routines, DroppedWhenTheWorldGoes) {
    // Declared outside the block because the routine's frame writes to it while the world is being
    // destroyed.
    bool gone = false;
    {
        World world;
        Host& host = world.createObject("H").addComponent<Host>();
        host.startRoutine(tickWithSentinel(host, gone));
        world.step(kFrame);
    }
    EXPECT_TRUE(gone);
}

Routine destroyOwnObject(Host& host) {
    // Runs in the first leg, inside startRoutine, so the owner is already marked for destruction
    // when the routine suspends for the first time.
    host.world().destroy(host.gameObject());
    co_await engine::nextFrame();
    ++host.ticks;
}

Routine stopSelf(Host& host) {
    co_await engine::nextFrame();
    // The routine stops itself while it is running. That does not cut it off at this line; it just
    // is not resumed after its next wait.
    host.stopAllRoutines();
    ++host.ticks;  // runs on to the next suspension, then never again
    co_await engine::nextFrame();
    ++host.ticks;
}

TEST(Routines, RoutinesThatEndTheirOwnOwner) {
    World world;
    Host& doomed = world.createObject("D").addComponent<Host>();
    Host& quitter = world.createObject("Q").addComponent<Host>();
    world.step(kFrame);
    doomed.startRoutine(destroyOwnObject(doomed));
    quitter.startRoutine(stopSelf(quitter));
    world.step(kFrame);
    world.step(kFrame);
    world.step(kFrame);
    // The doomed object is gone and the quitter remains, so ending its own routines does not harm
    // the owner.
    EXPECT_EQ(world.rootCount(), 1u);
    EXPECT_EQ(quitter.ticks, 1);
    EXPECT_EQ(world.routines().running(), 0u);
}

Routine finishAtOnce(Host& host) {
    ++host.ticks;
    co_return;
}

TEST(Routines, StartingReportsRoutinesThatNeverWait) {
    World world;
    Host& host = world.createObject("H").addComponent<Host>();
    // Zero means no routine is left to stop. The body has still run, as the tick shows.
    EXPECT_EQ(host.startRoutine(finishAtOnce(host)), 0u);
    EXPECT_EQ(host.ticks, 1);

    host.gameObject().setActive(false);
    engine::log::Capture capture;
    // Zero also stands for a refusal: on an inactive object nothing is kept running, and the
    // warning tells this case from a routine that finished at once.
    EXPECT_EQ(host.startRoutine(tickForever(host)), 0u);
    EXPECT_TRUE(capture.contains("inactive", engine::log::Level::Warning));
    EXPECT_EQ(world.routines().running(), 0u);
}

}  // namespace
