// Copies, scene persistence, frame time and the frame's phase order.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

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

bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// ---------------------------------------------------------------------------------------------
// Copies

struct Crate : engine::Component {
    int count = 0;
    float weight = 0.0f;
    std::string label;
    Handle<GameObject> target;
    Handle<Crate> peer;
    std::vector<Handle<GameObject>> stack;
    int scratch = 0;  // runtime state, not authored
    // The -1 values here and in positionAtCreate mean that onCreate has not run, so a missing call
    // cannot pass for a copied value.
    int countAtCreate = -1;
    glm::vec3 positionAtCreate{-1.0f};

    // instantiate copies the fields listed here and redirects the handles among them. A field left
    // out, such as scratch, starts from its default in the copy.
    static void describe(engine::TypeBuilder<Crate>& t) {
        t.field("count", &Crate::count)
            .field("weight", &Crate::weight)
            .field("label", &Crate::label)
            .field("target", &Crate::target)
            .field("peer", &Crate::peer)
            .field("stack", &Crate::stack);
    }
    void onCreate() override {
        countAtCreate = count;
        positionAtCreate = transform().position();
    }
};

// A detached template with two children, plus one object outside it. Members are initialised in
// the order declared, so the world has to come first, tpl before its children, and each object
// before the component added to it.
struct CopyFixture {
    World world;
    GameObject& outside = world.createObject("Outside");
    GameObject& tpl = world.createDetached("Crate");
    GameObject& lid = world.createObject("Lid", &tpl);
    GameObject& hidden = world.createObject("Hidden", &tpl);
    Crate& body = tpl.addComponent<Crate>();
    Crate& lidCrate = lid.addComponent<Crate>();
    Crate& hiddenCrate = hidden.addComponent<Crate>();

    CopyFixture() {
        body.count = 3;
        body.weight = 1.5f;
        body.label = "oak";
        // References run both ways inside the template and also out to outside; stack mixes the
        // two kinds in one list. A copy has to redirect the inner ones and leave the outer ones
        // alone.
        body.target = lid;
        body.peer = lidCrate;
        body.stack = {tpl, outside, lid};
        // Not the default, so a copy that took this field along would show 99 instead of 0.
        body.scratch = 99;
        lidCrate.target = outside;
        lidCrate.peer = body;
        lidCrate.count = 7;
        hidden.setActive(false);
        tpl.transform().setPosition({5, 5, 5});
        lid.transform().setLocalPosition({0, 1, 0});
    }
};

TEST(Instantiate, CopiesAuthoredFieldsAndRewiresInsideReferences) {
    CopyFixture f;
    const glm::quat yaw90 = engine::eulerToQuat({0, 90, 0});
    GameObject& copy = f.world.instantiate(f.tpl, {1, 2, 3}, yaw90);

    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_FALSE(f.body.isCreated()) << "a template is never live";
    GameObject* copyLid = copy.findChild("Lid");
    GameObject* copyHidden = copy.findChild("Hidden");
    ASSERT_NE(copyLid, nullptr);
    ASSERT_NE(copyHidden, nullptr);
    Crate* body = copy.getComponent<Crate>();
    Crate* lid = copyLid->getComponent<Crate>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(lid, nullptr);
    ASSERT_NE(body, &f.body);

    EXPECT_EQ(body->count, 3);
    EXPECT_EQ(body->weight, 1.5f);
    EXPECT_EQ(body->label, "oak");
    EXPECT_EQ(body->scratch, 0);
    EXPECT_EQ(body->countAtCreate, 3) << "fields are copied before onCreate";
    EXPECT_TRUE(near(body->positionAtCreate, {1, 2, 3})) << "placed before onCreate";

    // The template's handle to its own lid now names the copy's lid, and stack[0], which held tpl,
    // names the copy itself. The outside object stays shared.
    EXPECT_EQ(body->target.get(), copyLid);
    EXPECT_EQ(body->peer.get(), lid);
    ASSERT_EQ(body->stack.size(), 3u);
    EXPECT_EQ(body->stack[0].get(), &copy);
    EXPECT_EQ(body->stack[1].get(), &f.outside);
    EXPECT_EQ(body->stack[2].get(), copyLid);
    EXPECT_EQ(lid->target.get(), &f.outside);
    EXPECT_EQ(lid->peer.get(), body);
    EXPECT_EQ(lid->count, 7);

    EXPECT_FALSE(copyHidden->activeSelf());
    EXPECT_FALSE(copyHidden->getComponent<Crate>()->isCreated());

    EXPECT_TRUE(near(copy.transform().position(), {1, 2, 3}));
    EXPECT_TRUE(near(copy.transform().forward(), {1, 0, 0}));
    // Lid sits at local (0, 1, 0). The yaw turns about that axis and leaves the offset as it is,
    // so (1, 2, 3) becomes (1, 3, 3).
    EXPECT_TRUE(near(copyLid->transform().position(), {1, 3, 3}));

    // The template is untouched.
    EXPECT_EQ(f.body.target.get(), &f.lid);
    EXPECT_EQ(f.body.peer.get(), &f.lidCrate);
    EXPECT_TRUE(near(f.tpl.transform().position(), {5, 5, 5}));
}

