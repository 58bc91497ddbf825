/*
 * Feeds hand-built SDL events to SdlInput and checks what the engine's Input then reports, with no
 * window needed. The translator converts positions to drawable pixels, gives fingers small ids and
 * turns key codes into engine names. Events sent between frames show up in Input's queries after
 * the next beginFrame(), so the tests send, call frame(), then check. Window events and quit take
 * another way out, through the WindowRequest that handle() returns. Held buttons and fingers carry
 * over from frame to frame, so the order of events within a test matters.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::SdlInput;
using engine::TouchPhase;

// Positions are in window points, not pixels. which names the source device; SDL_TOUCH_MOUSEID
// there marks a mouse event that SDL made from a touch.
SDL_Event mouseButton(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// x and y are where the pointer ends up, dx and dy how far it moved. They are separate fields, so
// a test must keep them consistent itself.
SDL_Event mouseMotion(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// x and y run from 0 to 1 across the window, unlike the mouse's points. The default device is an
// ordinary one, distinct from SDL_MOUSE_TOUCHID.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A non-zero repeat marks the key-downs sent while a key is held.
SDL_Event key(bool down, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event windowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// A window of 640x360 points drawn at 1280x720 pixels: every position must come out doubled.
class SdlInputTest : public testing::Test {
protected:
    SdlInputTest() { translator.setSizes({640, 360}, {1280, 720}); }

    void frame() { input.beginFrame(); }
    void send(const SDL_Event& e) { translator.handle(e); }

    Input input{engine::ButtonMap::defaults()};
    // Must stay below input, which it is built on: members are constructed in declaration order.
    SdlInput translator{input};
};

TEST_F(SdlInputTest, TheScreenSizeIsTheDrawableInPixels) {
    EXPECT_EQ(input.screenSize(), glm::vec2(1280.0f, 720.0f));
}

TEST_F(SdlInputTest, TheLeftButtonIsFingerZeroInDrawablePixels) {
    send(mouseButton(true, SDL_BUTTON_LEFT, 10, 20));
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].fingerId, 0);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.touches()[0].position, glm::vec2(20.0f, 40.0f));
    EXPECT_TRUE(input.getKeyDown("Mouse0"));
    EXPECT_TRUE(input.getButtonDown("Fire1"));

    send(mouseMotion(15, 20, 5, 0));
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[0].position, glm::vec2(30.0f, 40.0f));
    // Relative motion is scaled like positions: 5 points become 10 pixels.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 10.0f);

    send(mouseButton(false, SDL_BUTTON_LEFT, 15, 25));
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input.touches()[0].position, glm::vec2(30.0f, 50.0f));
    EXPECT_TRUE(input.getKeyUp("Mouse0"));
    // An ended touch is reported for one frame, then it is gone.
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(SdlInputTest, MotionWithoutAButtonMovesOnlyTheMouseAxes) {
    send(mouseMotion(100, 100, 3, -4));
    frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 6.0f);
    // SDL's y grows downwards and the axis grows upwards, so -4 points become +8.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), 8.0f);
}

TEST_F(SdlInputTest, TheRightButtonIsMouseOneAndNoTouch) {
    send(mouseButton(true, SDL_BUTTON_RIGHT, 10, 10));
    frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.getKey("Mouse1"));
    EXPECT_TRUE(input.getButton("Aim"));
    send(mouseButton(false, SDL_BUTTON_RIGHT, 10, 10));
    frame();
    EXPECT_FALSE(input.getKey("Mouse1"));
}

// SDL's finger ids can be any number, so 1001 and 2002 become 1 and 2 in the order they went down.
TEST_F(SdlInputTest, FingersGetSmallIdsFromOneAndFreeThemWhenLifted) {
    send(finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f));
    send(finger(SDL_FINGERDOWN, 2002, 0.1f, 0.1f));
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    const engine::Touch* first = input.touchById(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->position, glm::vec2(640.0f, 180.0f)) << "normalised times the drawable";
    EXPECT_NE(input.touchById(2), nullptr);
    EXPECT_EQ(input.touchById(0), nullptr) << "finger 0 is the mouse's";

    send(finger(SDL_FINGERMOTION, 2002, 0.2f, 0.1f));
    send(finger(SDL_FINGERUP, 1001, 0.5f, 0.25f));
    frame();
    EXPECT_EQ(input.touchById(2)->phase, TouchPhase::Moved);
    EXPECT_EQ(input.touchById(1)->phase, TouchPhase::Ended);
    // Lets the ended touch disappear before another finger takes its id.
    frame();

    // The freed id is reused; the finger still down keeps its own.
    send(finger(SDL_FINGERDOWN, 3003, 0.9f, 0.9f));
    frame();
    ASSERT_NE(input.touchById(1), nullptr);
    EXPECT_EQ(input.touchById(1)->phase, TouchPhase::Began);
    EXPECT_EQ(input.touchById(2)->phase, TouchPhase::Stationary);

    // An unknown finger moving or lifting (it went down before a reset) is ignored.
    send(finger(SDL_FINGERUP, 4004, 0.0f, 0.0f));
    frame();
    EXPECT_EQ(input.touchCount(), 2);
}

// The ids sent run from 100 to 100 + kMaxFingers, one more than there are places, so the last
// finger gets none.
TEST_F(SdlInputTest, ATenthFingerWaitsForAFreeId) {
    for (int i = 0; i < SdlInput::kMaxFingers + 1; ++i) {
        send(finger(SDL_FINGERDOWN, 100 + i, 0.5f, 0.5f));
    }
    frame();
    EXPECT_EQ(input.touchCount(), SdlInput::kMaxFingers);
    // Lifting the finger that got no id must not end another's touch, so all the reported ones
    // stay stationary.
    send(finger(SDL_FINGERUP, 100 + SdlInput::kMaxFingers, 0.5f, 0.5f));
    frame();
    for (const engine::Touch& t : input.touches())
        EXPECT_EQ(t.phase, TouchPhase::Stationary);
}

// SDL can echo a touch as a mouse event and a mouse event as a touch. Taking both would count each
// action twice, so the translator tells echoes by their device id.
TEST_F(SdlInputTest, SdlsMirrorsOfTouchesAndClicksAreDropped) {
    send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    send(mouseButton(true, SDL_BUTTON_LEFT, 320, 180, SDL_TOUCH_MOUSEID));
    // If this echo were let through, its 10 points would show as 20 on the Mouse X axis.
    send(mouseMotion(330, 180, 10, 0, SDL_TOUCH_MOUSEID));
    send(mouseButton(true, SDL_BUTTON_LEFT, 10, 10));
    // Sits at the same spot as the click, 10 points from the left and top, as SDL's echo of it
    // would.
    send(finger(SDL_FINGERDOWN, 0, 10.0f / 640.0f, 10.0f / 360.0f, SDL_MOUSE_TOUCHID));
    frame();
    ASSERT_EQ(input.touchCount(), 2) << "one tap and one click, each seen once";
    EXPECT_NE(input.touchById(0), nullptr);
    EXPECT_NE(input.touchById(1), nullptr);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.0f);
}

TEST_F(SdlInputTest, KeysUseTheEnginesNamesAndRepeatsAreNoNewPress) {
    send(key(true, SDLK_LCTRL));
    send(key(true, SDLK_SPACE));
    send(key(true, SDLK_F13));  // no name: ignored
    frame();
    EXPECT_TRUE(input.getKeyDown("LeftControl"));
    // Fire1 answers to the left control key as well as to the left mouse button.
    EXPECT_TRUE(input.getButtonDown("Fire1"));
    EXPECT_TRUE(input.getButtonDown("Jump"));

    // The key remains held, but a repeat must not count as a second press, or holding Space would
    // jump again and again.
    send(key(true, SDLK_SPACE, 1));
    frame();
    EXPECT_TRUE(input.getKey("Space"));
    EXPECT_FALSE(input.getKeyDown("Space"));
    send(key(false, SDLK_SPACE));
    frame();
    EXPECT_TRUE(input.getKeyUp("Space"));
}

// Letters come out in upper case although SDL's codes are lower case, and SDLK_AC_BACK, Android's
// back button, shares a name with the Escape key.
TEST(SdlKeyNames, MapToTheEnginesNames) {
    const struct {
        SDL_Keycode sym;
        const char* name;
    } cases[] = {
        {SDLK_ESCAPE, "Escape"},
        {SDLK_DELETE, "Delete"},
        {SDLK_SPACE, "Space"},
        {SDLK_RETURN, "Return"},
        {SDLK_a, "A"},
        {SDLK_z, "Z"},
        {SDLK_r, "R"},
        {SDLK_0, "0"},
        {SDLK_9, "9"},
        {SDLK_F1, "F1"},
        {SDLK_F12, "F12"},
        {SDLK_LCTRL, "LeftControl"},
        {SDLK_LALT, "LeftAlt"},
        {SDLK_LSHIFT, "LeftShift"},
        {SDLK_LEFT, "Left"},
        {SDLK_RIGHT, "Right"},
        {SDLK_UP, "Up"},
        {SDLK_DOWN, "Down"},
        {SDLK_AC_BACK, "Escape"},
        {SDLK_CAPSLOCK, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::engineKeyName(c.sym), c.name) << SDL_GetKeyName(c.sym);
    }
}

// Each listed event raises at most one flag. A move raises none, which shows that unrelated window
// events ask for nothing.
TEST_F(SdlInputTest, WindowEventsBecomeRequests) {
    const struct {
        SDL_Event event;
        bool quit, gained, lost, resized;
    } cases[] = {
        {windowEvent(SDL_WINDOWEVENT_CLOSE), true, false, false, false},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false, true, false, false},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false, false, true, false},
        {windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), false, false, false, true},
        {windowEvent(SDL_WINDOWEVENT_MOVED), false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event.window.event));
        const engine::WindowRequest r = translator.handle(c.event);
        EXPECT_EQ(r.quit, c.quit);
        EXPECT_EQ(r.focusGained, c.gained);
        EXPECT_EQ(r.focusLost, c.lost);
        EXPECT_EQ(r.resized, c.resized);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // An application-wide SDL_QUIT raises the same flag as closing the window.
    EXPECT_TRUE(translator.handle(quit).quit);
}

TEST_F(SdlInputTest, LosingFocusLetsGoOfEverythingHeld) {
    send(mouseButton(true, SDL_BUTTON_LEFT, 10, 10));
    send(finger(SDL_FINGERDOWN, 55, 0.5f, 0.5f));
    send(key(true, SDLK_w));
    frame();
    ASSERT_EQ(input.touchCount(), 2);

    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    frame();
    // The touches vanish at once, without a frame in the Ended phase.
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.getKey("W"));

    // Back in focus, the old finger and button are forgotten: their late releases do nothing,
    // and a new press starts afresh.
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    send(finger(SDL_FINGERUP, 55, 0.5f, 0.5f));
    // If the button still counted as held, this motion would bring finger 0 back as a touch.
    send(mouseMotion(20, 20, 10, 10));
    frame();
    EXPECT_EQ(input.touchCount(), 0);
    send(mouseButton(true, SDL_BUTTON_LEFT, 10, 10));
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    // Began, not Moved or Stationary, shows that no trace of the earlier press is left.
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
}

}  // namespace
