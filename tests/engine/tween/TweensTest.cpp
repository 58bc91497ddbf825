// The world's tweens: start and end values, replacement, pauses, loops, handlers and the
// argument-table form.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::Axes;
using engine::Ease;
using engine::GameObject;
using engine::Handle;
using engine::LoopType;
using engine::TweenKind;
using engine::TweenParams;
using engine::Tweens;
using engine::World;

// Drives the tween service of a small world frame by frame and compares positions, scales, values
// and handler calls with what the requested timing should give. A test asks for tweens on objects,
// advances the world by whole steps, then reads the transforms and a journal that handlers on the
// objects write into. Handlers are found by the names a component registers, so the strings in the
// requests must match those names. Expected results come from frame counts: 60 steps make one
// second unless a test asks for the longer odd frame. Nothing moves between steps, apart from
// "from" tweens, which take their start value when requested.
constexpr float kFrame = 1.0f / 60.0f;
// A frame that divides no leg length, so time lost at a leg's end would show.
constexpr float kOddFrame = 0.035f;

// Steps whole frames covering `seconds`.
void run(World& world, float seconds, float frame = kFrame) {
    // Rounding rather than truncating keeps a quotient that lands just under a whole number from
    // losing a frame: 0.45 s at 60 frames a second must give 27 steps. The time covered can
    // therefore differ from `seconds` by up to half a frame.
    const int frames = static_cast<int>(std::lround(seconds / frame));
    for (int i = 0; i < frames; ++i)
        world.step(frame);
}

// What a receiver saw; kept by the test, so it outlives a destroyed receiver.
struct Journal {
    struct Call {
        std::string what;
        // The world's frame count during the call. It is 0 in the first step, so a tween ending on
        // the 120th step records 119.
        std::int64_t frame;
        glm::vec3 position;
        // Filled by `done` with the latest value passed to `step`, or 0 when there was none; the
        // other handlers leave it 0.
        float value;
    };
    std::vector<Call> calls;
    std::vector<float> values;
    std::vector<glm::vec2> vectors;
    std::vector<int> integers;

    int count(const std::string& what) const {
        int n = 0;
        // The comparison yields a bool, which adds 0 or 1.
        for (const Call& c : calls)
            n += c.what == what;
        return n;
    }
};

// Answers handlers by name.
struct Receiver : engine::Component {
    explicit Receiver(Journal& out) : journal(&out) {}
    Journal* journal;

    static void describe(engine::TypeBuilder<Receiver>& t) {
        // These strings are the names that requests in the tests use for `onComplete` and
        // `onUpdate`. Renaming one here without the requests would leave the handler unfound.
        t.method("Done", &Receiver::done)
            .method("Other", &Receiver::other)
            .method("Step", &Receiver::step)
            .method("StepVector", &Receiver::stepVector)
            .method("SetCash", &Receiver::setCash)
            .method("DestroySelf", &Receiver::destroySelf);
    }
    void note(const char* what, float value = 0.0f) {
        // Position is copied at the moment of the call, so a test can check where the object stood
        // when its leg ended even after it has moved on or been destroyed.
        journal->calls.push_back(
            {what, world().time().frameCount, transform().localPosition(), value});
    }
    // Recording the last update's value shows the order of calls: if completion came before the
    // final update, the value seen here would fall short of the target.
    void done() { note("Done", journal->values.empty() ? 0.0f : journal->values.back()); }
    void other() { note("Other"); }
    void step(float v) { journal->values.push_back(v); }
    void stepVector(glm::vec2 v) { journal->vectors.push_back(v); }
    void setCash(int v) { journal->integers.push_back(v); }
    void destroySelf() {
        // Noted before the destruction, because `note` reads the object's world and transform.
        note("DestroySelf");
        world().destroy(gameObject());
    }
};

struct TweensTest : ::testing::Test {
    World world;
    // Members are initialised in declaration order, so `world` has to stay above this line. The
    // reference belongs to that world and shares its lifetime.
    Tweens& tweens = Tweens::install(world);
    Journal journal;

    GameObject& object(const char* name = "Obj", GameObject* parent = nullptr) {
        return world.createObject(name, parent);
    }
    void listenOn(GameObject& o) { o.addComponent<Receiver>(journal); }
};

