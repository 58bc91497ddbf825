/*
 * Builds small canvases in a world, steps it, and compares the list returned by UiOverlay::build
 * with what a player should see at a given screen size. The tests cover which elements are listed
 * and in what order, their rectangles in pixels, and how text is sized and aligned. Several tests
 * change a component after the step and build again, so build has to read the current state of the
 * world at the moment it is called.
 */
#include "engine/ui/UiOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"

namespace {

using engine::OverlayItem;

// Which element made each item, in list order, with "T:" before labels.
std::vector<std::string> namesOf(const engine::Overlay& items) {
    // An item whose source handle is empty is written as "?", so a list that outlives its elements
    // can still be printed.
    std::vector<std::string> out;
    for (const OverlayItem& item : items)
        out.push_back(std::string(item.kind == OverlayItem::Kind::Text ? "T:" : "") +
                      (item.source ? item.source->name() : "?"));
    return out;
}

class UiOverlayTest : public testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so world and overlay start empty, while
    // several builds inside one test share the same overlay.
    ui_test::UiWorld w;
    engine::UiOverlay overlay;
    static constexpr glm::ivec2 kScreen{1920, 1080};  // the reference: one pixel per unit
};

// The list is what the player sees and what takes touches, in the same order.
TEST_F(UiOverlayTest, ListsWhatIsVisibleInDrawOrderAndLeavesOutWhatIsNot) {
    // Top is created first but has sort order 5 against 0, so Popup must come last; creation order
    // alone would put it first.
    engine::GameObject& top = w.canvas("Top", 5);
    engine::GameObject& base = w.canvas("Base", 0);
    w.image(top, "Popup", {400, 300});
    w.image(base, "Backdrop", {1920, 1080});
    engine::Text& label = w.element(base, "Label", {300, 80}).addComponent<engine::Text>();
    label.text = "Play";

    // Each element from here to Blank breaks a single rule: inactive object, disabled component,
    // zero alpha, zero width, zero fill, no text. An unexpected name in the list therefore points
    // straight at the rule that failed.
    w.image(base, "Inactive", {10, 10}).gameObject().setActive(false);
    w.image(base, "Disabled", {10, 10}).setEnabled(false);
    w.image(base, "Clear", {10, 10}).color.a = 0.0f;
    w.image(base, "Empty", {0, 10});
    w.image(base, "Unfilled", {10, 10}).fillAmount = 0.0f;
    w.element(base, "Blank", {10, 10}).addComponent<engine::Text>();  // no words
    w.step();

    EXPECT_EQ(namesOf(overlay.build(w.world, kScreen)),
              (std::vector<std::string>{"Backdrop", "T:Label", "Popup"}));
    // The same world has just listed three items, so the empty list can only come from the screen
    // size.
    EXPECT_TRUE(overlay.build(w.world, {0, 0}).empty()) << "a window with no area";
}

TEST_F(UiOverlayTest, PlacesElementsOnTheScreenAndScalesBordersAndText) {
    engine::GameObject& canvas = w.canvas("Canvas");
    engine::Image& bar = w.image(canvas, "Bar", {400, 100}, {200, 300});
    bar.sprite = "ui/bar.png";
    bar.fillAmount = 1.5f;  // clamped
    // Borders keep their authored value of 8 in the item; the halving is reported separately in
    // borderScale.
    bar.borderLeftBottom = {8, 8};
    bar.borderRightTop = {8, 8};
    engine::Text& label = w.element(canvas, "Label", {400, 100}).addComponent<engine::Text>();
    label.text = "Go";
    label.fontSize = 40;
    label.alignment = engine::TextAnchor::LowerRight;
    w.step();

    // Half the reference size: every length halves, the centre stays the centre.
    const engine::Overlay& items = overlay.build(w.world, {960, 540});
    // Stops the test here if an item is missing, because the lines below index the list.
    ASSERT_EQ(items.size(), 2u);
    const OverlayItem& b = items[0];
    EXPECT_EQ(b.kind, OverlayItem::Kind::Rect);
    // Centre (480, 270) moved right 100 and up 150 pixels (y grows downwards on the screen).
    EXPECT_EQ(b.min, glm::vec2(480 + 100 - 100, 270 - 150 - 25));
    // Together with the corner above, (480, 95), this makes the bar end at (680, 145).
    EXPECT_EQ(b.size, glm::vec2(200, 50));
    EXPECT_EQ(b.sprite, "ui/bar.png");
    EXPECT_EQ(b.fill, 1.0f);
    EXPECT_EQ(b.border, glm::vec4(8, 8, 8, 8));
    EXPECT_FLOAT_EQ(b.borderScale, 0.5f);

    const OverlayItem& t = items[1];
    EXPECT_EQ(t.kind, OverlayItem::Kind::Text);
    EXPECT_EQ(t.text, "Go");
    // Font size follows the screen scale: 40 * 0.5 = 20.
    EXPECT_EQ(t.pixelSize, 20);
    EXPECT_EQ(t.align, glm::vec2(1.0f, 1.0f)) << "lower right: the far corner of the room";
    // The text item keeps the whole element as its room, 400x100 halved, and align says where in
    // it the line goes.
    EXPECT_EQ(t.size, glm::vec2(200, 50));
}

