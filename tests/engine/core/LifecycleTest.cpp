// The order components hear their callbacks in, and what a change to the tree made from inside
// a callback does to the rest of the frame.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreTestUtil.h"
#include "engine/core/World.h"

namespace {

using core_test::Cb;
using core_test::Journal;
using core_test::Lines;
using core_test::recordedObject;
using core_test::Recorder;
using engine::GameObject;
using engine::Handle;
using engine::World;

// One fixed step per frame, so a frame's log is easy to read.
constexpr float kFrame = 0.02f;

// take() hands back the lines logged so far and empties the journal, so each expectation covers
// just what happened since the one before. The first two lines come from recordedObject itself,
// before any frame has run, and onStart appears in the first frame alone.
TEST(Lifecycle, FirstFrameStartsBeforeAnyFrameCallback) {
    Journal j;
    World world;
    recordedObject(world, j, "A");
    EXPECT_EQ(j.take(), (Lines{"A.onCreate", "A.onEnable"}));
    world.step(kFrame);
    EXPECT_EQ(j.take(), (Lines{"A.onStart", "A.onFixedUpdate", "A.onUpdate", "A.onLateUpdate"}));
    world.step(kFrame);
    EXPECT_EQ(j.take(), (Lines{"A.onFixedUpdate", "A.onUpdate", "A.onLateUpdate"}));
}

TEST(Lifecycle, ActivationAndEnablingArePairedAndCreateOnce) {
    Journal j;
    World world;
    // One row steps the world twice; with the per-frame callbacks muted, its log holds just the
    // state changes and the starts.
    j.mute({Cb::FixedUpdate, Cb::Update, Cb::LateUpdate});
    GameObject& parent = world.createObject("P");
    // The object goes inactive before it gets a component. Otherwise onCreate and onEnable would
    // be logged here, and the first two rows of the table would not hold.
    parent.setActive(false);
    parent.addComponent<Recorder>(j, "P");
    Recorder& child = recordedObject(world, j, "C", &parent);
    GameObject& childObject = child.gameObject();

    // The rows share one world and run in order, each starting from the state the previous one
    // left. Moving or removing a row changes what the later ones should expect.
    struct Row {
        const char* what;
        std::function<void()> act;
        Lines expected;
    };
    const Row rows[] = {
        {"adding under an inactive object creates nothing", [] {}, {}},
        {"activating creates and enables the subtree",
         [&] { parent.setActive(true); },
         {"P.onCreate", "P.onEnable", "C.onCreate", "C.onEnable"}},
        {"deactivating disables the subtree",
         [&] { parent.setActive(false); },
         {"P.onDisable", "C.onDisable"}},
        {"reactivating enables without a second create",
         [&] { parent.setActive(true); },
         {"P.onEnable", "C.onEnable"}},
        {"setting the current state again does nothing", [&] { parent.setActive(true); }, {}},
        {"disabling a component", [&] { child.setEnabled(false); }, {"C.onDisable"}},
        {"deactivating skips the disabled component",
         [&] { parent.setActive(false); },
         {"P.onDisable"}},
        {"reactivating leaves it disabled", [&] { parent.setActive(true); }, {"P.onEnable"}},
        {"enabling it again", [&] { child.setEnabled(true); }, {"C.onEnable"}},
        {"deactivating the child alone", [&] { childObject.setActive(false); }, {"C.onDisable"}},
        {"cycling the parent leaves the inactive child alone",
         [&] {
             // The child object was switched off by itself in the row before, so its own flag
             // keeps it inactive while the parent goes down and up. Just the two P lines appear.
             parent.setActive(false);
             parent.setActive(true);
         },
         {"P.onDisable", "P.onEnable"}},
        {"enabling under an inactive object waits for activation",
         [&] {
             // The component's flag ends up true again, but its object is still inactive, so
             // neither call may reach the component. The next row activates the object and gets
             // the onEnable.
             child.setEnabled(false);
             child.setEnabled(true);
         },
         {}},
        {"reactivating the child", [&] { childObject.setActive(true); }, {"C.onEnable"}},
        {"starts come once, in the next frame",
         [&] {
             // No frame has run until this step, so both starts are still pending after all the
             // toggling above. The second step comes after another disable and enable and must not
             // log a second onStart.
             world.step(kFrame);
             parent.setActive(false);
             parent.setActive(true);
             world.step(kFrame);
         },
         {"P.onStart", "C.onStart", "P.onDisable", "C.onDisable", "P.onEnable", "C.onEnable"}},
    };
    for (const Row& row : rows) {
        row.act();
        EXPECT_EQ(j.take(), row.expected) << row.what;
    }
}

TEST(Lifecycle, DisabledComponentIsCreatedButNotEnabledOrStarted) {
    Journal j;
    World world;
    j.mute({Cb::FixedUpdate, Cb::LateUpdate});
    GameObject& o = world.createObject("O");
    // The order of these four calls matters. With the object inactive first and the component
    // disabled before activation, activation finds a disabled component: it is created, but gets
    // no onEnable.
    o.setActive(false);
    Recorder& r = o.addComponent<Recorder>(j, "R");
    r.setEnabled(false);
    o.setActive(true);
    world.step(kFrame);
    // A whole frame has passed and there is still no onStart or onUpdate, so a disabled component
    // keeps its start pending rather than losing it.
    EXPECT_EQ(j.take(), (Lines{"R.onCreate"}));
    r.setEnabled(true);
    world.step(kFrame);
    // onEnable comes from setEnabled itself, while onStart and onUpdate come from the step that
    // follows.
    EXPECT_EQ(j.take(), (Lines{"R.onEnable", "R.onStart", "R.onUpdate"}));
}

TEST(Lifecycle, AttachedTreeIsCreatedWholeBeforeAnythingStarts) {
    Journal j;
    World world;
    // onFixedUpdate and onUpdate stay audible on purpose: the check on the first five lines below
    // would catch either of them if it ran before the last onStart.
    j.mute({Cb::LateUpdate});
    GameObject& root = world.createDetached("R");
    root.addComponent<Recorder>(j, "R");
    // Creating an object through the world does not make it live when its parent is detached, so
    // neither this component nor those further down log anything yet.
    GameObject& a = world.createObject("A", &root);
    a.addComponent<Recorder>(j, "A");
    a.addComponent<Recorder>(j, "A2");
    recordedObject(world, j, "B", &a);
    recordedObject(world, j, "C", &root);

    world.step(kFrame);
    EXPECT_EQ(j.take(), Lines{}) << "a detached tree is not live";

    world.attach(root);
    // Attaching walks the tree depth first, parent before children and components in the order
    // they were added. Each component gets its onCreate and onEnable together before the next one
    // is touched: A, A2 and A's child B all come before R's second child C.
    EXPECT_EQ(j.take(),
              (Lines{"R.onCreate", "R.onEnable", "A.onCreate", "A.onEnable", "A2.onCreate",
                     "A2.onEnable", "B.onCreate", "B.onEnable", "C.onCreate", "C.onEnable"}));
    world.step(kFrame);
    const Lines frame = j.take();
    // The next check builds a range that ends five lines in, so a shorter log has to stop the test
    // here instead of running past the end.
    ASSERT_GE(frame.size(), 5u);
    EXPECT_EQ(Lines(frame.begin(), frame.begin() + 5),
              (Lines{"R.onStart", "A.onStart", "A2.onStart", "B.onStart", "C.onStart"}));
}

TEST(Lifecycle, ObjectCreatedInAFrameJoinsTheNextOne) {
    Journal j;
    World world;
    j.mute({Cb::FixedUpdate});
    Recorder& a = recordedObject(world, j, "A");
    world.step(kFrame);
    // Drops the creation lines and the first frame, leaving A started and the journal empty.
    j.take();
    // The hook runs inside A's onUpdate and then removes itself. A updates again in the next
    // frame, and without the removal a second B would appear.
    a.on(Cb::Update, [&] {
        recordedObject(world, j, "B");
        a.on(Cb::Update, nullptr);
    });
    world.step(kFrame);
    // B is created and enabled at once, in the middle of A's onUpdate, but gets neither onUpdate
    // nor onLateUpdate in this frame, although the late pass had not begun when it was made.
    EXPECT_EQ(j.take(), (Lines{"A.onUpdate", "B.onCreate", "B.onEnable", "A.onLateUpdate"}));
    world.step(kFrame);
    const Lines frame = j.take();
    ASSERT_FALSE(frame.empty());
    // B's start must lead the frame, ahead of A's update too. After that just the number of calls
    // is checked, not the order between A and B.
    EXPECT_EQ(frame.front(), "B.onStart");
    for (const char* line : {"A.onUpdate", "B.onUpdate", "A.onLateUpdate", "B.onLateUpdate"}) {
        EXPECT_EQ(std::count(frame.begin(), frame.end(), line), 1) << line;
    }
}

// Counts the frame callbacks and checks the clock during fixed steps. The flag can go from true to
// false but never back, so one bad step in any frame still shows at the end.
struct StepCounter : engine::Component {
    int fixed = 0;
    int updates = 0;
    int late = 0;
    bool fixedSawFixedDelta = true;
    void onFixedUpdate() override {
        ++fixed;
        // Inside a fixed step deltaTime has to read the same as fixedDeltaTime, so code that
        // scales by deltaTime works in either kind of update.
        const engine::Time& t = world().time();
        if (!t.inFixedStep || t.deltaTime != t.fixedDeltaTime) fixedSawFixedDelta = false;
    }
    void onUpdate() override { ++updates; }
    void onLateUpdate() override { ++late; }
};

// Inherits its callbacks rather than declaring them; it must still be on the dispatch lists.
struct InheritedCounter : StepCounter {};

TEST(Lifecycle, FixedStepsFollowScaledTime) {
    struct Row {
        const char* what;
        float dt;
        float timeScale;
        std::vector<int> fixedPerFrame;
    };
    // The step is 0.02 s. A 0.1 s frame holds five; 0.01 s frames reach a full step every second
    // frame; at scale 2 a 0.02 s frame counts as 0.04 s and gives two. Unclamped, a 1 s frame
    // would give 50. Sixteen and then seventeen fit a limit of about a third of a second: some
    // 16.7 steps, with the fraction carried into the next frame.
    const Row rows[] = {
        {"one step per 0.02 s", 0.02f, 1.0f, {1, 1, 1}},
        {"several in a long frame", 0.1f, 1.0f, {5, 5}},
        {"short frames accumulate", 0.01f, 1.0f, {0, 1, 0, 1}},
        {"time scale 2 doubles them", 0.02f, 2.0f, {2, 2}},
        {"time scale 0 has none", 0.02f, 0.0f, {0, 0, 0}},
        {"a stalled frame is clamped", 1.0f, 1.0f, {16, 17}},
    };
    for (const Row& row : rows) {
        // Each row gets its own world, so time left over from one row cannot add a step to the
        // next.
        World world;
        world.time().timeScale = row.timeScale;
        auto& c = world.createObject("A").addComponent<InheritedCounter>();
        for (std::size_t f = 0; f < row.fixedPerFrame.size(); ++f) {
            // The counter runs on through the row, so the steps of one frame are the difference
            // across a single call to step().
            const int before = c.fixed;
            world.step(row.dt);
            EXPECT_EQ(c.fixed - before, row.fixedPerFrame[f]) << row.what << ", frame " << f;
        }
        const int frames = static_cast<int>(row.fixedPerFrame.size());
        // Update and late update follow frames, not time: one of each per step() call, even when
        // the frame held no fixed step or the time scale is 0.
        EXPECT_EQ(c.updates, frames) << row.what;
        EXPECT_EQ(c.late, frames) << row.what;
        EXPECT_TRUE(c.fixedSawFixedDelta) << row.what;
        // The flag has to be down again once the frame is over, including after frames with
        // several fixed steps.
        EXPECT_FALSE(world.time().inFixedStep) << row.what;
    }
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    Journal j;
    World world;
    j.mute({Cb::FixedUpdate});
    Recorder& a = recordedObject(world, j, "A");
    Recorder& b = recordedObject(world, j, "B");
    // Handles are used because they can be asked about an object that is gone: get() turns null
    // once B is destroyed. The references b and b.gameObject() must not be touched after the step
    // that removes it.
    const Handle<GameObject> hb(b.gameObject());
    const Handle<Recorder> hbc(b);
    world.step(kFrame);
    j.take();

    // Destroying marks the object at once, which isDestroying() shows, but B stays in place for
    // the rest of the frame. The second request must not lead to a second onDisable or onDestroy.
    a.on(Cb::Update, [&] {
        world.destroy(b.gameObject());
        world.destroy(b.gameObject());  // twice is harmless
        EXPECT_TRUE(b.gameObject().isDestroying());
    });
    bool aliveAtLateUpdate = false;
    // The handles are read during the late pass and the answer kept, because by the time step()
    // returns they are already null.
    a.on(Cb::LateUpdate, [&] { aliveAtLateUpdate = hb.get() != nullptr && hbc.get() != nullptr; });
    world.step(kFrame);
    // B still gets its update and late update after being marked. Its onDisable and onDestroy
    // follow the last frame callback.
    EXPECT_EQ(j.take(), (Lines{"A.onUpdate", "B.onUpdate", "A.onLateUpdate", "B.onLateUpdate",
                               "B.onDisable", "B.onDestroy"}));
    EXPECT_TRUE(aliveAtLateUpdate);
    EXPECT_EQ(hb.get(), nullptr);
    EXPECT_EQ(hbc.get(), nullptr);
    EXPECT_EQ(world.rootCount(), 1u);

    // The update hook refers to B, which no longer exists, so it has to be removed before A
    // updates again.
    a.on(Cb::Update, nullptr);
    a.on(Cb::LateUpdate, nullptr);
    world.step(kFrame);
    EXPECT_EQ(j.take(), (Lines{"A.onUpdate", "A.onLateUpdate"}));
}

TEST(Lifecycle, DestroyingOneComponentKeepsItsObject) {
    Journal j;
    World world;
    j.mute({Cb::FixedUpdate, Cb::Update, Cb::LateUpdate});
    Recorder& a = recordedObject(world, j, "A");
    Recorder& a2 = a.gameObject().addComponent<Recorder>(j, "A2");
    world.step(kFrame);
    j.take();
    world.destroy(a2);
    // The count is still two: the component leaves its object during the next step, not inside
    // destroy().
    EXPECT_EQ(a.gameObject().componentCount(), 2u);
    world.step(kFrame);
    EXPECT_EQ(j.take(), (Lines{"A2.onDisable", "A2.onDestroy"}));
    EXPECT_EQ(a.gameObject().componentCount(), 1u);
    // The object and its other component go on as before; A logged nothing while A2 was removed.
    EXPECT_TRUE(a.isActiveAndEnabled());
}

TEST(Lifecycle, DestroyOnlyFinishesWhatWasStarted) {
    struct Row {
        const char* what;
        bool activateFirst;
        Lines expected;
    };
    const Row rows[] = {
        // The onDisable came with the deactivation; a second one would be unpaired.
        {"created, then deactivated", true, {"A.onDestroy"}},
        {"never active, never created", false, {}},
    };
    // In the first row the component is created, enabled and started, and the later deactivation
    // logs its onDisable, which take() discards. In the second the object is inactive before it
    // has a component, so onCreate never ran and no onDestroy may follow.
    for (const Row& row : rows) {
        Journal j;
        World world;
        j.mute({Cb::FixedUpdate, Cb::Update, Cb::LateUpdate});
        GameObject& o = world.createObject("A");
        if (!row.activateFirst) o.setActive(false);
        o.addComponent<Recorder>(j, "A");
        world.step(kFrame);
        o.setActive(false);
        j.take();
        world.destroy(o);
        world.step(kFrame);
        EXPECT_EQ(j.take(), row.expected) << row.what;
    }
}

TEST(Lifecycle, FocusReachesEveryLiveComponent) {
    Journal j;
    World world;
    // Everything except the focus callback is muted, so the lines compared below are focus calls
    // alone.
    j.mute({Cb::Create, Cb::Enable, Cb::Start, Cb::FixedUpdate, Cb::Update, Cb::LateUpdate,
            Cb::Disable, Cb::Destroy});
    recordedObject(world, j, "Started");
    // This component and the inactive one below start out live and then drop out. Neither may hear
    // the focus loss, and both must hear the later gain once they are back.
    Recorder& disabled = recordedObject(world, j, "Disabled");
    disabled.setEnabled(false);
    Recorder& inactive = recordedObject(world, j, "Inactive");
    inactive.gameObject().setActive(false);
    world.step(kFrame);
    // Live but not started yet: the window can lose focus before a new scene's first frame.
    recordedObject(world, j, "Fresh");

    world.setFocus(false);
    EXPECT_EQ(j.take(),
              (Lines{"Started.onApplicationFocus(false)", "Fresh.onApplicationFocus(false)"}));

    disabled.setEnabled(true);
    inactive.gameObject().setActive(true);
    // The destroy takes effect within the step below, so by the time focus returns Started is gone
    // and three listeners remain.
    world.destroy(*world.find("Started"));
    world.step(kFrame);
    world.setFocus(true);
    const Lines got = j.take();
    // The size check rules out a call to Started or a repeated one. The loop then looks for each
    // name without fixing the order, since two of them rejoined after Fresh.
    EXPECT_EQ(got.size(), 3u);
    for (const char* line : {"Fresh.onApplicationFocus(true)", "Disabled.onApplicationFocus(true)",
                             "Inactive.onApplicationFocus(true)"}) {
        EXPECT_EQ(std::count(got.begin(), got.end(), line), 1) << line;
    }
}

TEST(Lifecycle, WorldTeardownDisablesAndDestroysEverything) {
    // The journal is declared outside the block so that it outlives the world, whose destruction
    // still writes to it.
    Journal j;
    {
        World world;
        j.mute({Cb::FixedUpdate, Cb::Update, Cb::LateUpdate});
        Recorder& a = recordedObject(world, j, "A");
        recordedObject(world, j, "B", &a.gameObject());
        // Deactivating logs Off.onDisable here, and the take() below discards it. Teardown then
        // owes this object an onDestroy but no second onDisable.
        recordedObject(world, j, "Off").gameObject().setActive(false);
        world.step(kFrame);
        j.take();
    }
    // The journal was emptied as the last act of the block, so these lines come from the world's
    // destruction alone.
    const Lines got = j.take();
    for (const char* line :
         {"A.onDisable", "A.onDestroy", "B.onDisable", "B.onDestroy", "Off.onDestroy"}) {
        EXPECT_EQ(std::count(got.begin(), got.end(), line), 1) << line;
    }
    EXPECT_EQ(std::count(got.begin(), got.end(), "Off.onDisable"), 0);
}

// ---------------------------------------------------------------------------------------------
// Changes to the tree made inside a walk

TEST(WalkChanges, CreateDestroyDeactivateReparentAndAddFromAnUpdate) {
    Journal j;
    World world;
    j.mute({Cb::FixedUpdate});
    Recorder& a = recordedObject(world, j, "A");
    Recorder& b = recordedObject(world, j, "B");
    Recorder& c = recordedObject(world, j, "C");
    Recorder& d = recordedObject(world, j, "D");
    Recorder& e = recordedObject(world, j, "E");
    const Handle<GameObject> ha(a.gameObject());
    const Handle<GameObject> hd(d.gameObject());
    world.step(kFrame);
    j.take();

    // The hook runs at B's turn in the update walk: A has already been called, while C, D and E
    // are still to come. Each change therefore hits a list that is in use, and the hook removes
    // itself first so that it all happens once.
    b.on(Cb::Update, [&] {
        b.on(Cb::Update, nullptr);
        recordedObject(world, j, "N");
        world.destroy(d.gameObject());  // later in this walk
        world.destroy(a.gameObject());  // earlier in this walk
        c.gameObject().setActive(false);
        e.gameObject().setParent(&b.gameObject());
        b.gameObject().addComponent<Recorder>(j, "B2");
    });
    // E is the last of the original objects, so its late update serves as the probe: both
    // destroyed objects must still be reachable then.
    bool destroyedStillReachable = false;
    e.on(Cb::LateUpdate,
         [&] { destroyedStillReachable = hd.get() != nullptr && ha.get() != nullptr; });
    world.step(kFrame);
    e.on(Cb::LateUpdate, nullptr);

    struct Count {
        const char* line;
        int times;
    };
    // D is destroyed before its turn and still gets its update and late update. C is deactivated
    // before its turn and gets neither. E moves under B, keeps its turn and sees no disable. N and
    // B2 are created and enabled at once, but their start and updates wait for the next frame.
    const Count frame2[] = {
        {"A.onUpdate", 1},     {"B.onUpdate", 1},     {"C.onUpdate", 0},     {"D.onUpdate", 1},
        {"E.onUpdate", 1},     {"N.onUpdate", 0},     {"B2.onUpdate", 0},    {"C.onDisable", 1},
        {"C.onLateUpdate", 0}, {"D.onLateUpdate", 1}, {"E.onLateUpdate", 1}, {"N.onCreate", 1},
        {"N.onEnable", 1},     {"N.onStart", 0},      {"B2.onCreate", 1},    {"B2.onEnable", 1},
        {"B2.onStart", 0},     {"A.onDisable", 1},    {"A.onDestroy", 1},    {"D.onDisable", 1},
        {"D.onDestroy", 1},    {"E.onDisable", 0},    {"E.onDestroy", 0},
    };
    // count() leaves the journal as it is, so the order checks after the loop can still use the
    // same frame. The take() further down then clears it for frame 3.
    for (const Count& want : frame2) {
        EXPECT_EQ(j.count(want.line), want.times) << "frame 2: " << want.line;
    }
    // Both teardowns must come after E's late update, so neither object is torn down while the
    // late pass still has E to call.
    EXPECT_GT(j.indexOf("A.onDestroy"), j.indexOf("E.onLateUpdate"));
    EXPECT_GT(j.indexOf("D.onDestroy"), j.indexOf("E.onLateUpdate"));
    EXPECT_TRUE(destroyedStillReachable);
    EXPECT_EQ(ha.get(), nullptr);
    EXPECT_EQ(hd.get(), nullptr);
    EXPECT_EQ(e.gameObject().parent(), &b.gameObject());
    j.take();

    world.step(kFrame);
    const Count frame3[] = {
        {"N.onStart", 1},  {"B2.onStart", 1},  {"B.onUpdate", 1}, {"E.onUpdate", 1},
        {"N.onUpdate", 1}, {"B2.onUpdate", 1}, {"C.onUpdate", 0}, {"B.onStart", 0},
    };
    for (const Count& want : frame3) {
        EXPECT_EQ(j.count(want.line), want.times) << "frame 3: " << want.line;
    }
    // The newcomers' starts run before the first update of the frame, even for an object as old as
    // B.
    EXPECT_LT(j.indexOf("N.onStart"), j.indexOf("B.onUpdate"));
}

struct Trigger : engine::Component {
    std::function<void()> fn;
    void onUpdate() override {
        // The function is moved out before it is called, so it runs once, and its callable lives
        // in a temporary that does not depend on what happens to the member meanwhile.
        if (fn) std::exchange(fn, nullptr)();
    }
};

TEST(WalkChanges, NothingIsCalledTwiceWhenTheListGrowsDuringAWalk) {
    World world;
    // Creation order is what places these two: Early has its turn before Trigger in the walk,
    // Later after it.
    auto& early = world.createObject("Early").addComponent<StepCounter>();
    auto& trigger = world.createObject("Trigger").addComponent<Trigger>();
    auto& later = world.createObject("Later").addComponent<StepCounter>();
    std::vector<StepCounter*> sleepers;
    for (int i = 0; i < 200; ++i) {
        sleepers.push_back(
            &world.createObject("S" + std::to_string(i)).addComponent<StepCounter>());
    }
    world.step(kFrame);
    for (StepCounter* s : sleepers)
        s->gameObject().setActive(false);
    world.step(kFrame);

    // Early has already been updated when this runs and must not get a second turn from
    // re-joining. Later has not been updated yet and must still get exactly one.
    trigger.fn = [&] {
        // Each re-join appends to the list being walked, reallocating it.
        early.setEnabled(false);
        early.setEnabled(true);
        later.setEnabled(false);
        later.setEnabled(true);
        for (StepCounter* s : sleepers)
            s->gameObject().setActive(true);
    };
    const int earlyBefore = early.updates;
    const int laterBefore = later.updates;
    // The sleepers have all been through the same calls so far, so the first one's counts serve as
    // the baseline for the whole group.
    const int sleeperUpdates = sleepers.front()->updates;
    const int sleeperLate = sleepers.front()->late;
    world.step(kFrame);
    EXPECT_EQ(early.updates - earlyBefore, 1);
    EXPECT_EQ(later.updates - laterBefore, 1);
    for (StepCounter* s : sleepers) {
        // Whether a sleeper woken during the walk runs in this frame or waits for the next is left
        // open. What is fixed is that it never runs twice in one frame, and that by the end of the
        // next frame it has run.
        EXPECT_LE(s->updates - sleeperUpdates, 1);
        EXPECT_LE(s->late - sleeperLate, 1);
    }
    world.step(kFrame);
    for (StepCounter* s : sleepers)
        EXPECT_GE(s->updates - sleeperUpdates, 1);
}

TEST(WalkChanges, DeactivatingAParentFromAChildSkipsTheRestOfTheSubtree) {
    Journal j;
    World world;
    j.mute({Cb::FixedUpdate, Cb::LateUpdate});
    GameObject& root = world.createObject("Root");
    Recorder& first = recordedObject(world, j, "First", &root);
    recordedObject(world, j, "Second", &root);
    world.step(kFrame);
    j.take();
    // First comes before Second in the walk, so the parent goes inactive while Second's update is
    // still pending.
    first.on(Cb::Update, [&] { root.setActive(false); });
    world.step(kFrame);
    // Both onDisable lines come from inside the setActive call. Second has no onUpdate because it
    // is no longer active when the walk would reach it.
    EXPECT_EQ(j.take(), (Lines{"First.onUpdate", "First.onDisable", "Second.onDisable"}));
}

TEST(WalkChanges, ObjectDestroyedInItsOwnUpdateFinishesTheFrame) {
    Journal j;
    World world;
    j.mute({Cb::FixedUpdate});
    Recorder& a = recordedObject(world, j, "A");
    Recorder& child = recordedObject(world, j, "Child", &a.gameObject());
    world.step(kFrame);
    j.take();
    a.on(Cb::Update, [&] { world.destroy(a.gameObject()); });
    // This hook runs while the destroyed tree is being torn down, so a new root object is created
    // in the middle of that work. It must survive it.
    child.on(Cb::Destroy, [&] { recordedObject(world, j, "Spawned"); });
    world.step(kFrame);
    const Lines got = j.take();
    for (const char* line : {"A.onUpdate", "Child.onUpdate", "A.onLateUpdate", "Child.onLateUpdate",
                             "A.onDestroy", "Child.onDestroy", "Spawned.onCreate"}) {
        EXPECT_EQ(std::count(got.begin(), got.end(), line), 1) << line;
    }
    // root(0) needs at least one root, so a wrong count stops the test here. The one root left
    // must be the spawned object, as A took its child along.
    ASSERT_EQ(world.rootCount(), 1u);
    EXPECT_EQ(world.root(0).name(), "Spawned");
}

}  // namespace
