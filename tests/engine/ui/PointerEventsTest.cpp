// Pointer events beyond clicks: the order a handler sees, where an up goes, every element under
// a point (the aim camera skips touches that start on a "Joystick"), "over UI", sprite swap and
// scroll bars.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/PointerHandler.h"
#include "engine/ui/Scrollbar.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::GameObject;
using engine::TouchPhase;
using ui_test::centre;

// Sits beside a graphic and writes down the calls it gets in order, so that a whole gesture can be
// compared with one list.
struct Recorder : engine::Component, engine::PointerHandler {
    std::vector<std::string> events;
    void onPointerDown(const engine::PointerEvent&) override { events.push_back("down"); }
    void onPointerDrag(const engine::PointerEvent& e) override {
        // The x delta is cut to a whole number, so 30.0 reads "drag 30"; y is not recorded.
        events.push_back("drag " + std::to_string(static_cast<int>(e.delta.x)));
    }
    void onPointerUp(const engine::PointerEvent&) override { events.push_back("up"); }
    void onPointerClick(const engine::PointerEvent&) override { events.push_back("click"); }
};

TEST(PointerEvents, HandlerSeesDownDragUpAndClickOnlyWhenReleasedOverIt) {
    struct Case {
        const char* what;
        glm::vec2 releaseAt;
        std::vector<std::string> expected;
    };
    // The pad is 300 units wide about the centre, so it reaches 150 to either side: 30 is still on
    // it, 630 is not. The second drag reads 630 - 30 = 600, because a delta counts from the last
    // position and not from the press.
    const std::vector<Case> cases = {
        {"released where it moved to", centre(30, 0), {"down", "drag 30", "up", "click"}},
        // The up goes to the pressed element wherever the touch ends; the move that came with
        // the release is a drag too.
        {"released elsewhere", centre(630, 0), {"down", "drag 30", "drag 600", "up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_test::UiWorld w;
        GameObject& canvas = w.canvas("Canvas");
        auto& rec = w.image(canvas, "Pad", {300, 300}).gameObject().addComponent<Recorder>();
        w.input.feedTouch(0, TouchPhase::Began, centre());
        w.step();
        w.input.feedTouch(0, TouchPhase::Moved, centre(30, 0));
        w.step();
        w.input.feedTouch(0, TouchPhase::Ended, c.releaseAt);
        w.step(2);
        EXPECT_EQ(rec.events, c.expected);
    }
}

TEST(PointerEvents, RaycastAllListsEveryGraphicUnderThePointTopmostFirst) {
    ui_test::UiWorld w;
    GameObject& canvas = w.canvas("Controls");
    w.image(canvas, "Background", {1920, 1080});
    engine::Image& stick = w.image(canvas, "MoveJoystick", {400, 400});
    w.image(stick.gameObject(), "JoystickKnob", {100, 100});
    GameObject& top = w.canvas("Overlay", 5);
    w.image(top, "Hint", {50, 50}, {0, 300});

    std::vector<std::string> names;
    for (const engine::Graphic* g : w.ui.raycastAll(centre()))
        names.push_back(g->gameObject().name());
    // The child knob comes before its parent, and the later sibling before the earlier one. Hint
    // is missing because its 50-unit square lies 300 units away from the centre.
    EXPECT_EQ(names, (std::vector<std::string>{"JoystickKnob", "MoveJoystick", "Background"}));
    // Layout y grows upwards and touch y downwards, so Hint, placed at +300, is met at -300.
    // Background covers that point too, as it reaches 540 up, yet Hint on the other canvas must
    // come first.
    EXPECT_EQ(w.ui.raycastAll(centre(0, -300)).front()->gameObject().name(), "Hint");
    EXPECT_TRUE(w.ui.raycastAll({-10, -10}).empty());
}

TEST(PointerEvents, PointerIsOverUiOnlyWhereAGraphicTakesTouches) {
    ui_test::UiWorld w;
    GameObject& canvas = w.canvas("Canvas");
    w.image(canvas, "Panel", {200, 200});
    w.input.feedTouch(0, TouchPhase::Began, centre());
    // 500 to the right misses the panel, which ends 100 from the centre.
    w.input.feedTouch(1, TouchPhase::Began, centre(500, 0));
    w.step();
    EXPECT_TRUE(w.ui.isPointerOverUi(0));
    EXPECT_FALSE(w.ui.isPointerOverUi(1));
    EXPECT_FALSE(w.ui.isPointerOverUi(7));  // no such touch
}

TEST(PointerEvents, ButtonShowsPressedAndDisabledSpritesAndRestoresWhatWasShown) {
    ui_test::UiWorld w;
    std::vector<std::string> log;
    GameObject& canvas = w.canvas("Canvas");
    engine::Button& b = w.button(canvas, "Fire", {200, 200}, log);
    auto* image = b.gameObject().getComponent<engine::Image>();
    image->sprite = "ui/fire.png";
    b.targetGraphic = image;
    b.pressedSprite = "ui/fire_down.png";
    b.disabledSprite = "ui/fire_off.png";

    w.input.feedTouch(0, TouchPhase::Began, centre());
    w.step();
    EXPECT_EQ(image->sprite, "ui/fire_down.png");
    // Letting go 800 to the right is off the button: the picture goes back, but there is no click.
    w.input.feedTouch(0, TouchPhase::Ended, centre(800, 0));
    w.step();
    EXPECT_EQ(image->sprite, "ui/fire.png");
    EXPECT_TRUE(log.empty());

    image->sprite = "ui/fire_gold.png";  // code may change the picture between presses
    // The sprite shown at this moment is the one that must come back later, so the button has to
    // note it anew here and not reuse ui/fire.png from the first press.
    b.setInteractable(false);
    EXPECT_EQ(image->sprite, "ui/fire_off.png");
    // A tap on the disabled button neither swaps the sprite nor clicks; the single log entry at
    // the end comes from the tap made after it is enabled again.
    w.tap(centre());
    EXPECT_EQ(image->sprite, "ui/fire_off.png");
    b.setInteractable(true);
    EXPECT_EQ(image->sprite, "ui/fire_gold.png");
    w.tap(centre());
    EXPECT_EQ(log, (std::vector<std::string>{"click:Fire"}));
}

TEST(PointerEvents, ScrollbarFollowsDragsClampsAndMovesItsHandle) {
    ui_test::UiWorld w;
    GameObject& canvas = w.canvas("Canvas");
    GameObject& track = w.image(canvas, "Track", {1000, 50}).gameObject();
    auto& handle = w.image(track, "Handle", {0, 0}).gameObject();
    auto& bar = track.addComponent<engine::Scrollbar>();
    bar.size = 0.2f;
    bar.handleRect = handle.getComponent<engine::RectTransform>();
    int changes = 0;
    bar.onValueChanged.addListener([&] { ++changes; });

    // 1000 units of track with a fifth taken by the handle: 800 pixels span the whole range on
    // the 1920x1080 reference screen.
    w.input.feedTouch(0, TouchPhase::Began, centre());
    w.step();
    w.input.feedTouch(0, TouchPhase::Moved, centre(400, 0));
    w.step();
    // 400 of 800 pixels gives 0.5. The handle's low anchor is value * (1 - size) = 0.5 * 0.8 =
    // 0.4, and the high anchor adds the size to reach 0.6.
    EXPECT_NEAR(bar.value, 0.5f, 1e-4f);
    EXPECT_NEAR(bar.handleRect->anchorMin.x, 0.4f, 1e-4f);
    EXPECT_NEAR(bar.handleRect->anchorMax.x, 0.6f, 1e-4f);
    // Another 1600 pixels would take the value to 2.5; it stops at 1.
    w.input.feedTouch(0, TouchPhase::Moved, centre(2000, 0));
    w.input.feedTouch(0, TouchPhase::Ended, centre(2000, 0));
    w.step(2);
    EXPECT_FLOAT_EQ(bar.value, 1.0f);
    // One change for each of the two drags; the press itself reported none.
    EXPECT_EQ(changes, 2);
    bar.setValue(-3.0f);
    EXPECT_FLOAT_EQ(bar.value, 0.0f);
    bar.setValue(0.0f);
    EXPECT_EQ(changes, 3);  // no change, no handler
}

}  // namespace