TEST_F(TweensTest, InstallingTwiceKeepsOneServiceSteppedOncePerFrame) {
    EXPECT_EQ(&Tweens::install(world), &tweens);
    EXPECT_EQ(&Tweens::of(world), &tweens);
    GameObject& o = object();
    tweens.moveTo(o, Axes::x(1.0f), {.ease = Ease::Linear});
    // With the default duration of one second, a linear move is half way after 30 frames. A
    // service stepped twice per frame would already be at 1.
    run(world, 0.5f);
    EXPECT_NEAR(o.transform().position().x, 0.5f, 1e-4f);
}

TEST_F(TweensTest, MoveFromWaitsOutItsDelayAtTheGivenPlaceAndReturnsExactly) {
    GameObject& o = object();
    o.transform().setPosition({120.0f, -40.0f, 3.0f});
    tweens.moveFrom(o, Axes::y(1000.0f), {.time = 0.25f, .delay = 0.5f, .ease = Ease::EaseOutCirc});
    // Out at once, the other coordinates unchanged, and held there through the delay.
    EXPECT_EQ(o.transform().position(), glm::vec3(120.0f, 1000.0f, 3.0f));
    // 27 frames, three short of the 30-frame delay.
    run(world, 0.45f);
    EXPECT_EQ(o.transform().position(), glm::vec3(120.0f, 1000.0f, 3.0f));
    // Now 36 frames in all: 6 into a 15-frame move, so y lies strictly between the two ends.
    run(world, 0.15f);
    const float y = o.transform().position().y;
    EXPECT_LT(y, 1000.0f);
    EXPECT_GT(y, -40.0f);
    // 48 frames in all, past the end at frame 45. The comparison is exact, so the last write must
    // be the stored end value and not an eased approximation of it.
    run(world, 0.2f);
    EXPECT_EQ(o.transform().position(), glm::vec3(120.0f, -40.0f, 3.0f));
    EXPECT_EQ(tweens.count(o), 0);
}

