/*
 * Checks the rectangles that UI elements get from their anchors, pivot, size, position and scale,
 * and from the parents they sit in. The tests build elements under a canvas, alter the component
 * or its transform, then ask for the rectangle on a given screen size; no step is run in between,
 * so a change must show at once. Layout units grow upwards from the bottom left, while screen
 * rectangles are in pixels from the top left, so expected y values are flipped.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "UiTestSupport.h"

namespace {

using engine::RectTransform;
using engine::UiRect;
using glm::vec2;

std::string show(const UiRect& r) {
    std::ostringstream s;
    s << "(" << r.min.x << ", " << r.min.y << ", " << r.size.x << " x " << r.size.y << ")";
    return s.str();
}

::testing::AssertionResult sameRect(const UiRect& actual, const UiRect& expected) {
    // A hundredth of a unit absorbs float rounding. A NaN fails the comparisons too, so it is
    // reported as a mismatch.
    const float eps = 1e-2f;
    if (std::abs(actual.min.x - expected.min.x) < eps &&
        std::abs(actual.min.y - expected.min.y) < eps &&
        std::abs(actual.size.x - expected.size.x) < eps &&
        std::abs(actual.size.y - expected.size.y) < eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << show(actual) << " instead of " << show(expected);
}

TEST(RectTransform, PlacesAnElementOnTheScreenFromItsAnchorsPivotSizePositionAndScale) {
    // A row names just what differs from a centred 200x100 element on the reference screen. For
    // "moved up and right" the pivot lands at (960 + 100, 540 - 300) = (1060, 240), and half the
    // size back from there is (960, 190). For the band along the top, the anchors span 1920 and
    // the size adds -100, giving 1820 wide from x = 50; its top edge hangs 20 below the screen's.
    const struct {
        const char* what;
        vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, size{200, 100}, position{0}, scale{1};
        vec2 screen{1920, 1080};
        UiRect onScreen;  // pixels, origin top left
    } cases[] = {
        {.what = "centred", .onScreen = {{860, 490}, {200, 100}}},
        {.what = "moved up and right (y flips)",
         .position = {100, 300},
         .onScreen = {{960, 190}, {200, 100}}},
        {.what = "the same on a half-size screen",
         .position = {100, 300},
         .screen = {960, 540},
         .onScreen = {{480, 95}, {100, 50}}},
        {.what = "stretched over a screen wider than the reference",
         .anchorMin = {0, 0},
         .anchorMax = {1, 1},
         .size = {0, 0},
         .screen = {2560, 1080},
         .onScreen = {{0, 0}, {2560, 1080}}},
        {.what = "stretched with a 20-unit inset",
         .anchorMin = {0, 0},
         .anchorMax = {1, 1},
         .size = {-40, -40},
         .onScreen = {{20, 20}, {1880, 1040}}},
        {.what = "bottom left corner",
         .anchorMin = {0, 0},
         .anchorMax = {0, 0},
         .pivot = {0, 0},
         .size = {100, 50},
         .position = {10, 20},
         .onScreen = {{10, 1010}, {100, 50}}},
        {.what = "top right corner",
         .anchorMin = {1, 1},
         .anchorMax = {1, 1},
         .pivot = {1, 1},
         .size = {100, 50},
         .position = {-10, -10},
         .onScreen = {{1810, 10}, {100, 50}}},
        {.what = "pivot at its top left", .pivot = {0, 1}, .onScreen = {{960, 540}, {200, 100}}},
        {.what = "a band along the top",
         .anchorMin = {0, 1},
         .anchorMax = {1, 1},
         .pivot = {0.5f, 1},
         .size = {-100, 80},
         .position = {0, -20},
         .onScreen = {{50, 20}, {1820, 80}}},
        {.what = "scaled about a centred pivot",
         .position = {100, 0},
         .scale = {2, 2},
         .onScreen = {{860, 440}, {400, 200}}},
        {.what = "scaled about a corner pivot",
         .pivot = {0, 0},
         .scale = {2, 0.5f},
         .onScreen = {{960, 490}, {400, 50}}},
        {.what = "mirrored by a negative scale",
         .pivot = {0, 0.5f},
         .scale = {-1, 1},
         .onScreen = {{760, 490}, {200, 100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui_test::UiWorld w;
        engine::GameObject& canvas = w.canvas("Canvas");
        engine::GameObject& o = w.element(canvas, "E", c.size, c.position);
        auto& rt = *o.getComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        // Scale is read from the object's transform, not from the RectTransform. It works about
        // the pivot: at -1 with the pivot on the left edge, the element covers 760 to 960 instead
        // of 960 to 1160.
        o.transform().setLocalScale({c.scale.x, c.scale.y, 1.0f});
        EXPECT_TRUE(sameRect(rt.screenRect(c.screen), c.onScreen));
    }
}

TEST(RectTransform, ChildrenAreLaidOutInsideTheirParentAndTakeItsScale) {
    ui_test::UiWorld w;
    engine::GameObject& canvas = w.canvas("Canvas");
    engine::GameObject& panel = w.element(canvas, "Panel", {400, 200}, {100, 0});
    engine::GameObject& corner = w.element(panel, "Corner", {50, 50}, {10, 10});
    auto& c = *corner.getComponent<RectTransform>();
    // Pins the corner's own bottom left to the panel's bottom left, so its position (10, 10) is an
    // inset from there.
    c.anchorMin = c.anchorMax = c.pivot = {0, 0};
    engine::GameObject& fill = w.element(panel, "Fill", {0, 0});
    fill.getComponent<RectTransform>()->anchorMin = {0, 0};
    // With anchors at opposite corners, size is what is added to the parent's size; zero makes the
    // child match the panel exactly.
    fill.getComponent<RectTransform>()->anchorMax = {1, 1};
    const vec2 screen{1920, 1080};
    auto rectOf = [&](engine::GameObject& o) {
        return o.getComponent<RectTransform>()->screenRect(screen);
    };

    EXPECT_TRUE(sameRect(rectOf(panel), {{860, 440}, {400, 200}}));
    // The panel's bottom left is (860, 640) on screen. 10 right and 10 up gives a bottom edge at
    // 630, and 50 of height puts the top at 580.
    EXPECT_TRUE(sameRect(rectOf(corner), {{870, 580}, {50, 50}}));
    EXPECT_TRUE(sameRect(rectOf(fill), rectOf(panel)));
    EXPECT_TRUE(
        sameRect(corner.getComponent<RectTransform>()->canvasRect(screen), {{870, 450}, {50, 50}}))
        << "canvas units grow upwards";

    // Scaling the panel scales its children about the panel's pivot.
    panel.transform().setLocalScale({2, 2, 1});
    // The panel's pivot stays at (1060, 540) while its size doubles, so the left edge moves to
    // 1060 - 400 = 660 and the top to 540 - 200 = 340.
    EXPECT_TRUE(sameRect(rectOf(panel), {{660, 340}, {800, 400}}));
    // The inset is scaled as well as the size: from the panel's bottom left (660, 740), 20 right
    // and 20 up, then 100 tall, so the top is 720 - 100 = 620.
    EXPECT_TRUE(sameRect(rectOf(corner), {{680, 620}, {100, 100}}));
    EXPECT_TRUE(sameRect(rectOf(fill), rectOf(panel)));

    // Moving the panel's transform (as tweens do) moves the children with it.
    panel.getComponent<RectTransform>()->setAnchoredPosition({0, 0});
    EXPECT_EQ(panel.getComponent<RectTransform>()->anchoredPosition(), vec2(0, 0));
    // The panel went 100 to the left and is still at scale 2, so the corner's x drops from 680 to
    // 580 and y stays.
    EXPECT_TRUE(sameRect(rectOf(corner), {{580, 620}, {100, 100}}));
}

TEST(RectTransform, AnElementOutsideACanvasHasNoRectangle) {
    ui_test::UiWorld w;
    engine::GameObject& loose = w.world.createObject("Loose");
    auto& rt = loose.addComponent<RectTransform>();
    EXPECT_EQ(rt.canvas(), nullptr);
    EXPECT_TRUE(rt.screenRect({1920, 1080}).empty());

    engine::GameObject& canvas = w.canvas("Canvas");
    // The same component finds its canvas after the move, so a canvas looked up before this point,
    // when there was none, must not be kept as the answer.
    loose.setParent(&canvas, false);
    EXPECT_EQ(rt.canvas(), canvas.getComponent<engine::Canvas>());
    EXPECT_FALSE(rt.screenRect({1920, 1080}).empty());
}

TEST(RectTransform, SettingTheAnchoredPositionKeepsDepth) {
    ui_test::UiWorld w;
    engine::GameObject& o = w.element(w.canvas("Canvas"), "E", {10, 10});
    o.transform().setLocalPosition({1, 2, 7});
    // Replaces x and y of the local position and must leave z alone: the 7 set above survives,
    // while 1 and 2 do not.
    o.getComponent<RectTransform>()->setAnchoredPosition({30, 40});
    EXPECT_EQ(o.transform().localPosition(), glm::vec3(30, 40, 7));
}

}  // namespace
