// Timed calls: invoke, invokeRepeating and their cancellation, in scaled time.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace {

using engine::GameObject;
using engine::World;
using Lines = std::vector<std::string>;

// 0.05 s frames: a call due at t is logged with the number of the first frame ending at or
// after t (frame k ends at 0.05 * (k + 1)).
constexpr float kFrame = 0.05f;

// Target for the timed calls. Handlers write to a list owned by the test, so one list can gather
// several timers in the order they ran.
struct Timer : engine::Component {
    explicit Timer(Lines& out) : log(&out) {}
    Lines* log;

    // Calls are scheduled by these strings, so a name used in a test has to be listed here. Takes
    // is listed although it needs an argument, to show that such a method is refused.
    static void describe(engine::TypeBuilder<Timer>& t) {
        t.method("Ping", &Timer::ping)
            .method("Pong", &Timer::pong)
            .method("Once", &Timer::once)
            .method("Chain", &Timer::chain)
            .method("Takes", &Timer::takes);
    }
    // Builds lines such as A.Ping@2. The frame count is read while the handler runs and is still 0
    // during the first step.
    void note(const char* what) {
        log->push_back(gameObject().name() + "." + what + "@" +
                       std::to_string(world().time().frameCount));
    }
    void ping() { note("Ping"); }
    void pong() { note("Pong"); }
    // Cancels its own name from inside the call, which ends a repeating schedule after one run.
    void once() {
        note("Once");
        cancelInvoke("Once");
    }
    void chain() {
        note("Chain");
        invoke("Ping", 0.0f);
    }
    void takes(int) { note("Takes"); }
};

void steps(World& world, int n) {
    for (int i = 0; i < n; ++i)
        world.step(kFrame);
}

TEST(TimedCalls, InvokeRunsOnceAfterItsDelay) {
    struct Row {
        float delay;
        Lines expected;
    };
    const Row rows[] = {
        {0.0f, {"A.Ping@0"}},
        {0.01f, {"A.Ping@0"}},
        {0.12f, {"A.Ping@2"}},
        {0.32f, {"A.Ping@6"}},
    };
    // A new world restarts the frame count at 0. Ten frames cover 0.5 s, past the longest delay,
    // so a second run would have time to show. 0.12 lies between the frame ends at 0.10 and 0.15,
    // hence @2.
    for (const Row& row : rows) {
        World world;
        Lines log;
        Timer& t = world.createObject("A").addComponent<Timer>(log);
        t.invoke("Ping", row.delay);
        EXPECT_TRUE(t.isInvoking("Ping")) << row.delay;
        EXPECT_TRUE(t.isInvoking()) << row.delay;
        steps(world, 10);
        EXPECT_EQ(log, row.expected) << row.delay;
        EXPECT_FALSE(t.isInvoking("Ping")) << row.delay;
        EXPECT_FALSE(t.isInvoking()) << row.delay;
    }
}

TEST(TimedCalls, InvokeRepeatingKeepsItsInterval) {
    World world;
    Lines log;
    Timer& t = world.createObject("A").addComponent<Timer>(log);
    // Due at 0.11, 0.31, 0.51 and 0.71 s, which fall in the frames ending at 0.15, 0.35, 0.55 and
    // 0.75. The 16 steps stop at 0.80, before the fifth call at 0.91, so the schedule is still
    // pending at the end.
    t.invokeRepeating("Ping", 0.11f, 0.2f);
    steps(world, 16);
    EXPECT_EQ(log, (Lines{"A.Ping@2", "A.Ping@6", "A.Ping@10", "A.Ping@14"}));
    EXPECT_TRUE(t.isInvoking("Ping"));
}