TEST(Instantiate, CopyOfALiveObjectUnderAParentKeepsItsLocalPose) {
    CopyFixture f;
    GameObject& first = f.world.instantiate(f.tpl, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    // first is a root and is not moved by this. second is made under outside and keeps local (1,
    // 2, 3), so its x lands at 10 + 1 = 11.
    f.outside.transform().setPosition({10, 0, 0});
    GameObject& second = f.world.instantiate(first, &f.outside);

    EXPECT_EQ(second.parent(), &f.outside);
    EXPECT_TRUE(near(second.transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(near(second.transform().position(), {11, 2, 3}));
    Crate* body = second.getComponent<Crate>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isCreated());
    EXPECT_EQ(body->target.get(), second.findChild("Lid"));
    EXPECT_EQ(body->stack[0].get(), &second);
    EXPECT_EQ(first.getComponent<Crate>()->target.get(), first.findChild("Lid"));
}

TEST(Instantiate, DetachedCopyIsNotLiveUntilAttached) {
    CopyFixture f;
    GameObject& copy = f.world.instantiateDetached(f.tpl);
    Crate* body = copy.getComponent<Crate>();
    EXPECT_FALSE(copy.activeInHierarchy());
    EXPECT_FALSE(body->isCreated());
    EXPECT_EQ(body->target.get(), copy.findChild("Lid"));
    f.world.attach(copy);
    EXPECT_TRUE(body->isCreated());
}

TEST(Attach, DetachedRootsJoinInTheOrderAttachedWhateverOrderTheyWereMade) {
    World world;
    std::vector<GameObject*> made;
    for (const char* name : {"A", "B", "C", "D", "E"})
        made.push_back(&world.createDetached(name));
    // A root that became detached by leaving its parent, not by createDetached.
    GameObject& lifted = world.createObject("Kid", made[0]);
    // Kid leaves A, joins B and leaves again. Both parents are detached, so it becomes a detached
    // root instead of a live one.
    lifted.setParent(nullptr);
    lifted.setParent(made[1]);
    lifted.setParent(nullptr);
    ASSERT_FALSE(lifted.activeInHierarchy());

    const auto names = [&] {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < world.rootCount(); ++i)
            out.push_back(world.root(i).name());
        return out;
    };
    // The attach order C, A, Kid, E, D differs from the order of creation. B is destroyed in
    // between while still detached, which must not disturb the ones still waiting; made[1] dangles
    // after that.
    world.attach(*made[2]);
    world.attach(*made[0]);
    world.attach(lifted);
    world.destroyImmediate(*made[1]);
    world.attach(*made[4]);
    world.attach(*made[3]);
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "A", "Kid", "E", "D"}));
    EXPECT_TRUE(lifted.activeInHierarchy());
}

TEST(Persistence, UnloadKeepsPersistentRootsAndDestroysTheRest) {
    Journal j;
    World world;
    // Silences the callbacks around creation and updating, so the journal shows just the disabling
    // and destroying that unload causes.
    j.mute({Cb::FixedUpdate, Cb::Update, Cb::LateUpdate, Cb::Create, Cb::Enable, Cb::Start});
    Recorder& keep = recordedObject(world, j, "Keep");
    Recorder& keepChild = recordedObject(world, j, "KeepChild", &keep.gameObject());
    Recorder& scene = recordedObject(world, j, "Scene");
    Recorder& music = recordedObject(world, j, "Music", &scene.gameObject());
    scene.gameObject().transform().setPosition({10, 0, 0});
    music.gameObject().transform().setLocalPosition({1, 0, 0});
    world.step(0.02f);

    // Marking a root covers its children, so KeepChild needs no mark of its own. Music keeps its
    // world position when lifted, x = 10 + 1 = 11.
    world.markPersistent(keep.gameObject());
    world.markPersistent(music.gameObject());  // a child is lifted to the roots first
    EXPECT_EQ(music.gameObject().parent(), nullptr);
    EXPECT_TRUE(near(music.gameObject().transform().position(), {11, 0, 0}));
    EXPECT_TRUE(keepChild.gameObject().isPersistent());
    EXPECT_FALSE(scene.gameObject().isPersistent());
    j.take();

    world.unloadSceneObjects();
    // The journal is read before the next step, so unload has to destroy at once and not at the
    // end of a frame. Music is missing from the list because it left Scene earlier.
    EXPECT_EQ(j.take(), (Lines{"Scene.onDisable", "Scene.onDestroy"}));
    ASSERT_EQ(world.rootCount(), 2u);
    EXPECT_TRUE(keep.isActiveAndEnabled());
    EXPECT_TRUE(keepChild.isActiveAndEnabled());
    EXPECT_TRUE(music.isActiveAndEnabled());
    world.step(0.02f);
    EXPECT_EQ(j.take(), Lines{});
}

