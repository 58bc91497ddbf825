/*
 * Builds small canvases in code, feeds touches through the engine's input, and checks which
 * graphic, press target or named element the UI system picks, and which buttons then click. Ray
 * casts and press targets are asked straight after the tree is built or changed, with no frame in
 * between, while clicks and focus need frames, which `tap` and `step` run. Clicks land in a shared
 * log of strings, so one comparison covers which buttons fired, how often and in what order.
 * Screen points have y growing downwards from the top left, but element offsets have y growing
 * upwards, so the two signs differ for the same direction.
 */
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/log/Trace.h"
#include "engine/ui/TextInput.h"

namespace {

using engine::GameObject;
using engine::Graphic;
using ui_test::centre;
using Log = std::vector<std::string>;

// The name of the object the topmost graphic at `p` belongs to, or "-".
std::string hit(const engine::UiSystem& ui, glm::vec2 p) {
    // The answer is worked out at the call, so a test can change a component and ask again without
    // stepping the world.
    const Graphic* g = ui.raycast(p);
    return g ? g->gameObject().name() : "-";
}

// Back spans 200 pixels either side of the centre, Child x -150 to -50 and Front x 50 to 150. Both
// small images lie wholly within Back, so draw order alone decides who wins there.
TEST(UiSystemRaycast, LaterSiblingsAndChildrenLieAbove) {
    ui_test::UiWorld w;
    GameObject& canvas = w.canvas("Canvas");
    engine::Image& back = w.image(canvas, "Back", {400, 400});
    w.image(back.gameObject(), "Child", {100, 100}, {-100, 0});
    w.image(canvas, "Front", {100, 100}, {100, 0});

    EXPECT_EQ(hit(w.ui, centre()), "Back");
    EXPECT_EQ(hit(w.ui, centre(-100, 0)), "Child");
    EXPECT_EQ(hit(w.ui, centre(100, 0)), "Front");
    // 300 down is 100 past Back's lower edge. The canvas itself has no graphic, so nothing is hit.
    EXPECT_EQ(hit(w.ui, centre(0, 300)), "-");
    // Edges count as inside.
    EXPECT_EQ(hit(w.ui, centre(150, 50)), "Front");
}

// The popup canvas is created first and so would lie lowest by tree order. Only its sort order of
// 5 can put it on top.
TEST(UiSystemRaycast, HigherSortOrderCanvasesLieAboveWhateverTheirTreeOrder) {
    ui_test::UiWorld w;
    GameObject& popups = w.canvas("Popups", 5);
    w.image(popups, "Popup", {200, 200});
    GameObject& hud = w.canvas("Hud", 0);
    w.image(hud, "HudImage", {200, 200});
    GameObject& overlay = w.canvas("Overlay", 0);
    w.image(overlay, "OverlayImage", {200, 200}, {150, 0});

    EXPECT_EQ(hit(w.ui, centre()), "Popup");
    // Same sort order: the later canvas lies above.
    EXPECT_EQ(hit(w.ui, centre(120, 0)), "OverlayImage");
    // Changed on the live component: at -1 the popup sinks below both canvases of order 0.
    // Overlay's image starts at x 50, so at the centre the HUD image is next.
    popups.getComponent<engine::Canvas>()->sortOrder = -1;
    EXPECT_EQ(hit(w.ui, centre()), "HudImage");
    // A canvas whose component is disabled takes no touches.
    hud.getComponent<engine::Canvas>()->setEnabled(false);
    // With the HUD out, the centre falls through to the popup, as the overlay image does not reach
    // that far left.
    EXPECT_EQ(hit(w.ui, centre()), "Popup");
    // Enabled again, it lies where the tree puts it: under the later canvas of equal order.
    hud.getComponent<engine::Canvas>()->setEnabled(true);
    // The HUD image ends at x 100 and the overlay image starts at x 50, so 75 lies in both and
    // tests their order, while -75 lies in the HUD image but not in the overlay's.
    EXPECT_EQ(hit(w.ui, centre(75, 0)), "OverlayImage");
    EXPECT_EQ(hit(w.ui, centre(-75, 0)), "HudImage");
}

TEST(UiSystemRaycast, HiddenAndNonTargetGraphicsLetTouchesThrough) {
    // Each case changes only the top image. Under is larger and always there, so a touch let
    // through shows up as "Under" and not as a miss.
    const struct {
        const char* what;
        std::function<void(GameObject& top)> change;
        const char* hit;
    } cases[] = {
        {"a visible image on top", [](GameObject&) {}, "Top"},
        {"fully transparent",
         [](GameObject& o) { o.getComponent<engine::Image>()->color.a = 0.0f; }, "Under"},
        {"nearly transparent still counts",
         [](GameObject& o) { o.getComponent<engine::Image>()->color.a = 0.01f; }, "Top"},
        {"graphic disabled",
         [](GameObject& o) { o.getComponent<engine::Image>()->setEnabled(false); }, "Under"},
        {"object inactive", [](GameObject& o) { o.setActive(false); }, "Under"},
        {"not a raycast target",
         [](GameObject& o) { o.getComponent<engine::Image>()->raycastTarget = false; }, "Under"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A world per case keeps one case's change from leaking into the next.
        ui_test::UiWorld w;
        GameObject& canvas = w.canvas("Canvas");
        w.image(canvas, "Under", {300, 300});
        GameObject& top = w.image(canvas, "Top", {100, 100}).gameObject();
        c.change(top);
        EXPECT_EQ(hit(w.ui, centre()), std::string(c.hit));
    }
}

// The label is as large as the image and comes after it, so it would win at once if text took
// touches by default. Setting the flag is all that changes the result.
TEST(UiSystemRaycast, TextIsNotATargetUnlessAskedToBe) {
    ui_test::UiWorld w;
    GameObject& canvas = w.canvas("Canvas");
    w.image(canvas, "Under", {300, 300});
    auto& label = w.element(canvas, "Label", {300, 300}).addComponent<engine::Text>();
    EXPECT_EQ(hit(w.ui, centre()), "Under");
    label.raycastTarget = true;
    EXPECT_EQ(hit(w.ui, centre()), "Label");
}

// The corner image is centred at screen point (50, 50) and spans 0 to 100 on the default screen.
// On a screen of half the size it shrinks to 0 to 50, so (60, 60) now misses it and (25, 25) hits.
TEST(UiSystemRaycast, FollowsTheScreenSize) {
    ui_test::UiWorld w;
    GameObject& canvas = w.canvas("Canvas");
    w.image(canvas, "Corner", {100, 100}, {-910, 490});  // top left corner of the reference
    EXPECT_EQ(hit(w.ui, {60, 60}), "Corner");
    w.input.setScreenSize({960, 540});
    EXPECT_EQ(hit(w.ui, {60, 60}), "-");
    EXPECT_EQ(hit(w.ui, {25, 25}), "Corner");
}

// Collects the "button" trace events while it lives.
struct TraceLines {
    std::vector<std::string> lines;
    // The sink holds `this`, so the object must stay where it was built: a copy or a move would
    // leave the sink writing to the old one. `lines` is declared first so that it exists before an
    // event can arrive.
    int id = engine::trace::addSink([this](std::string_view l) { lines.emplace_back(l); });
    // Without this the sink would go on writing into a destroyed vector.
    ~TraceLines() { engine::trace::removeSink(id); }
    // Counts lines, not occurrences: a line that holds the needle twice adds one.
    int count(std::string_view needle) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST(UiSystemButtons, AReleaseOverThePressedButtonClicksItOnce) {
    ui_test::UiWorld w;
    Log log;
    GameObject& canvas = w.canvas("Canvas");
    engine::Button& play = w.button(canvas, "Play", {200, 100}, log);
    auto& receiver = canvas.addComponent<ui_test::Receiver>();
    // Must be set before the tap, as `Hit` and `Say` write through this pointer unchecked.
    receiver.log = &log;
    // Authored bindings run in order, then the runtime listener added by the fixture.
    play.onClick.bindings.push_back({engine::Handle<GameObject>(&canvas), "", "Hit", {}});
    play.onClick.bindings.push_back(
        {engine::Handle<GameObject>(&canvas), "", "Say", engine::Value(std::string("again"))});

    // Starts listening only once the scene is built, so the counts cover the tap and the frames
    // after it.
    TraceLines trace;
    w.tap(centre());
    EXPECT_EQ(log, (Log{"Hit:Canvas", "Say:again", "click:Play"}));
    EXPECT_EQ(trace.count(R"("event":"button")"), 1);
    EXPECT_EQ(trace.count(R"("name":"Play")"), 1);

    // Idle frames after the release: a press left pending would click again here. The three
    // entries are the two bindings and the listener.
    w.step(3);
    EXPECT_EQ(log.size(), 3u) << "one tap, one click";
}

TEST(UiSystemButtons, OnlyAPressAndReleaseOnTheSameReachableButtonClicks) {
    // A spans x -300 to -100 and B x 100 to 300, both 50 up and down from the centre line, so
    // `off` at 400 down is clear of both.
    const glm::vec2 onA = centre(-200, 0), onB = centre(200, 0), off = centre(0, 400);
    const struct {
        const char* what;
        std::function<void(ui_test::UiWorld&, GameObject& canvas, engine::Button& a)> setup;
        std::function<void(ui_test::UiWorld&)> gesture;
        Log clicks;
    } cases[] = {
        {"tap", {}, [&](ui_test::UiWorld& w) { w.tap(onA); }, {"click:A"}},
        {"released elsewhere", {}, [&](ui_test::UiWorld& w) { w.tap(onA, off); }, {}},
        {"released over another button", {}, [&](ui_test::UiWorld& w) { w.tap(onA, onB); }, {}},
        {"pressed elsewhere, released on it",
         {},
         [&](ui_test::UiWorld& w) { w.tap(off, onA); },
         {}},
        {"dragged off and back",
         {},
         [&](ui_test::UiWorld& w) {
             // A step after each event lets the system see the finger away from the button. Only
             // the place of the release counts, so coming back still clicks.
             w.input.feedTouch(0, engine::TouchPhase::Began, onA);
             w.step();
             w.input.feedTouch(0, engine::TouchPhase::Moved, off);
             w.step();
             w.input.feedTouch(0, engine::TouchPhase::Ended, onA);
             w.step();
         },
         {"click:A"}},
        {"canceled",
         {},
         [&](ui_test::UiWorld& w) {
             // Both events arrive before the same frame. The cancel lies over the button, yet it
             // must not pass for a release.
             w.input.feedTouch(0, engine::TouchPhase::Began, onA);
             w.input.feedTouch(0, engine::TouchPhase::Canceled, onA);
             w.step(2);
         },
         {}},
        {"two fingers on two buttons",
         {},
         [&](ui_test::UiWorld& w) {
             // Four events in one frame: each finger must keep its own press, and a tap that
             // starts and ends between two frames must not be lost. B is released first, yet the
             // expected log has finger 0's click first.
             w.input.feedTouch(0, engine::TouchPhase::Began, onA);
             w.input.feedTouch(1, engine::TouchPhase::Began, onB);
             w.input.feedTouch(1, engine::TouchPhase::Ended, onB);
             w.input.feedTouch(0, engine::TouchPhase::Ended, onA);
             w.step(2);
         },
         {"click:A", "click:B"}},
        {"through its label",
         [](ui_test::UiWorld& w, GameObject&, engine::Button& a) {
             // Text is no ray cast target by default, so the touch reaches the button's own image
             // below the label.
             w.element(a.gameObject(), "Label", {200, 100}).addComponent<engine::Text>();
         },
         [&](ui_test::UiWorld& w) { w.tap(onA); },
         {"click:A"}},
        {"through an icon on it",
         [](ui_test::UiWorld& w, GameObject&, engine::Button& a) {
             // Unlike the label, the icon does take the hit. It has no pointer handler, so the
             // press goes up to its parent, the button.
             w.image(a.gameObject(), "Icon", {50, 50});
         },
         [&](ui_test::UiWorld& w) { w.tap(onA); },
         {"click:A"}},
        {"not interactable",
         [](ui_test::UiWorld&, GameObject&, engine::Button& a) { a.interactable = false; },
         [&](ui_test::UiWorld& w) { w.tap(onA); },
         {}},
        {"made not interactable while pressed",
         {},
         [&](ui_test::UiWorld& w) {
             w.input.feedTouch(0, engine::TouchPhase::Began, onA);
             w.step();
             // Looked up by name because the gesture is handed only the world. The press was
             // accepted a frame earlier, so the flag has to be checked at the release too.
             w.world.find("A")->getComponent<engine::Button>()->interactable = false;
             w.input.feedTouch(0, engine::TouchPhase::Ended, onA);
             w.step();
         },
         {}},
        {"covered by a panel",
         [](ui_test::UiWorld& w, GameObject& canvas, engine::Button&) {
             // Added after both buttons, so it lies above them. It spans 500 either side and
             // handles no presses itself: the touch stops there and does not go on to the button
             // beneath.
             w.image(canvas, "Cover", {1000, 300}).color.a = 0.5f;
         },
         [&](ui_test::UiWorld& w) { w.tap(onA); },
         {}},
        {"covered by a transparent panel",
         [](ui_test::UiWorld& w, GameObject& canvas, engine::Button&) {
             // The same panel at alpha 0 is skipped by the ray cast, so the button is reached.
             w.image(canvas, "Cover", {1000, 300}).color.a = 0.0f;
         },
         [&](ui_test::UiWorld& w) { w.tap(onA); },
         {"click:A"}},
        {"inactive",
         [](ui_test::UiWorld&, GameObject&, engine::Button& a) { a.gameObject().setActive(false); },
         [&](ui_test::UiWorld& w) { w.tap(onA); },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui_test::UiWorld w;
        Log log;
        GameObject& canvas = w.canvas("Canvas");
        engine::Button& a = w.button(canvas, "A", {200, 100}, log, {-200, 0});
        w.button(canvas, "B", {200, 100}, log, {200, 0});
        // Cases with `{}` hold an empty function, and calling one would throw.
        if (c.setup) c.setup(w, canvas, a);
        c.gesture(w);
        EXPECT_EQ(log, c.clicks);
    }
}

// The search starts at the graphic that was hit and goes up through its parents. Inner has no
// handler at first, so the press belongs to Outer.
TEST(UiSystemButtons, PressTargetIsTheNearestObjectWithAPointerHandlerAboveTheGraphic) {
    ui_test::UiWorld w;
    Log log;
    GameObject& canvas = w.canvas("Canvas");
    engine::Button& outer = w.button(canvas, "Outer", {600, 300}, log);
    engine::Image& inner = w.image(outer.gameObject(), "Inner", {100, 100});
    EXPECT_EQ(w.ui.pressTargetAt(centre()), &outer.gameObject());

    auto& field = inner.gameObject().addComponent<engine::TextInput>();
    EXPECT_EQ(w.ui.pressTargetAt(centre()), &inner.gameObject());
    // A disabled handler is passed over; a non-interactable one still takes the touch (and
    // ignores it), so the button behind it is not pressed through it.
    field.setEnabled(false);
    EXPECT_EQ(w.ui.pressTargetAt(centre()), &outer.gameObject());
    field.setEnabled(true);
    field.interactable = false;
    EXPECT_EQ(w.ui.pressTargetAt(centre()), &inner.gameObject());
    // Inner is still the target here, so the tap must neither focus the field nor reach Outer's
    // click.
    w.tap(centre());
    EXPECT_FALSE(field.isFocused());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(w.ui.pressTargetAt(centre(0, 500)), nullptr);
}

TEST(UiSystemElements, FindsTheTopmostVisibleElementOfAName) {
    ui_test::UiWorld w;
    GameObject& low = w.canvas("Low", 0);
    GameObject& high = w.canvas("High", 1);
    // Two elements share the name "Ok", and the one on the higher canvas is created first, so
    // creation order cannot explain why it is found.
    GameObject& inHigh = w.image(high, "Ok", {100, 100}, {300, 0}).gameObject();
    GameObject& inLow = w.image(low, "Ok", {100, 100}).gameObject();
    // Active, but of zero width, so it covers no part of the screen.
    w.element(low, "Flat", {0, 50});
    GameObject& hidden = w.image(low, "Hidden", {100, 100}).gameObject();
    hidden.setActive(false);

    EXPECT_EQ(w.ui.findVisibleElement("Ok"), &inHigh);
    inHigh.setActive(false);
    EXPECT_EQ(w.ui.findVisibleElement("Ok"), &inLow);
    EXPECT_EQ(w.ui.findVisibleElement("Flat"), nullptr) << "no area on the screen";
    EXPECT_EQ(w.ui.findVisibleElement("Hidden"), nullptr);
    EXPECT_EQ(w.ui.findVisibleElement("Missing"), nullptr);
    EXPECT_EQ(w.ui.screenRectOf(inLow).center(), centre());

    // Slid off the screen, as closed menus are: half out still counts, wholly out does not.
    inLow.transform().setLocalPosition({-960, 0, 0});
    // At -960 the centre sits on the left screen edge, with 50 of its 100 pixels showing. At -1011
    // the right edge is at 960 - 1011 + 50 = -1, one pixel out.
    EXPECT_EQ(w.ui.findVisibleElement("Ok"), &inLow);
    inLow.transform().setLocalPosition({-1011, 0, 0});
    EXPECT_EQ(w.ui.findVisibleElement("Ok"), nullptr);
    // Upwards this time: the centre is at screen y 540 - 700 = -160 and the lower edge at -110.
    inLow.transform().setLocalPosition({0, 700, 0});
    EXPECT_EQ(w.ui.findVisibleElement("Ok"), nullptr);
}

TEST(UiSystemElements, VisiblePartClipsARectangleToTheScreen) {
    using engine::UiRect;
    // Rectangles are a minimum corner and a size, not two corners. In the second case -10 + 30 =
    // 20 and -20 + 40 = 20, so clipping the minimum to 0 leaves a size of 20 by 20.
    const struct {
        UiRect rect;
        UiRect visible;
    } cases[] = {
        {{{10, 10}, {20, 20}}, {{10, 10}, {20, 20}}},
        {{{-10, -20}, {30, 40}}, {{0, 0}, {20, 20}}},
        {{{90, 50}, {30, 100}}, {{90, 50}, {10, 50}}},
        {{{100, 0}, {10, 10}}, {{0, 0}, {0, 0}}},   // touching the edge only
        {{{-50, 10}, {40, 10}}, {{0, 0}, {0, 0}}},  // left of the screen
        {{{10, 10}, {0, 10}}, {{0, 0}, {0, 0}}},    // no width
    };
    for (const auto& c : cases) {
        // Called on the class, with no world needed. When nothing is left the result is the zero
        // rectangle, not an empty one at the screen's edge.
        const UiRect v = engine::UiSystem::visiblePart(c.rect, {100, 100});
        EXPECT_EQ(v.min, c.visible.min);
        EXPECT_EQ(v.size, c.visible.size);
    }
}

TEST(UiSystemElements, TappingATextInputFocusesIt) {
    ui_test::UiWorld w;
    GameObject& canvas = w.canvas("Canvas");
    auto& field =
        w.image(canvas, "Name", {400, 100}).gameObject().addComponent<engine::TextInput>();
    EXPECT_FALSE(field.isFocused());
    // 300 below the centre is well past the field's lower edge at 50, so a tap elsewhere must not
    // focus it.
    w.tap(centre(0, 300));
    EXPECT_FALSE(field.isFocused());
    w.tap(centre());
    EXPECT_TRUE(field.isFocused());
}

}  // namespace
