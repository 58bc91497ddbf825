// Pictures load once per path and failures are reported once; text textures stay within their
// bound; an image with a sprite draws the picture tinted by its colour.

#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <SDL_image.h>

#include "GlTestSupport.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Display.h"

namespace {

namespace fs = std::filesystem;

class GlTextureCache : public ::testing::Test {
protected:
    void SetUp() override {
        BR_REQUIRE_DISPLAY_OR_SKIP();
        gl_ = std::make_unique<render_test::GlContext>(32, 32);
        ASSERT_TRUE(gl_->ok()) << gl_->error();
        dir_ = fs::temp_directory_path() / ("br-texture-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // A 4x2 picture: its left half red, its right half blue.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < 2; ++y) {
            auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < 4; ++x) {
                const bool left = x < 2;
                const std::uint8_t px[4] = {static_cast<std::uint8_t>(left ? 255 : 0), 0,
                                            static_cast<std::uint8_t>(left ? 0 : 255), 255};
                std::copy(px, px + 4, row + x * 4);
            }
        }
        ASSERT_EQ(IMG_SavePNG(s, (dir_ / "halves.png").c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    std::unique_ptr<render_test::GlContext> gl_;
    fs::path dir_;
};

TEST_F(GlTextureCache, LoadsAPictureOnceAndReportsAMissingOneOnce) {
    engine::TextureCache cache(dir_.string());
    const engine::Texture* t = cache.get("halves.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 4);
    EXPECT_EQ(t->height, 2);
    EXPECT_EQ(cache.get("halves.png"), t);

    engine::log::Capture first;
    EXPECT_EQ(cache.get("missing.png"), nullptr);
    EXPECT_TRUE(first.contains("missing.png", engine::log::Level::Error));
    engine::log::Capture second;
    EXPECT_EQ(cache.get("missing.png"), nullptr);
    EXPECT_FALSE(second.contains("missing.png"));
}

TEST_F(GlTextureCache, TextCacheKeepsItsBoundAndRendersAgainAfterEviction) {
    engine::TextCache text(2);
    ASSERT_TRUE(text.ready());
    EXPECT_EQ(text.get("", 20), nullptr);
    const engine::Texture* a = text.get("one", 20);
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->width, 0);
    const int width = a->width;
    ASSERT_NE(text.get("two", 20), nullptr);
    ASSERT_NE(text.get("three", 20), nullptr);
    EXPECT_EQ(text.size(), 2u);
    const engine::Texture* again = text.get("one", 20);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->width, width);
    EXPECT_EQ(text.size(), 2u);
    // Larger type, wider texture.
    EXPECT_GT(text.get("one", 40)->width, width);
}

TEST_F(GlTextureCache, ImageDrawsItsSpriteTintedAndMissingSpritesAsPlainRectangles) {
    engine::World world;
    engine::SceneManager::install(world, dir_.string());
    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto element = [&](glm::vec2 lo, glm::vec2 hi, const char* sprite) -> engine::Image& {
        auto& o = world.createObject("Image", &canvas);
        auto& rt = o.addComponent<engine::RectTransform>();
        rt.anchorMin = lo;
        rt.anchorMax = hi;
        rt.size = {0, 0};
        auto& image = o.addComponent<engine::Image>();
        image.sprite = sprite;
        return image;
    };
    element({0, 0.5f}, {1, 1}, "halves.png");
    element({0, 0}, {1, 0.5f}, "missing.png").color = {0, 1, 0, 1};
    std::string error;
    auto renderer = engine::Renderer::create(world, error);
    ASSERT_NE(renderer, nullptr) << error;
    engine::log::Capture capture;
    renderer->drawFrame(gl_->size());
    EXPECT_TRUE(capture.contains("missing.png", engine::log::Level::Error));
    EXPECT_EQ(gl_->pixel(4, 8), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(gl_->pixel(28, 8), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(gl_->pixel(16, 24), (std::array<int, 4>{0, 255, 0, 255}));
}

}  // namespace