TEST(Persistence, UnloadDestroysSceneRootsFirstToLastAndKeepsTheOrderOfTheRest) {
    Journal j;
    World world;
    j.mute({Cb::FixedUpdate, Cb::Update, Cb::LateUpdate, Cb::Create, Cb::Enable, Cb::Start,
            Cb::Disable});
    // Persistent roots are mixed in between the scene ones, so an unload that skipped a neighbour
    // after removing a root, such as S3 after S2, would be caught.
    for (const char* name : {"S1", "P1", "S2", "S3", "P2", "S4"})
        recordedObject(world, j, name);
    world.markPersistent(*world.find("P1"));
    world.markPersistent(*world.find("P2"));
    world.step(0.02f);
    j.take();

    world.unloadSceneObjects();
    EXPECT_EQ(j.take(), (Lines{"S1.onDestroy", "S2.onDestroy", "S3.onDestroy", "S4.onDestroy"}));
    ASSERT_EQ(world.rootCount(), 2u);
    EXPECT_EQ(world.root(0).name(), "P1");
    EXPECT_EQ(world.root(1).name(), "P2");
}

// ---------------------------------------------------------------------------------------------
// Time

TEST(WorldTime, ScaledTimeFollowsTheScaleAndUnscaledDoesNot) {
    struct Row {
        const char* what;
        float timeScale;
        float dt;
        float wantDelta;
        float wantUnscaled;
    };
    // Two steps are taken, so the totals are twice the deltas. In the stall row a 1 s frame gives
    // a scaled delta of 1/3 s and an unscaled one of 1 s, for totals of 2/3 and 2. Frames count
    // even when time is frozen or the delta is negative.
    const Row rows[] = {
        {"normal", 1.0f, 0.25f, 0.25f, 0.25f},
        {"frozen", 0.0f, 0.25f, 0.0f, 0.25f},
        {"slow motion", 0.5f, 0.2f, 0.1f, 0.2f},
        {"a stall is clamped in scaled time only", 1.0f, 1.0f, 1.0f / 3.0f, 1.0f},
        {"a negative delta counts as none", 1.0f, -1.0f, 0.0f, 0.0f},
    };
    for (const Row& row : rows) {
        World world;
        world.time().timeScale = row.timeScale;
        world.step(row.dt);
        world.step(row.dt);
        const engine::Time& t = world.time();
        EXPECT_FLOAT_EQ(t.deltaTime, row.wantDelta) << row.what;
        EXPECT_FLOAT_EQ(t.unscaledDeltaTime, row.wantUnscaled) << row.what;
        EXPECT_NEAR(t.time, 2.0 * row.wantDelta, 1e-6) << row.what;
        EXPECT_NEAR(t.unscaledTime, 2.0 * row.wantUnscaled, 1e-6) << row.what;
        EXPECT_EQ(t.frameCount, 2) << row.what;
    }
}

TEST(WorldTime, TimeSinceLevelLoadRestartsAndFreezesWithScaledTime) {
    World world;
    world.step(0.25f);
    world.step(0.25f);
    EXPECT_NEAR(world.time().timeSinceLevelLoad(), 0.5, 1e-6);
    // Moves the starting point of the level clock while time itself runs on. After four steps of
    // 0.25 s, the last one frozen, time is 0.75 and unscaledTime 1.0.
    world.markLevelLoaded();
    EXPECT_NEAR(world.time().timeSinceLevelLoad(), 0.0, 1e-9);
    world.step(0.25f);
    EXPECT_NEAR(world.time().timeSinceLevelLoad(), 0.25, 1e-6);
    world.time().timeScale = 0.0f;
    world.step(0.25f);
    EXPECT_NEAR(world.time().timeSinceLevelLoad(), 0.25, 1e-6);
    EXPECT_NEAR(world.time().time, 0.75, 1e-6);
    EXPECT_NEAR(world.time().unscaledTime, 1.0, 1e-6);
}