TEST(TimedCalls, CancelByNameOrAll) {
    struct Row {
        const char* what;
        std::function<void(Timer&)> cancel;
        bool pingContinues;
        bool pongContinues;
    };
    const Row rows[] = {
        {"by name", [](Timer& t) { t.cancelInvoke("Ping"); }, false, true},
        {"all", [](Timer& t) { t.cancelInvoke(); }, false, false},
        {"a name never scheduled", [](Timer& t) { t.cancelInvoke("Chain"); }, true, true},
    };
    for (const Row& row : rows) {
        World world;
        Lines log;
        Timer& a = world.createObject("A").addComponent<Timer>(log);
        Timer& b = world.createObject("B").addComponent<Timer>(log);
        // Ping is scheduled twice on A, once repeating and once for 0.5 s, so cancelling by name
        // has to remove both entries. B repeats the same name to show that a cancel stays within
        // one component.
        a.invokeRepeating("Ping", 0.0f, 0.05f);
        a.invokeRepeating("Pong", 0.0f, 0.05f);
        a.invoke("Ping", 0.5f);
        b.invokeRepeating("Ping", 0.0f, 0.05f);
        steps(world, 2);
        row.cancel(a);
        EXPECT_EQ(a.isInvoking("Ping"), row.pingContinues) << row.what;
        EXPECT_EQ(a.isInvoking("Pong"), row.pongContinues) << row.what;
        EXPECT_EQ(a.isInvoking(), row.pingContinues || row.pongContinues) << row.what;
        EXPECT_TRUE(b.isInvoking("Ping")) << row.what << ": another component's calls stay";
        // Drops the lines from before the cancel. Twelve more frames bring the time to 14 * 0.05 =
        // 0.70 s, past the 0.5 s one-shot, so a leftover entry of either kind would be seen.
        log.clear();
        steps(world, 12);
        auto has = [&](const std::string& prefix) {
            return std::any_of(log.begin(), log.end(),
                               [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        };
        EXPECT_EQ(has("A.Ping"), row.pingContinues) << row.what;
        EXPECT_EQ(has("A.Pong"), row.pongContinues) << row.what;
        EXPECT_TRUE(has("B.Ping")) << row.what;
    }
}

TEST(TimedCalls, FireWhileTheObjectIsInactiveOrTheComponentDisabled) {
    struct Row {
        const char* what;
        std::function<void(Timer&)> sideline;
    };
    const Row rows[] = {
        {"object inactive", [](Timer& t) { t.gameObject().setActive(false); }},
        {"parent inactive", [](Timer& t) { t.gameObject().parent()->setActive(false); }},
        {"component disabled", [](Timer& t) { t.setEnabled(false); }},
    };
    for (const Row& row : rows) {
        World world;
        Lines log;
        GameObject& parent = world.createObject("P");
        Timer& t = world.createObject("A", &parent).addComponent<Timer>(log);
        t.invoke("Ping", 0.06f);
        // Sidelined after scheduling and before the first frame. The call still runs on time: 0.06
        // s falls in frame 1, which ends at 0.10.
        row.sideline(t);
        steps(world, 3);
        EXPECT_EQ(log, (Lines{"A.Ping@1"})) << row.what;
    }
}

TEST(TimedCalls, DroppedWithTheirComponent) {
    struct Row {
        const char* what;
        std::function<void(World&, Timer&)> destroy;
    };
    const Row rows[] = {
        {"component destroyed", [](World& w, Timer& t) { w.destroy(t); }},
        {"object destroyed", [](World& w, Timer& t) { w.destroy(t.gameObject()); }},
        {"object destroyed at once",
         [](World& w, Timer& t) { w.destroyImmediate(t.gameObject()); }},
    };
    for (const Row& row : rows) {
        World world;
        Lines log;
        Timer& t = world.createObject("A").addComponent<Timer>(log);
        t.invokeRepeating("Ping", 0.0f, 0.05f);
        t.invoke("Pong", 0.4f);
        steps(world, 2);
        row.destroy(world, t);
        // destroy takes effect during a step, so one more frame runs before the log is cleared. t
        // must not be used from here on.
        world.step(kFrame);
        log.clear();
        // A component made now may take the dead one's slot; the old calls must not reach it.
        Lines freshLog;
        Timer& fresh = world.createObject("Fresh").addComponent<Timer>(freshLog);
        // These ten frames run from 0.15 to 0.65 s and so cross the 0.4 s due time of Pong as well
        // as many repeats of Ping.
        steps(world, 10);
        EXPECT_EQ(log, Lines{}) << row.what;
        EXPECT_EQ(freshLog, Lines{}) << row.what;
        EXPECT_FALSE(fresh.isInvoking()) << row.what;
    }
}

TEST(TimedCalls, TimeScaleZeroHoldsThem) {
    World world;
    Lines log;
    Timer& t = world.createObject("A").addComponent<Timer>(log);
    t.invoke("Ping", 0.06f);
    world.time().timeScale = 0.0f;
    // Frames 0 to 9 are counted but add no scaled time. Once the scale is back, frame 10 ends at
    // 0.05 and frame 11 at 0.10, the first end past 0.06, hence @11.
    steps(world, 10);
    EXPECT_EQ(log, Lines{});
    EXPECT_TRUE(t.isInvoking("Ping"));
    world.time().timeScale = 1.0f;
    steps(world, 2);
    EXPECT_EQ(log, (Lines{"A.Ping@11"}));
}

TEST(TimedCalls, HandlersCanCancelThemselvesAndScheduleMore) {
    World world;
    Lines log;
    Timer& t = world.createObject("A").addComponent<Timer>(log);
    t.invokeRepeating("Once", 0.0f, 0.05f);
    t.invoke("Chain", 0.06f);
    steps(world, 6);
    // A call scheduled by a handler waits for the next pass even when already due.
    EXPECT_EQ(log, (Lines{"A.Once@0", "A.Chain@1", "A.Ping@2"}));
    EXPECT_FALSE(t.isInvoking());
}

TEST(TimedCalls, CallsDueTogetherRunInDueOrderThenScheduleOrder) {
    World world;
    Lines log;
    Timer& t = world.createObject("A").addComponent<Timer>(log);
    // All three are due inside the first frame. Ping goes first with the earliest time, though it
    // was scheduled second; Pong and Once tie at 0.03 and keep the order of the invoke calls.
    t.invoke("Pong", 0.03f);
    t.invoke("Ping", 0.01f);
    t.invoke("Once", 0.03f);
    world.step(kFrame);
    EXPECT_EQ(log, (Lines{"A.Ping@0", "A.Pong@0", "A.Once@0"}));
}

TEST(TimedCalls, MethodsThatCannotBeInvokedAreLoggedAndIgnored) {
    struct Row {
        const char* what;
        std::function<void(Timer&)> schedule;
        const char* method;
    };
    const Row rows[] = {
        {"unknown name", [](Timer& t) { t.invoke("Nope", 0.0f); }, "Nope"},
        {"takes an argument", [](Timer& t) { t.invoke("Takes", 0.0f); }, "Takes"},
        {"repeating an unknown name", [](Timer& t) { t.invokeRepeating("Nope", 0.0f, 1.0f); },
         "Nope"},
    };
    for (const Row& row : rows) {
        World world;
        Lines log;
        Timer& t = world.createObject("A").addComponent<Timer>(log);
        // Has to exist before the schedule call, because the warning is logged there and not when
        // the call would fall due.
        engine::log::Capture capture;
        row.schedule(t);
        EXPECT_TRUE(capture.contains(row.method, engine::log::Level::Warning)) << row.what;
        EXPECT_FALSE(t.isInvoking()) << row.what;
        steps(world, 3);
        EXPECT_EQ(log, Lines{}) << row.what;
    }
}

TEST(TimedCalls, RepeatingWithoutAnIntervalRunsOnce) {
    World world;
    Lines log;
    Timer& t = world.createObject("A").addComponent<Timer>(log);
    engine::log::Capture capture;
    // An interval of 0 would leave the call due again at the same instant without end, so it is
    // logged as a warning and treated as a single call.
    t.invokeRepeating("Ping", 0.0f, 0.0f);
    EXPECT_TRUE(capture.contains("interval", engine::log::Level::Warning));
    steps(world, 5);
    EXPECT_EQ(log, (Lines{"A.Ping@0"}));
}

}  // namespace