// A button growing into view: its label grows with it and is not there at scale 0.
TEST_F(UiOverlayTest, ALabelScalesWithItsElement) {
    engine::GameObject& canvas = w.canvas("Canvas");
    // The button has no image, so its label is the only item that can be listed.
    engine::GameObject& button = w.element(canvas, "PlayBtn", {400, 100});
    engine::Text& label = button.addComponent<engine::Text>();
    label.text = "Play";
    label.fontSize = 40;
    w.step();
    // The local scale multiplies the font size, 40 * 0.5 = 20. The last row's pixelSize is never
    // compared, since no item is expected there.
    const struct {
        float scale;
        std::size_t items;
        int pixelSize;
    } cases[] = {{1.0f, 1, 40}, {0.5f, 1, 20}, {0.0f, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        // No step follows this change, so build must take the scale from the transform itself.
        button.transform().setLocalScale(glm::vec3(c.scale));
        const engine::Overlay& items = overlay.build(w.world, kScreen);
        ASSERT_EQ(items.size(), c.items);
        if (c.items > 0) {
            EXPECT_EQ(items[0].pixelSize, c.pixelSize);
        }
    }
}

TEST_F(UiOverlayTest, EachAlignmentPlacesTheLineAtItsCornerEdgeOrCentre) {
    // In align, x runs from 0 at the left to 1 at the right and y from 0 at the top to 1 at the
    // bottom. Between them the rows give both axes each of 0, 0.5 and 1.
    const struct {
        engine::TextAnchor anchor;
        glm::vec2 align;
    } cases[] = {
        {engine::TextAnchor::UpperLeft, {0.0f, 0.0f}},
        {engine::TextAnchor::UpperCenter, {0.5f, 0.0f}},
        {engine::TextAnchor::MiddleRight, {1.0f, 0.5f}},
        {engine::TextAnchor::MiddleCenter, {0.5f, 0.5f}},
        {engine::TextAnchor::LowerLeft, {0.0f, 1.0f}},
    };
    engine::GameObject& canvas = w.canvas("Canvas");
    engine::Text& label = w.element(canvas, "Label", {100, 40}).addComponent<engine::Text>();
    label.text = "x";
    w.step();
    for (const auto& c : cases) {
        label.alignment = c.anchor;
        const engine::Overlay& items = overlay.build(w.world, kScreen);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].align, c.align) << static_cast<int>(c.anchor);
    }
}

TEST_F(UiOverlayTest, ItemsForgetTheirElementOnceItIsDestroyed) {
    engine::GameObject& canvas = w.canvas("Canvas");
    // Created before the label, so it is item 0 and the label item 1.
    engine::Image& gone = w.image(canvas, "Gone", {10, 10});
    engine::Text& label = w.element(canvas, "Kept", {10, 10}).addComponent<engine::Text>();
    label.text = "still here";
    w.step();
    const engine::Overlay& before = overlay.build(w.world, kScreen);
    ASSERT_EQ(before.size(), 2u);
    // The handle is copied out of the item, so the check below does not depend on what later
    // happens to the list.
    const engine::Handle<engine::GameObject> source = before[0].source;
    w.world.destroy(gone.gameObject());
    w.step();
    EXPECT_FALSE(source) << "a handle, not a pointer: it reads empty";
    const engine::Overlay& after = overlay.build(w.world, kScreen);
    // The label has moved from index 1 to index 0, the place the image held before.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].text, "still here") << "a reused item takes its new words";
    EXPECT_TRUE(after[0].sprite.empty());
}

}  // namespace
