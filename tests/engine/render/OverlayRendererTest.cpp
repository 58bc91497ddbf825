/*
 * Draws small overlays into an off-screen sized GL context and judges them by the number of draw
 * calls and the pixels left behind. The fixture writes its own pictures to a temporary folder,
 * from which the texture cache serves them to the renderer by name. One test pairs the call count
 * with a pixel, so that batching cannot be won by breaking painter's order. The other overfills
 * the text cache within one frame and compares a label with the same label drawn alone. The
 * context has to outlive the renderer and the caches.
 */
#include "engine/render/OverlayRenderer.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "GlTestSupport.h"
#include "engine/render/DrawCounter.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "tests/support/Display.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSize = 256;

class GlOverlayRenderer : public ::testing::Test {
protected:
    void SetUp() override {
        BR_REQUIRE_DISPLAY_OR_SKIP();
        gl_ = std::make_unique<render_test::GlContext>(kSize, kSize);
        ASSERT_TRUE(gl_->ok()) << gl_->error();
        engine::draw_counter::install();
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("br-overlay-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // Small enough for the atlas, and one too wide for it.
        writePicture("red.png", 4, 4, {255, 0, 0, 255});
        writePicture("wide.png", 1100, 2, {0, 0, 255, 255});
        textures_ = std::make_unique<engine::TextureCache>(dir_.string());
        std::string error;
        renderer_ = engine::OverlayRenderer::create(*textures_, error);
        ASSERT_NE(renderer_, nullptr) << error;
    }
    void TearDown() override {
        // The renderer was created on a reference to the texture cache, so it goes first. Both go
        // while gl_ is still alive, as that is destroyed only with the fixture.
        renderer_.reset();
        textures_.reset();
        std::error_code ec;
        // GoogleTest runs TearDown even when SetUp failed or skipped, so dir_ may still be empty.
        // The error_code overload reports a failed removal without throwing.
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    void writePicture(const char* name, int w, int h, std::array<std::uint8_t, 4> rgba) {
        // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, so the array can
        // be copied as it is. Rows are stepped by pitch, which may exceed w * 4.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                std::copy(rgba.begin(), rgba.end(),
                          static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4);
        ASSERT_EQ(IMG_SavePNG(s, (dir_ / name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }

    // Draw calls made for `overlay`, drawn over black.
    std::uint64_t draw(const engine::Overlay& overlay) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The counter is a running total, so only the difference belongs to this overlay.
        const std::uint64_t before = engine::draw_counter::count();
        renderer_->draw(overlay, gl_->size());
        return engine::draw_counter::count() - before;
    }

    std::vector<std::uint8_t> region(int x, int y, int w, int h) const {
        std::vector<std::uint8_t> p(static_cast<std::size_t>(w * h * 4));
        // GL counts rows from the bottom, while callers count from the top: region(0, 0, 120, 24)
        // reads from y = 256 - 0 - 24 = 232. The rows come back bottom first, which does not
        // matter as regions are only compared with each other.
        glReadPixels(x, kSize - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }

    std::unique_ptr<render_test::GlContext> gl_;
    fs::path dir_;
    std::unique_ptr<engine::TextureCache> textures_;
    std::unique_ptr<engine::OverlayRenderer> renderer_;
};

engine::OverlayItem rect(glm::vec2 min, glm::vec2 size, engine::Color color,
                         std::string sprite = {}) {
    engine::OverlayItem item;
    item.min = min;
    item.size = size;
    item.color = color;
    item.sprite = std::move(sprite);
    return item;
}

engine::OverlayItem label(glm::vec2 min, std::string text) {
    engine::OverlayItem item;
    item.kind = engine::OverlayItem::Kind::Text;
    item.min = min;
    // The same 120 by 24 box that the eviction test reads back.
    item.size = {120, 24};
    item.pixelSize = 16;
    item.align = {0, 0};
    item.text = std::move(text);
    return item;
}

TEST_F(GlOverlayRenderer, DrawsOneCallPerRunOfItemsOnOnePageInPaintersOrder) {
    const engine::Color white{1, 1, 1, 1}, green{0, 1, 0, 1};
    engine::OverlayItem panel = rect({0, 0}, {64, 64}, white, "red.png");
    panel.border = {1, 1, 1, 1};
    struct Case {
        const char* what;
        engine::Overlay overlay;
        std::uint64_t draws;
        std::array<int, 4> atCorner;  // the pixel at (8, 8)
    };
    const std::vector<Case> cases = {
        {"plain, picture, nine-slice and label share a page",
         {rect({0, 0}, {32, 32}, green), rect({0, 0}, {16, 16}, white, "red.png"), panel,
          label({100, 100}, "Level 1")},
         1,
         {255, 0, 0, 255}},
        {"a picture on its own texture breaks the batch, and what follows covers it",
         {rect({0, 0}, {32, 32}, white, "red.png"), rect({0, 0}, {32, 32}, white, "wide.png"),
          rect({0, 0}, {16, 16}, green)},
         3,
         {0, 255, 0, 255}},
        {"a missing picture draws its plain colour in the batch",
         {rect({0, 0}, {32, 32}, white, "red.png"), rect({0, 0}, {16, 16}, green, "none.png")},
         1,
         {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Count and pixel are checked together. In the second case, grouping the red and green
        // items would save a call but could leave the blue picture on top of the green one. The
        // pixel (8, 8) lies inside every rectangle used, so it shows the last one drawn.
        EXPECT_EQ(draw(c.overlay), c.draws);
        EXPECT_EQ(gl_->pixel(8, 8), c.atCorner);
    }
}

TEST_F(GlOverlayRenderer, LabelsEvictedInTheFrameThatDrewThemStillShowTheirOwnText) {
    // More labels than the cache keeps, so later ones take the texels of the first while it is
    // still waiting to be drawn.
    engine::Overlay alone = {label({0, 0}, "First")};
    draw(alone);
    const std::vector<std::uint8_t> expected = region(0, 0, 120, 24);
    ASSERT_FALSE(expected == region(0, 100, 120, 24));  // the label drew something

    engine::Overlay crowded = alone;
    // Each text is different, so labels cannot share an entry, and they sit at y = 128, clear of
    // the region compared.
    for (int i = 0; i < 400; ++i)
        crowded.push_back(label({0, 128}, "Label " + std::to_string(i)));
    draw(crowded);
    EXPECT_TRUE(region(0, 0, 120, 24) == expected);
    // With 401 different labels and at most 256 kept, at least 145 must have gone, so the test did
    // force evictions.
    EXPECT_LE(renderer_->text().size(), 256u);
}

}  // namespace