TEST_F(TweensTest, ScaleFromZeroStartsAtZeroAndEndsOnTheOriginalScale) {
    GameObject& o = object();
    tweens.scaleFrom(o, glm::vec3(0.0f), {.time = 0.5f, .ease = Ease::Spring});
    EXPECT_EQ(o.transform().localScale(), glm::vec3(0.0f));
    float largest = 0.0f;
    // 30 frames are the full half second. The peak has to be sampled on each step, since the
    // overshoot is gone again by the end.
    for (int i = 0; i < 30; ++i) {
        world.step(kFrame);
        largest = std::max(largest, o.transform().localScale().x);
    }
    EXPECT_GT(largest, 1.0f);  // the spring overshoots on the way
    EXPECT_EQ(o.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(TweensTest, OnlyTheGivenAxesAreWritten) {
    GameObject& parent = object("Parent");
    parent.transform().setPosition({10.0f, 0.0f, 0.0f});
    GameObject& child = object("Child", &parent);
    child.transform().setLocalPosition({1.0f, 2.0f, 3.0f});
    tweens.moveTo(child, Axes::x(5.0f), {.time = 1.0f, .ease = Ease::Linear, .local = true});
    // Half of the way from local 1 to local 5 is 3. Measured in world space the start would be 11,
    // because the parent sits at 10.
    run(world, 0.5f);
    EXPECT_NEAR(child.transform().localPosition().x, 3.0f, 1e-4f);
    // Something else moves y meanwhile; the x-only tween leaves it be.
    child.transform().setLocalPosition({child.transform().localPosition().x, 7.0f, 3.0f});
    run(world, 0.5f);
    EXPECT_EQ(child.transform().localPosition(), glm::vec3(5.0f, 7.0f, 3.0f));

    // In world space the target is a world coordinate, whatever the parent's offset.
    tweens.moveTo(child, Axes::x(20.0f), {.time = 0.5f});
    // World x 20 less the parent's 10 leaves local x 10.
    run(world, 0.5f);
    EXPECT_NEAR(child.transform().position().x, 20.0f, 1e-4f);
    EXPECT_NEAR(child.transform().localPosition().x, 10.0f, 1e-4f);
}

TEST_F(TweensTest, ANewTweenOfTheSameKindReplacesTheRunningOne) {
    GameObject& o = object();
    listenOn(o);
    tweens.moveTo(o, glm::vec3(10.0f, 0.0f, 0.0f), {.time = 2.0f, .onComplete = "Other"});
    tweens.scaleTo(o, glm::vec3(2.0f), {.time = 2.0f});
    run(world, 0.5f);
    tweens.moveTo(o, glm::vec3(0.0f, 5.0f, 0.0f), {.time = 1.0f, .onComplete = "Done"});
    // The count is read after a step, so the test does not demand that the replacement happen
    // inside the request itself.
    world.step(kFrame);
    EXPECT_EQ(tweens.count(o, TweenKind::Move), 1);
    EXPECT_EQ(tweens.count(o, TweenKind::Scale), 1);  // another kind is not touched
    // About 2.5 s have passed by the end, beyond the 2 s the first move asked for, so its handler
    // would have been called by now had it survived.
    run(world, 2.0f);
    EXPECT_EQ(journal.count("Other"), 0);  // a replaced tween calls nothing
    EXPECT_EQ(journal.count("Done"), 1);
    EXPECT_EQ(o.transform().position(), glm::vec3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(o.transform().localScale(), glm::vec3(2.0f));
}

TEST_F(TweensTest, AnIdenticalRequestIsDroppedAndTheRunningOneGoesOn) {
    GameObject& o = object();
    listenOn(o);
    const TweenParams leg{.time = 2.0f, .ease = Ease::Linear, .onComplete = "Done"};
    tweens.moveTo(o, Axes::y(4.0f), leg);
    run(world, 1.0f);
    // The same request again, and once more with its target written out: both are dropped.
    tweens.moveTo(o, Axes::y(4.0f), leg);
    TweenParams explicitTarget = leg;
    // Without a target, the handler is looked up on the tweened object itself, so naming that
    // object changes nothing and the request still counts as identical.
    explicitTarget.onCompleteTarget = &o;
    tweens.moveTo(o, Axes::y(4.0f), explicitTarget);
    world.step(kFrame);
    EXPECT_EQ(tweens.count(o), 1);
    // 4 units in 2 s: 2.0 after the first second, plus one frame's 0.033. A restart from the
    // current place would have moved by about half of that.
    EXPECT_NEAR(o.transform().position().y, 2.0f + 4.0f * kFrame / 2.0f, 1e-3f);
    run(world, 1.0f);
    ASSERT_EQ(journal.count("Done"), 1);
    // Two seconds are 120 steps, and the count starts at 0. A tween restarted at one second would
    // end about 60 frames later.
    EXPECT_EQ(journal.calls[0].frame, 119);  // on the original schedule, not restarted
    EXPECT_EQ(o.transform().position().y, 4.0f);
}

TEST_F(TweensTest, OfTwoConflictingRequestsStartingTogetherTheLaterWins) {
    GameObject& o = object();
    // Leave free records behind so the later request may be stored ahead of the earlier one.
    GameObject& scratch = object("Scratch");
    // Default tweens on another object serve to be stopped at once; they have no part in the
    // conflict on `o`.
    const auto a = tweens.valueTo(scratch, 0.0f, 1.0f);
    const auto b = tweens.valueTo(scratch, 0.0f, 1.0f);
    tweens.stop(a);
    tweens.stop(b);
    tweens.moveTo(o, glm::vec3(1.0f), {.time = 0.5f});
    tweens.moveTo(o, glm::vec3(2.0f), {.time = 0.5f});
    run(world, 1.0f);
    EXPECT_EQ(o.transform().position(), glm::vec3(2.0f));
}

TEST_F(TweensTest, ValueTweensRunSideBySideAndEndOnTheirTargets) {
    GameObject& o = object();
    listenOn(o);
    std::vector<float> second;
    tweens.valueTo(o, 0.0f, 10.0f,
                   {.ease = Ease::Linear, .onComplete = "Done", .onUpdate = "Step"});
    // The callback holds `second` by reference, so the vector must live at least until this tween
    // has ended.
    tweens.valueTo(o, 5.0f, 1.0f, {.time = 0.5f, .updated = [&](const engine::Value& v) {
                                       second.push_back(std::get<float>(v));
                                   }});
    // Plain values have no shared property to fight over, so a second one does not replace the
    // first as a second move would.
    EXPECT_EQ(tweens.count(o, TweenKind::PlainValue), 2);
    run(world, 1.0f);
    ASSERT_FALSE(journal.values.empty());
    // A linear ease from 0 to 10 can never step back. A value from the other tween, which falls
    // from 5 to 1, would break the order if it reached this handler.
    EXPECT_TRUE(std::is_sorted(journal.values.begin(), journal.values.end()));
    EXPECT_EQ(journal.values.back(), 10.0f);
    ASSERT_EQ(journal.count("Done"), 1);
    EXPECT_EQ(journal.calls[0].value, 10.0f);  // the completion handler sees the final value
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.back(), 1.0f);
    EXPECT_EQ(tweens.count(o), 0);
}

TEST_F(TweensTest, ArgumentTableKeysIgnoreCaseAndUnknownKeysAreIgnored) {
    GameObject& a = object("A");
    GameObject& b = object("B");
    GameObject& c = object("C");
    listenOn(a);
    // "easytype" is no key: the default ease-out exponential applies.
    tweens.moveTo(a, {{"Y", 8},
                      {"TIME", 2.0},
                      {"isLocal", true},
                      {"easytype", "linear"},
                      {"onComplete", "Done"},
                      {"OnCompleteTarget", a}});
    tweens.moveTo(b, {{"y", 8}, {"time", 2}, {"EaseType", "LINEAR"}});
    tweens.moveTo(c, {{"position", glm::vec3(0.0f, 8.0f, 0.0f)}, {"time", 2}, {"easetype", 21}});
    run(world, 1.0f);
    // Half of the 2 s have passed. An ease-out exponential is far beyond the middle here, while
    // the linear rows below are at 4, so a wrongly accepted "easytype" would show.
    EXPECT_NEAR(a.transform().localPosition().y, 8.0f * engine::ease(Ease::EaseOutExpo, 0.5f),
                1e-3f);
    EXPECT_NEAR(b.transform().position().y, 4.0f, 1e-3f);
    EXPECT_NEAR(c.transform().position().y, 4.0f, 1e-3f);
    run(world, 1.0f);
    EXPECT_EQ(journal.count("Done"), 1);
    EXPECT_EQ(a.transform().localPosition().y, 8.0f);
}

TEST_F(TweensTest, ArgumentTableValueTweens) {
    GameObject& o = object();
    listenOn(o);
    tweens.valueTo(o, {{"from", glm::vec2(0.0f, 0.0f)},
                       {"to", glm::vec2(4.0f, -2.0f)},
                       {"time", 0.5},
                       {"onupdate", "StepVector"}});
    // Numbers convert for a handler taking an integer, as a coin counter's does.
    tweens.valueTo(o,
                   {{"from", 0}, {"to", 250}, {"easetype", Ease::Linear}, {"onupdate", "SetCash"}});
    {
        // The inner block limits the capture to this one call. A float start and a vector end
        // cannot be blended, so the request yields an id that tests false and a warning.
        engine::log::Capture capture;
        EXPECT_FALSE(tweens.valueTo(o, {{"from", 0}, {"to", glm::vec2(1.0f, 1.0f)}}));
        EXPECT_TRUE(capture.contains("value tween", engine::log::Level::Warning));
    }
    run(world, 1.0f);
    ASSERT_FALSE(journal.vectors.empty());
    EXPECT_EQ(journal.vectors.back(), glm::vec2(4.0f, -2.0f));
    ASSERT_FALSE(journal.integers.empty());
    // The update handler takes an int, yet the last call must still bring exactly 250.
    EXPECT_EQ(journal.integers.back(), 250);
}

TEST_F(TweensTest, SpeedGivesTheDurationFromTheDistance) {
    GameObject& o = object();
    listenOn(o);
    // 10 units at 5 per second: 2 s, whatever the time says.
    tweens.moveTo(o, {{"x", 10}, {"speed", 5}, {"time", 0.1}, {"oncomplete", "Done"}});
    // 114 of the 120 frames that 2 s need. Had `time` won, the move would have ended after 6
    // frames.
    run(world, 1.9f);
    EXPECT_EQ(journal.count("Done"), 0);
    run(world, 0.1f);
    EXPECT_EQ(journal.count("Done"), 1);
    EXPECT_EQ(o.transform().position().x, 10.0f);
}

TEST_F(TweensTest, APauseHoldsADelayedTweenAndItsDelay) {
    GameObject& o = object();
    listenOn(o);
    tweens.moveTo(o, Axes::x(1.0f), {.time = 1.0f, .delay = 1.0f, .onComplete = "Done"});
    run(world, 0.5f);
    world.time().timeScale = 0.0f;
    // The world goes on stepping with a time scale of 0: 600 frames pass, and neither the delay
    // nor the move may advance.
    run(world, 10.0f);
    EXPECT_EQ(o.transform().position().x, 0.0f);
    EXPECT_EQ(tweens.count(o), 1);
    world.time().timeScale = 1.0f;
    // 30 frames before the pause and 30 now make up the one-second delay.
    run(world, 0.5f);
    EXPECT_NEAR(o.transform().position().x, 0.0f, 1e-3f);  // the delay has only just run out
    run(world, 0.5f);
    // Half of the duration is over, and the default ease-out is well past the middle by then.
    EXPECT_GT(o.transform().position().x, 0.5f);
    world.time().timeScale = 0.0f;
    const float held = o.transform().position().x;
    run(world, 5.0f);
    EXPECT_EQ(o.transform().position().x, held);
    world.time().timeScale = 1.0f;
    // The last 30 of the move's 60 frames; time spent in either pause must not count.
    run(world, 0.5f);
    EXPECT_EQ(journal.count("Done"), 1);
    EXPECT_EQ(o.transform().position().x, 1.0f);
}

TEST_F(TweensTest, UnscaledTweensRunThroughAPauseThatHoldsTheOthers) {
    GameObject& page = object("Page");
    GameObject& game = object("Game");
    listenOn(page);
    world.time().timeScale = 0.0f;
    tweens.moveTo(page, Axes::x(1.0f),
                  {.time = 0.5f,
                   .delay = 0.25f,
                   .ease = Ease::Linear,
                   .unscaled = true,
                   .onComplete = "Done"});
    tweens.moveTo(game, Axes::x(1.0f), {.time = 0.5f, .ease = Ease::Linear});
    run(world, 0.5f);
    // 0.25 s of delay and 0.25 s of a 0.5 s linear move: half way.
    EXPECT_NEAR(page.transform().position().x, 0.5f, 1e-3f);  // its delay ran in real time
    EXPECT_EQ(game.transform().position().x, 0.0f);
    run(world, 0.25f);
    EXPECT_EQ(page.transform().position().x, 1.0f);
    EXPECT_EQ(journal.count("Done"), 1);
    EXPECT_EQ(game.transform().position().x, 0.0f);

    // A scaled tween chained from an unscaled one's end waits for the game as well.
    GameObject& later = object("Later");
    // The new tween is requested from inside a completion callback, while the service is in the
    // middle of its step. The clock is chosen per tween, so `later` does not inherit `unscaled`.
    tweens.moveTo(page, Axes::y(1.0f), {.time = 0.1f, .unscaled = true, .completed = [&] {
                                            tweens.moveTo(later, Axes::y(1.0f), {.time = 0.1f});
                                        }});
    run(world, 0.5f);
    EXPECT_EQ(page.transform().position().y, 1.0f);
    EXPECT_EQ(later.transform().position().y, 0.0f);
    world.time().timeScale = 1.0f;
    run(world, 0.5f);
    EXPECT_EQ(game.transform().position().x, 1.0f);
    EXPECT_EQ(later.transform().position().y, 1.0f);

    // The same request in the other clock is a different one: it replaces, not drops.
    tweens.moveTo(page, Axes::z(1.0f), {.time = 1.0f});
    run(world, 0.1f);
    tweens.moveTo(page, Axes::z(1.0f), {.time = 1.0f, .unscaled = true});
    world.time().timeScale = 0.0f;
    run(world, 1.0f);
    // Reached while the game clock stands still. Had the second request been dropped as a repeat,
    // the scaled tween would be held part of the way.
    EXPECT_EQ(page.transform().position().z, 1.0f);
}

TEST_F(TweensTest, AnInactiveObjectHoldsItsTweens) {
    GameObject& o = object();
    tweens.moveTo(o, Axes::x(1.0f), {.ease = Ease::Linear});
    run(world, 0.5f);
    o.setActive(false);
    // Three seconds are more than the move has left, so it would finish here if inactivity did not
    // hold it.
    run(world, 3.0f);
    EXPECT_NEAR(o.transform().position().x, 0.5f, 1e-3f);
    o.setActive(true);
    // 30 frames before and 30 after add up to the default one second.
    run(world, 0.5f);
    EXPECT_EQ(o.transform().position().x, 1.0f);
}

TEST(Tweens, LoopsCountTheirLegsWithoutDriftOverAMinute) {
    struct Row {
        LoopType loop;
        // A ping-pong comes back to its start at 0, while a plain loop jumps to 0 and travels to 3
        // again.
        float secondEnd;  // where the second leg ends
    };
    for (const Row row : {Row{LoopType::PingPong, 0.0f}, Row{LoopType::Loop, 3.0f}}) {
        SCOPED_TRACE(static_cast<int>(row.loop));
        // A fresh world for each row, so frame counts start at 0 and no tween carries over.
        World world;
        Tweens& tweens = Tweens::install(world);
        Journal journal;
        GameObject& o = world.createObject("Obj");
        o.addComponent<Receiver>(journal);
        tweens.moveTo(
            o, Axes::x(3.0f),
            {.ease = Ease::EaseInOutSine, .loop = row.loop, .local = true, .onComplete = "Done"});
        // The extra frame is needed: 60 s alone rounds to 1714 steps, or 59.99 s, just short of
        // the 60th end. This gives 1715 steps, or 60.025 s.
        run(world, 60.0f + kOddFrame, kOddFrame);
        // A leg takes 29 odd frames, 1.015 s, if it starts from zero each time. Dropping that
        // 0.015 s at each end would leave 59 completions instead of 60.
        ASSERT_EQ(journal.count("Done"), 60);
        for (std::size_t k = 0; k < journal.calls.size(); ++k) {
            // Leg k ends in the frame that reaches (k + 1) seconds, never a frame late.
            const double end = static_cast<double>(journal.calls[k].frame + 1) * kOddFrame;
            EXPECT_GE(end, static_cast<double>(k + 1) - 1e-3) << k;
            EXPECT_LT(end, static_cast<double>(k + 1) + kOddFrame) << k;
            // The handler must see the exact end of its leg, even though part of the frame already
            // belongs to the next one.
            EXPECT_EQ(journal.calls[k].position.x, k % 2 == 0 ? 3.0f : row.secondEnd) << k;
        }
        // A looping tween calls its completion handler after each leg and stays active.
        EXPECT_EQ(tweens.count(o), 1);
    }
}

TEST_F(TweensTest, APingPongBetweenAnglesGoesTheShortWay) {
    GameObject& o = object();
    o.transform().setLocalEulerAngles({0.0f, 0.0f, -10.0f});
    tweens.rotateTo(o, Axes::z(10.0f),
                    {.ease = Ease::EaseInOutSine, .loop = LoopType::PingPong, .local = true});
    float lo = 0.0f;
    float hi = 0.0f;
    // 240 frames are four one-second legs, so both ends are reached more than once.
    for (int i = 0; i < 240; ++i) {
        world.step(kFrame);
        float z = o.transform().localEulerAngles().z;
        // Angles may be read back as 0 to 360, so -10 can appear as 350. Folding them around zero
        // lets a swing the long way, through 180, show up as a much larger `lo` or `hi`.
        if (z > 180.0f) z -= 360.0f;
        lo = std::min(lo, z);
        hi = std::max(hi, z);
    }
    EXPECT_NEAR(lo, -10.0f, 1e-2f);
    EXPECT_NEAR(hi, 10.0f, 1e-2f);
}

// Two legs, each started by the completion of the other after a delay: one prop's motion.
struct Shuttle : engine::Component {
    // The object being moved, distinct from the one holding this component. It must be set before
    // the first leg, which dereferences it.
    GameObject* obj = nullptr;
    float left = 0.0f;
    float right = 4.0f;
    // World time at each leg's completion, in seconds.
    std::vector<double> legEnds;

    static void describe(engine::TypeBuilder<Shuttle>& t) {
        t.method("Move_Right", &Shuttle::moveRight).method("Move_Left", &Shuttle::moveLeft);
    }
    void moveRight() { leg(right, "Move_Left"); }
    void moveLeft() { leg(left, "Move_Right"); }
    // `next` names the handler that starts the opposite leg. It lives on this component's object
    // and not on the moved one, hence the explicit completion target.
    void leg(float x, const char* next) {
        // The first leg is started by the test before any step, at time 0, and ends nothing; later
        // calls come from completions.
        if (world().time().time > 0.0) legEnds.push_back(world().time().time);
        Tweens::of(world()).moveTo(*obj, {{"x", x},
                                          {"time", 2},
                                          {"delay", 1},
                                          {"islocal", true},
                                          {"easetype", "linear"},
                                          {"oncomplete", next},
                                          {"oncompletetarget", gameObject()}});
    }
};

TEST_F(TweensTest, CompletionHandlersChainLegsThatKeepTheirRhythm) {
    GameObject& prop = object("Prop");
    GameObject& mover = object("Mover");
    Shuttle& s = mover.addComponent<Shuttle>();
    s.obj = &prop;
    s.moveRight();
    // Rounds to 1729 frames, 60.515 s: past the 20th end at 60 s and before the 21st leg starts
    // moving at 61 s.
    run(world, 60.5f, kOddFrame);
    // Delay 1 and time 2 per leg: a leg ends every 3 s, a cycle of both lasts 6 s.
    ASSERT_EQ(s.legEnds.size(), 20u);
    for (std::size_t k = 0; k < s.legEnds.size(); ++k) {
        const double due = 3.0 * static_cast<double>(k + 1);
        EXPECT_GE(s.legEnds[k], due - 1e-3) << k;
        // Time beyond a leg's end has to be carried into the next leg's delay. Rounding each leg
        // up to 86 frames, 3.01 s, would put the 20th end at 60.2 s, outside this one-frame
        // window.
        EXPECT_LT(s.legEnds[k], due + kOddFrame) << k;
    }
    // The 20th leg went back left; the 21st is still waiting out its delay.
    EXPECT_EQ(prop.transform().localPosition().x, 0.0f);
}

TEST_F(TweensTest, HandlersMayStopTheirOwnTweenOrDestroyTheObject) {
    GameObject& a = object("A");
    listenOn(a);
    // The completion destroys the object; its other tween ends without another call.
    tweens.moveTo(a, Axes::x(1.0f), {.time = 0.5f, .onComplete = "DestroySelf"});
    tweens.valueTo(a, 0.0f, 1.0f, {.time = 2.0f, .onComplete = "Done", .onUpdate = "Step"});

    GameObject& b = object("B");
    // Declared ahead of the request because the callback needs the id that `valueTo` returns.
    // Capturing it by reference lets the callback see the id once it has been assigned.
    engine::TweenId self;
    int steps = 0;
    self = tweens.valueTo(b, 0.0f, 1.0f, {.updated = [&](const engine::Value&) {
                              ++steps;
                              tweens.stop(self);
                          }});
    world.step(kFrame);
    // A second step proves the stop: without it, `steps` would be 2.
    world.step(kFrame);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(tweens.isActive(self));

    // With the two steps above, 32 frames have passed, beyond the 30 of the half-second move.
    run(world, 0.5f);
    EXPECT_EQ(journal.count("DestroySelf"), 1);
    EXPECT_EQ(world.find("A"), nullptr);
    // A snapshot taken after the destruction; another update from the 2 s tween would make the
    // vector grow.
    const std::size_t values = journal.values.size();
    run(world, 2.0f);
    EXPECT_EQ(journal.values.size(), values);
    EXPECT_EQ(journal.count("Done"), 0);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweensTest, AnObjectDestroyedMidTweenEndsItSilently) {
    // A handle can be asked whether its object still exists, whereas the reference below must not
    // be used after destruction; the inner block keeps it out of reach.
    Handle<GameObject> gone;
    {
        GameObject& a = object("A");
        listenOn(a);
        // "Other" takes no argument, yet serves as an update handler; its count stands for the
        // number of updates.
        tweens.moveTo(a, Axes::x(5.0f), {.onComplete = "Done", .onUpdate = "Other"});
        tweens.shakePosition(a, Axes::x(1.0f), {.time = 2.0f});
        run(world, 0.3f);
        gone = &a;
        world.destroy(a);
    }
    // Taken after the destruction request but before the next step, so an update made in that step
    // would be noticed.
    const int steps = journal.count("Other");
    world.step(kFrame);
    EXPECT_EQ(gone.get(), nullptr);
    EXPECT_EQ(journal.count("Other"), steps);
    EXPECT_EQ(tweens.activeCount(), 0u);
    run(world, 1.0f);
    EXPECT_EQ(journal.count("Done"), 0);
}

TEST_F(TweensTest, AnObjectTakingOverADestroyedOnesHandleStartsWithNoTweens) {
    GameObject& a = object("A");
    // Kept as a number, since `a` cannot be asked for it once destroyed.
    const std::uint32_t slot = a.handleSlot();
    tweens.moveTo(a, Axes::x(5.0f));
    tweens.scaleTo(a, glm::vec3(2.0f));
    world.step(kFrame);
    // Destroyed while paused: no step has seen it go when the next object arrives.
    world.time().timeScale = 0.0f;
    world.destroy(a);
    // Frees the slot for reuse even though no game time passes.
    world.step(kFrame);
    GameObject& b = object("B");
    ASSERT_EQ(b.handleSlot(), slot);  // the case this test is about
    EXPECT_EQ(tweens.count(b), 0);
    tweens.moveTo(b, Axes::x(1.0f));
    EXPECT_EQ(tweens.count(b), 1);
    // One over the whole service, not just for `b`: the two tweens of the destroyed object must be
    // gone as well, or they could act on the newcomer.
    EXPECT_EQ(tweens.activeCount(), 1u);
    world.time().timeScale = 1.0f;
    run(world, 1.0f);
    EXPECT_EQ(b.transform().position().x, 1.0f);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweensTest, ShakesAndPunchesEndWhereTheyBegan) {
    GameObject& cam = object("Cam");
    cam.transform().setPosition({1.0f, 2.0f, 3.0f});
    tweens.shakePosition(cam, Axes::x(0.3f).withY(0.0f), {.time = 0.2f, .ease = Ease::Linear});
    GameObject& button = object("Button");
    tweens.punchScale(button, glm::vec3(0.5f), {.time = 0.5f});
    bool moved = false;
    // 12 frames are the full 0.2 s of the shake, so the check after the loop sees its end.
    for (int i = 0; i < 12; ++i) {
        world.step(kFrame);
        const glm::vec3 p = cam.transform().position();
        // The offset may not exceed the given amplitude of 0.3; the small margin allows for float
        // rounding around 1.0.
        EXPECT_LE(std::abs(p.x - 1.0f), 0.3f + 1e-5f);
        EXPECT_EQ(p.y, 2.0f);
        EXPECT_EQ(p.z, 3.0f);
        // Without this, a shake that does nothing would pass the other checks.
        moved = moved || p.x != 1.0f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(cam.transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    // 18 more frames complete the 30 of the half-second punch.
    run(world, 0.3f);
    EXPECT_EQ(button.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(TweensTest, StoppingByObjectAndKind) {
    GameObject& o = object();
    tweens.moveTo(o, Axes::x(1.0f));
    tweens.scaleTo(o, glm::vec3(2.0f), {.delay = 1.0f});
    tweens.valueTo(o, 0.0f, 1.0f);
    const auto rotate = tweens.rotateBy(o, Axes::y(90.0f));
    // The scale tween counts although it is still waiting out its delay.
    EXPECT_EQ(tweens.count(o), 4);
    tweens.stop(o, TweenKind::Scale);
    EXPECT_EQ(tweens.count(o, TweenKind::Scale), 0);
    // Stops by id, leaving the move and the value tween.
    tweens.stop(rotate);
    EXPECT_EQ(tweens.count(o), 2);
    tweens.stop(o);
    EXPECT_EQ(tweens.count(o), 0);
    run(world, 1.0f);
    // The move was stopped before any step, so it must not have written even its first frame.
    EXPECT_EQ(o.transform().position().x, 0.0f);
}

}  // namespace
