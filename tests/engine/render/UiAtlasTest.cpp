/*
 * Checks how the atlas hands out places for images on a limited number of square pages, and how it
 * takes them back. One test fills pages until a request is refused and compares each new slot with
 * all earlier ones, margins included. The other fills a single shelf, releases its images one by
 * one and counts the reuse callbacks, which must come only when the space is given out again. Both
 * need a GL context to exist before the atlas is made.
 */
#include "engine/render/UiAtlas.h"

#include <gtest/gtest.h>

#include <vector>

#include "GlTestSupport.h"
#include "tests/support/Display.h"

namespace {

class GlUiAtlas : public ::testing::Test {
protected:
    void SetUp() override {
        BR_REQUIRE_DISPLAY_OR_SKIP();
        gl_ = std::make_unique<render_test::GlContext>(16, 16);
        ASSERT_TRUE(gl_->ok()) << gl_->error();
    }
    std::unique_ptr<render_test::GlContext> gl_;
};

// The margins count as part of each slot. Ranges are half open, so slots that merely touch do not
// overlap: one ending at 32 and one starting at 32 are fine.
bool overlap(const engine::UiAtlas::Slot& a, const engine::UiAtlas::Slot& b) {
    if (a.page != b.page) return false;
    const glm::ivec2 a0 = a.at - a.margin, a1 = a.at + a.size + a.margin;
    const glm::ivec2 b0 = b.at - b.margin, b1 = b.at + b.size + b.margin;
    return a0.x < b1.x && b0.x < a1.x && a0.y < b1.y && b0.y < a1.y;
}

TEST_F(GlUiAtlas, PacksWithoutOverlapAddsPagesUpToItsLimitThenRefuses) {
    engine::UiAtlas atlas(64, 2);
    struct Case {
        glm::ivec2 size;
        bool fits;
    };
    // 30 + 2 margin: four per page.
    const std::vector<Case> cases = {{{30, 30}, true},  {{30, 30}, true}, {{30, 30}, true},
                                     {{30, 30}, true},  {{30, 30}, true}, {{30, 30}, true},
                                     {{30, 30}, true},  {{30, 30}, true}, {{30, 30}, false},
                                     {{63, 10}, false},  // with its margin, wider than a page
                                     {{0, 10}, false}};
    std::vector<engine::UiAtlas::Slot> slots;
    for (const Case& c : cases) {
        const engine::UiAtlas::Slot s = atlas.allocate(c.size, 1);
        EXPECT_EQ(s.valid(), c.fits) << c.size.x << "x" << c.size.y;
        // A refused slot has no place to check, and it must not join the list the later slots are
        // compared with.
        if (!s.valid()) continue;
        EXPECT_GE(s.at.x - s.margin, 0);
        EXPECT_LE(s.at.x + s.size.x + s.margin, 64);
        EXPECT_LE(s.at.y + s.size.y + s.margin, 64);
        for (const auto& other : slots)
            EXPECT_FALSE(overlap(s, other));
        slots.push_back(s);
    }
    EXPECT_EQ(atlas.pageCount(), 2);
    // Four bytes a pixel: two pages of 64 x 64 make 32768 bytes. The refused requests have added
    // nothing.
    EXPECT_EQ(atlas.bytes(), std::size_t{2} * 64 * 64 * 4);
}

TEST_F(GlUiAtlas, AShelfIsGivenOutAgainOnlyOnceAllItsImagesAreReleasedAndSaysSoFirst) {
    engine::UiAtlas atlas(64, 1);
    int flushes = 0;
    atlas.onReuse([&] { ++flushes; });
    // With its margin each image takes 32 x 64, so two of them fill the page as one shelf of full
    // height and a third has no room.
    const auto a = atlas.allocate({30, 62}, 1);
    const auto b = atlas.allocate({30, 62}, 1);
    ASSERT_TRUE(a.valid() && b.valid());
    EXPECT_FALSE(atlas.allocate({30, 62}, 1).valid());
    atlas.release(a);
    EXPECT_FALSE(atlas.allocate({30, 62}, 1).valid());  // b still holds the shelf
    EXPECT_EQ(flushes, 0);
    atlas.release(b);
    const auto c = atlas.allocate({30, 62}, 1);
    ASSERT_TRUE(c.valid());
    EXPECT_EQ(c.at, a.at);
    EXPECT_EQ(flushes, 1);
    // Space never used before needs no flush.
    ASSERT_TRUE(atlas.allocate({30, 62}, 1).valid());
    // This image takes the other half of the shelf that `c` reopened, so the one flush already
    // covers it.
    EXPECT_EQ(flushes, 1);
}

}  // namespace