// ---------------------------------------------------------------------------------------------
// Frame phases and hooks

struct Ticker : engine::Component {
    explicit Ticker(Journal& j) : journal(&j) {}
    Journal* journal;
    static void describe(engine::TypeBuilder<Ticker>& t) { t.method("Tick", &Ticker::tick); }
    void tick() { journal->add("timed call"); }
    void onStart() override { journal->add("onStart"); }
    void onFixedUpdate() override { journal->add("onFixedUpdate"); }
    void onUpdate() override { journal->add("onUpdate"); }
    void onLateUpdate() override { journal->add("onLateUpdate"); }
    void onDestroy() override { journal->add("onDestroy"); }
};

// Takes the journal by reference and uses it after a suspension, so the journal has to outlive the
// coroutine.
engine::Routine logAfterNextFrame(Journal& j) {
    co_await engine::nextFrame();
    j.add("routine");
}

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
    using engine::FramePhase;
    Journal j;
    World world;
    const std::pair<FramePhase, const char*> hooks[] = {
        {FramePhase::Input, "input hook"},   {FramePhase::FixedStep, "fixed step hook"},
        {FramePhase::Tweens, "tween hook"},  {FramePhase::EndOfFrame, "end of frame hook"},
        {FramePhase::Render, "render hook"},
    };
    for (const auto& [phase, name] : hooks) {
        world.addHook(phase, [&j, name = std::string(name)](float) { j.add(name); });
    }
    Ticker& t = world.createObject("T").addComponent<Ticker>(j);
    t.invoke("Tick", 0.0f);
    t.startRoutine(logAfterNextFrame(j));
    // The routine was started before this step, so its wait for the next frame ends within it,
    // after the timed call. The render hook is absent because step does not render.
    world.step(0.02f);
    EXPECT_EQ(j.take(),
              (Lines{"input hook", "onStart", "onFixedUpdate", "fixed step hook", "onUpdate",
                     "timed call", "routine", "tween hook", "onLateUpdate", "end of frame hook"}));
    world.destroy(t.gameObject());
    // destroy takes effect late in the step: T still gets onUpdate and onLateUpdate, then
    // onDestroy before the end of frame hook. A step of zero length runs no fixed update and no
    // fixed step hook here, and the one-shot Tick and the finished routine do not come back.
    world.step(0.0f);
    EXPECT_EQ(j.take(), (Lines{"input hook", "onUpdate", "tween hook", "onLateUpdate", "onDestroy",
                               "end of frame hook"}));
    world.render();
    EXPECT_EQ(j.take(), (Lines{"render hook"}));
}

TEST(FrameOrder, HooksMayAddAndRemoveHooksWhileRunning) {
    using engine::FramePhase;
    World world;
    int selfRemoving = 0;
    int removedByOther = 0;
    // Declared before the hook and captured by reference, because addHook returns the id after the
    // lambda is made. victim below works the same way.
    int id = 0;
    // Runs once and removes itself, then reads its captures (kept on the heap by their size).
    id = world.addHook(FramePhase::Input, [&world, &id, &selfRemoving](float) {
        world.removeHook(id);
        ++selfRemoving;
    });
    int victim = 0;
    // Registered ahead of its victim, so it runs first in the pass. In the second step it removes
    // an id that is already gone, which has to be harmless.
    world.addHook(FramePhase::Input, [&world, &victim](float) { world.removeHook(victim); });
    victim = world.addHook(FramePhase::Input, [&removedByOther](float) { ++removedByOther; });
    // Adding reallocates the hook list under the running hook, which then reads its capture
    // (small enough to live inside the hook's own storage).
    struct Growth {
        World* world;
        int added = 0;
        bool grew = false;
    } growth{&world};
    world.addHook(FramePhase::Input, [&growth](float) {
        if (growth.grew) return;
        growth.grew = true;
        for (int i = 0; i < 32; ++i) {
            growth.world->addHook(FramePhase::Tweens, [&growth](float) { ++growth.added; });
        }
        ++growth.added;
    });
    world.step(0.02f);
    world.step(0.02f);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(removedByOther, 0) << "a hook removed earlier in the same pass does not run";
    // The 32 hooks are added during Input, and Tweens comes later in the step, so they run in both
    // steps: 32 * 2, plus the 1 added by the growing hook itself, makes 65.
    EXPECT_EQ(growth.added, 1 + 32 * 2);
}

}  // namespace
