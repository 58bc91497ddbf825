// Nine-slice panels: corners keep their size at the canvas scale, edges and middle stretch, the
// sprite's parts map to the right pieces, and borders wider than the panel shrink to fit.

#include <gtest/gtest.h>

#include "engine/ui/Image.h"

namespace {

using engine::ImagePiece;
using engine::UiRect;

TEST(NineSlice, CornersKeepTheirSizeAndTheMiddleStretches) {
    // A 64x32 sprite with 16-pixel sides and 8-pixel top and bottom, drawn at scale 2 over a
    // 400x100 panel at (10, 20).
    const auto pieces =
        engine::nineSlice(UiRect{{10, 20}, {400, 100}}, {64, 32}, {16, 8, 16, 8}, 2.0f);
    ASSERT_EQ(pieces.size(), 9u);
    const ImagePiece& topLeft = pieces[0];
    EXPECT_EQ(topLeft.rect.min, glm::vec2(10, 20));
    EXPECT_EQ(topLeft.rect.size, glm::vec2(32, 16));
    EXPECT_EQ(topLeft.uvMin, glm::vec2(0, 0));
    EXPECT_EQ(topLeft.uvMax, glm::vec2(0.25f, 0.25f));

    const ImagePiece& middle = pieces[4];
    EXPECT_EQ(middle.rect.min, glm::vec2(42, 36));
    EXPECT_EQ(middle.rect.size, glm::vec2(400 - 64, 100 - 32));
    EXPECT_EQ(middle.uvMin, glm::vec2(0.25f, 0.25f));
    EXPECT_EQ(middle.uvMax, glm::vec2(0.75f, 0.75f));

    const ImagePiece& bottomRight = pieces[8];
    EXPECT_EQ(bottomRight.rect.max(), glm::vec2(410, 120));
    EXPECT_EQ(bottomRight.rect.size, glm::vec2(32, 16));
    EXPECT_EQ(bottomRight.uvMax, glm::vec2(1, 1));
}

TEST(NineSlice, BordersWiderThanThePanelShrinkInProportion) {
    const auto pieces =
        engine::nineSlice(UiRect{{0, 0}, {30, 200}}, {64, 64}, {30, 20, 10, 20}, 1.0f);
    // Left and right (30 + 10) must fit 30 pixels: 22.5 and 7.5; no middle column is left.
    float width = 0.0f;
    for (const ImagePiece& p : pieces) {
        if (p.rect.min.y == 0.0f) width += p.rect.size.x;
        EXPECT_GT(p.rect.size.x, 0.0f);
    }
    EXPECT_FLOAT_EQ(width, 30.0f);
    EXPECT_EQ(pieces.size(), 6u);  // two columns of three rows
    EXPECT_FLOAT_EQ(pieces[0].rect.size.x, 22.5f);
}

TEST(NineSlice, NothingForAnEmptyPanelOrSprite) {
    EXPECT_TRUE(engine::nineSlice(UiRect{{0, 0}, {0, 50}}, {64, 64}, {8, 8, 8, 8}, 1.0f).empty());
    EXPECT_TRUE(engine::nineSlice(UiRect{{0, 0}, {50, 50}}, {0, 0}, {8, 8, 8, 8}, 1.0f).empty());
}

}  // namespace
