/*
 * Feeds touches, keys, named buttons and pointer motion into an Input and checks what it reports
 * frame by frame. Feeding only queues: state changes in beginFrame, which gives a finger one phase
 * and a key one change per frame and leaves the rest for later frames, so a press fed together
 * with its release is still seen. The tests therefore run in the order feed, beginFrame, read, and
 * a read before beginFrame still shows the previous frame. Small helpers turn the readings into
 * words, so that a run of frames can be compared as one list. The install test lets World::step
 * call beginFrame instead of doing so by hand.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using glm::vec2;

// Words instead of enum values let a failed list comparison print something readable.
const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    // Reached only for a value outside the cases above. No expected list contains "?", so such a
    // phase fails the comparison.
    return "?";
}

// The phase of one finger over successive frames, "-" when it is not on the screen.
std::vector<std::string> phasesOver(Input& input, int fingerId, int frames) {
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
        // The frame starts before the read, so the first entry is the first frame after the
        // feeding, not the state at the time of the call.
        input.beginFrame();
        // The finger is looked up again in each frame because it can appear or vanish between
        // frames; null becomes "-".
        const Touch* t = input.touchById(fingerId);
        out.push_back(t ? phaseName(t->phase) : "-");
    }
    return out;
}

using Phases = std::vector<std::string>;

// Each case queues all its events before the first frame, then reads finger 0 only. In the double
// tap, four events of one finger need four frames, and the fifth shows that it is gone. A move is
// different: between a down and an up it is merged into the up and gets no frame of its own.
TEST(InputTouches, EventsFedTogetherChangeEachFingerOncePerFrame) {
    struct Event {
        int finger;
        TouchPhase phase;
    };
    const struct {
        const char* what;
        std::vector<Event> fed;
        // Its length is also the number of frames run, so a trailing "-" is what checks that the
        // touch disappears.
        Phases finger0;
    } cases[] = {
        {"a tap", {{0, TouchPhase::Began}, {0, TouchPhase::Ended}}, {"Began", "Ended", "-"}},
        {"a canceled touch",
         {{0, TouchPhase::Began}, {0, TouchPhase::Canceled}},
         {"Began", "Canceled", "-"}},
        {"a double tap",
         {{0, TouchPhase::Began},
          {0, TouchPhase::Ended},
          {0, TouchPhase::Began},
          {0, TouchPhase::Ended}},
         {"Began", "Ended", "Began", "Ended", "-"}},
        {"moves between down and up",
         {{0, TouchPhase::Began}, {0, TouchPhase::Moved}, {0, TouchPhase::Ended}},
         {"Began", "Ended", "-"}},
        {"another finger does not hold this one back",
         {{1, TouchPhase::Began},
          {0, TouchPhase::Began},
          {1, TouchPhase::Ended},
          {0, TouchPhase::Ended}},
         {"Began", "Ended", "-"}},
        {"a move fed with the down waits a frame",
         {{0, TouchPhase::Began}, {0, TouchPhase::Moved}},
         {"Began", "Moved", "Stationary"}},
        {"an up without a down is ignored", {{0, TouchPhase::Ended}}, {"-", "-"}},
        {"a move without a down is ignored", {{0, TouchPhase::Moved}}, {"-", "-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Input input(engine::ButtonMap::defaults());
        vec2 at{10.0f, 20.0f};
        for (const Event& e : c.fed) {
            // Each event lands one unit further right, the first at (11, 20), so that a Moved
            // event is a real movement.
            at += vec2(1.0f, 0.0f);
            input.feedTouch(e.finger, e.phase, at);
        }
        EXPECT_EQ(phasesOver(input, 0, static_cast<int>(c.finger0.size())), c.finger0);
        // The frames must have used up the whole queue. This also covers events of other fingers
        // and ignored ones: an up without a down has to be dropped, not kept waiting for a down.
        EXPECT_FALSE(input.hasPendingEvents());
    }
}

// One event costs two frames here: the old contact must be seen to end before the new one begins.
TEST(InputTouches, ASecondDownOfAHeldFingerEndsTheFirstContactThenBeginsAgain) {
    Input input(engine::ButtonMap::defaults());
    input.feedTouch(3, TouchPhase::Began, {0, 0});
    // Applies the first down, so that the second one meets a finger already held and not one still
    // in the queue.
    input.beginFrame();
    input.feedTouch(3, TouchPhase::Began, {50, 50});
    EXPECT_EQ(phasesOver(input, 3, 3), (Phases{"Ended", "Began", "Stationary"}));
    // The new contact sits where the second down was fed, not at the (0, 0) of the first.
    EXPECT_EQ(input.touchById(3)->position, vec2(50, 50));
}

// Follows one finger through its whole life. Its delta is measured from the position shown in the
// previous frame, not from the previous event.
TEST(InputTouches, MovesMergeAndDeltaIsTheMovementSinceTheLastFrame) {
    Input input(engine::ButtonMap::defaults());
    input.feedTouch(0, TouchPhase::Began, {100, 100});
    input.feedTouch(0, TouchPhase::Moved, {104, 100});  // waits: the finger began this frame
    input.beginFrame();
    // Fatal on failure, because the next lines index the first touch, which an empty list does not
    // have.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].position, vec2(100, 100));
    EXPECT_EQ(input.touches()[0].deltaPosition, vec2(0, 0));

    // Joins the move to (104, 100) that is still waiting. The last shown position is (100, 100),
    // so the delta is (10, 3); measured from the waiting move it would be (6, 3).
    input.feedTouch(0, TouchPhase::Moved, {110, 103});
    input.beginFrame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[0].deltaPosition, vec2(10, 3)) << "the deferred move and this one";

    // A frame without events must clear the delta, or the finger would seem to go on moving by
    // (10, 3).
    input.beginFrame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touches()[0].deltaPosition, vec2(0, 0));
    EXPECT_EQ(input.touches()[0].position, vec2(110, 103));

    // Two moves and an up collapse into one Ended frame. The points in between leave no trace:
    // from (110, 103) to (112, 95) is (2, -8).
    input.feedTouch(0, TouchPhase::Moved, {120, 100});
    input.feedTouch(0, TouchPhase::Moved, {115, 90});
    input.feedTouch(0, TouchPhase::Ended, {112, 95});
    input.beginFrame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input.touches()[0].position, vec2(112, 95));
    EXPECT_EQ(input.touches()[0].deltaPosition, vec2(2, -8));

    // An ended touch is listed for a single frame and then removed.
    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputTouches, FingersAreTrackedIndependently) {
    Input input(engine::ButtonMap::defaults());
    input.feedTouch(0, TouchPhase::Began, {1, 1});
    input.feedTouch(1, TouchPhase::Began, {2, 2});
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 2);
    // Only finger 1 moves, from (2, 2) to (5, 2); finger 0 must turn Stationary without borrowing
    // that movement.
    input.feedTouch(1, TouchPhase::Moved, {5, 2});
    input.beginFrame();
    EXPECT_EQ(input.touchById(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touchById(1)->phase, TouchPhase::Moved);
    EXPECT_EQ(input.touchById(1)->deltaPosition, vec2(3, 0));
    EXPECT_EQ(input.touchById(7), nullptr);
}

// The first group of events is applied by a frame and the second left in the queue, so reset has
// both current state and waiting events to drop.
TEST(InputTouches, ResetDropsTouchesKeysAndQueuedEvents) {
    Input input(engine::ButtonMap::defaults());
    input.feedTouch(0, TouchPhase::Began, {1, 1});
    input.feedKey("A", true);
    input.beginFrame();
    input.feedTouch(0, TouchPhase::Ended, {1, 1});
    input.feedKey("B", true);
    input.feedPointerMotion({5, 5});
    // Without something in the queue, the check after the reset would prove nothing.
    ASSERT_TRUE(input.hasPendingEvents());
    input.reset();
    EXPECT_FALSE(input.hasPendingEvents());
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.getKey("A"));
    // One more frame shows that the queue was really emptied: a surviving press of B or pointer
    // motion would surface here. A was held at the reset, yet it reports no release, so dropping a
    // key is not the same as letting it go.
    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.getKey("B"));
    EXPECT_FALSE(input.getKeyUp("A"));
    EXPECT_EQ(input.getAxis("Mouse X"), 0.0f);
}

// What a key or button reads in each frame: "down", "held", "up" or "-".
std::string edge(bool held, bool down, bool up) {
    // A question mark flags readings that contradict each other: a key that went down this frame
    // must be held, and one that went up must not be. No expectation contains those words, so a
    // contradiction fails the test.
    if (down) return held ? "down" : "down?";
    if (up) return held ? "up?" : "up";
    return held ? "held" : "-";
}

std::string keyState(const Input& in, const std::string& key) {
    return edge(in.getKey(key), in.getKeyDown(key), in.getKeyUp(key));
}

std::string buttonState(const Input& in, const std::string& button) {
    return edge(in.getButton(button), in.getButtonDown(button), in.getButtonUp(button));
}

// Escape needs two frames for its two events, while Space, fed last, still goes down in the first
// frame: keys do not wait for one another.
TEST(InputKeys, KeysChangeOncePerFrameSoAPressFedWithItsReleaseIsSeen) {
    Input input(engine::ButtonMap::defaults());
    input.feedKey("Escape", true);
    input.feedKey("Escape", false);
    input.feedKey("Space", true);
    std::vector<std::string> escape, space;
    for (int i = 0; i < 4; ++i) {
        input.beginFrame();
        escape.push_back(keyState(input, "Escape"));
        space.push_back(keyState(input, "Space"));
    }
    EXPECT_EQ(escape, (Phases{"down", "up", "-", "-"}));
    EXPECT_EQ(space, (Phases{"down", "held", "held", "held"}));

    input.feedKey("Space", true);  // a repeat changes nothing
    input.beginFrame();
    EXPECT_EQ(keyState(input, "Space"), "held");
    input.feedKey("Space", false);
    input.beginFrame();
    EXPECT_EQ(keyState(input, "Space"), "up");
    // A key that was never fed reads as idle.
    EXPECT_EQ(keyState(input, "Tab"), "-");
}

// Fire1 can be held by either of its keys or by a hold fed under its own name. It goes down when
// the first of these arrives and up when the last one leaves.
TEST(InputButtons, VirtualButtonsFollowTheirKeysAndFedHolds) {
    Input input(engine::ButtonMap::defaults());
    // Runs one frame after the given feeding and reads Fire1. The same Input is used throughout,
    // so each expectation starts from the state the one before it left, and their order matters.
    auto frame = [&](auto feed) {
        feed();
        input.beginFrame();
        return buttonState(input, "Fire1");
    };
    // Two keys of one button: the button goes down with the first and up with the last.
    EXPECT_EQ(frame([&] { input.feedKey("Mouse0", true); }), "down");
    EXPECT_EQ(frame([&] { input.feedKey("LeftControl", true); }), "held");
    EXPECT_EQ(frame([&] { input.feedKey("Mouse0", false); }), "held");
    EXPECT_EQ(frame([&] { input.feedKey("LeftControl", false); }), "up");
    // Feeds nothing, to show that the up edge lasts one frame.
    EXPECT_EQ(frame([] {}), "-");
    // A hold fed by name, as scripts do, with its release fed in the same go.
    EXPECT_EQ(frame([&] {
                  input.feedButton("Fire1", true);
                  input.feedButton("Fire1", false);
              }),
              "down");
    // The release fed along with the hold waited for this frame.
    EXPECT_EQ(frame([] {}), "up");
    EXPECT_EQ(frame([] {}), "-");
    // A held key and a fed hold together.
    EXPECT_EQ(frame([&] { input.feedButton("Fire1", true); }), "down");
    EXPECT_EQ(frame([&] { input.feedKey("Mouse0", true); }), "held");
    // Mouse0 is still down, so ending the fed hold must not release the button.
    EXPECT_EQ(frame([&] { input.feedButton("Fire1", false); }), "held");
    EXPECT_EQ(frame([&] { input.feedKey("Mouse0", false); }), "up");
    // Aim shares the right mouse button with Fire2.
    input.feedKey("Mouse1", true);
    input.beginFrame();
    EXPECT_EQ(buttonState(input, "Aim"), "down");
    EXPECT_EQ(buttonState(input, "Fire2"), "down");
    EXPECT_EQ(buttonState(input, "Fire1"), "-");
}

TEST(InputButtons, UnknownButtonsAndAxesReadAsIdle) {
    Input input(engine::ButtonMap::defaults());
    input.feedButton("Teleport", true);
    // A known button is pressed as well, so that the unknown names have real activity they must
    // not pick up.
    input.feedKey("Mouse0", true);
    input.beginFrame();
    EXPECT_FALSE(input.getButton("Teleport"));
    EXPECT_FALSE(input.getButtonDown("Teleport"));
    EXPECT_FALSE(input.getButtonUp("Teleport"));
    EXPECT_EQ(input.getAxis("Sideways"), 0.0f);
}

// The map given to the constructor is the whole binding, not an addition: Fire1 and Horizontal no
// longer exist.
TEST(InputButtons, ACustomMapReplacesTheDefaults) {
    engine::ButtonMap map;
    map.buttons = {{"Shoot", {"X"}}};
    // E stands in the second key list, the positive one, so holding it reads 1.
    map.axes = {{"Turn", {"Q"}, {"E"}, false, false}};
    Input input(map);
    input.feedKey("X", true);
    input.feedKey("E", true);
    // Would press Fire1 under the default map.
    input.feedKey("Mouse0", true);
    input.beginFrame();
    EXPECT_EQ(buttonState(input, "Shoot"), "down");
    EXPECT_FALSE(input.getButton("Fire1"));
    EXPECT_EQ(input.getAxis("Turn"), 1.0f);
    EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);
}

// Opposite keys cancel out, and two keys of the same direction do not add up: S with Down reads
// -1, not -2.
TEST(InputAxes, KeyAxesReadMinusOneZeroOrOne) {
    const struct {
        std::vector<const char*> held;
        float horizontal, vertical;
    } cases[] = {
        {{}, 0.0f, 0.0f},         {{"A"}, -1.0f, 0.0f},         {{"Right"}, 1.0f, 0.0f},
        {{"A", "D"}, 0.0f, 0.0f}, {{"W", "Left"}, -1.0f, 1.0f}, {{"S", "Down"}, 0.0f, -1.0f},
    };
    for (const auto& c : cases) {
        // A new Input for each case keeps the keys held in one from leaking into the next.
        Input input(engine::ButtonMap::defaults());
        std::string held;
        for (const char* k : c.held) {
            input.feedKey(k, true);
            held += std::string(k) + " ";
        }
        SCOPED_TRACE("held: " + held);
        input.beginFrame();
        EXPECT_EQ(input.getAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(input.getAxis("Vertical"), c.vertical);
    }
}

// Motions fed before one frame are summed: x is 3 + 2 = 5, and y is 4 - 10 = -6, which reads as 6
// once flipped. The next frame starts again from zero.
TEST(InputAxes, MouseAxesReadThisFramesPointerMovementWithYUp) {
    Input input(engine::ButtonMap::defaults());
    input.feedPointerMotion({3, 4});
    input.feedPointerMotion({2, -10});
    input.beginFrame();
    EXPECT_EQ(input.getAxis("Mouse X"), 5.0f);
    EXPECT_EQ(input.getAxis("Mouse Y"), 6.0f) << "screen y grows down, the axis up";
    input.beginFrame();
    EXPECT_EQ(input.getAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.getAxis("Mouse Y"), 0.0f);
}

// Before install, find returns null; afterwards find and of both lead to the installed Input. The
// tap then takes three steps, Began, Ended and gone, because each step applies one frame of input.
TEST(InputInstall, TheWorldsInputHookAppliesFedEventsAtTheStartOfEachFrame) {
    engine::World world;
    EXPECT_EQ(Input::find(world), nullptr);
    Input& input = Input::install(world);
    EXPECT_EQ(Input::find(world), &input);
    EXPECT_EQ(&Input::of(world), &input);

    input.feedTouch(0, TouchPhase::Began, {5, 5});
    input.feedTouch(0, TouchPhase::Ended, {5, 5});
    input.feedKey("R", true);
    EXPECT_EQ(input.touchCount(), 0) << "nothing changes between frames";
    world.step(1.0f / 60.0f);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    // R is bound to Reload in the map that install uses, and its down edge is gone after the next
    // step.
    EXPECT_TRUE(input.getButtonDown("Reload"));
    world.step(1.0f / 60.0f);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_FALSE(input.getButtonDown("Reload"));
    world.step(1.0f / 60.0f);
    EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace

namespace {

TEST(InputPointer, FingerZeroIsThePrimaryPointerAndKeepsItsLastPosition) {
    Input input(engine::ButtonMap::defaults());
    // Fed first, so that picking the earliest touch as the pointer would fail the position check.
    input.feedTouch(1, TouchPhase::Began, {5, 5});  // another finger is not the pointer
    input.feedTouch(0, TouchPhase::Began, {100, 200});
    input.beginFrame();
    EXPECT_TRUE(input.getPointerDown());
    EXPECT_TRUE(input.getPointer());
    EXPECT_EQ(input.pointerPosition(), vec2(100, 200));

    input.feedTouch(0, TouchPhase::Ended, {120, 220});
    // In the frame of the up the pointer no longer counts as held; only the up edge is set.
    input.beginFrame();
    EXPECT_FALSE(input.getPointerDown());
    EXPECT_FALSE(input.getPointer());
    EXPECT_TRUE(input.getPointerUp());

    input.beginFrame();
    EXPECT_FALSE(input.getPointerUp());
    // The touch is gone by now, but the position stays where the finger was lifted.
    EXPECT_EQ(input.pointerPosition(), vec2(120, 220));
}

}  // namespace
