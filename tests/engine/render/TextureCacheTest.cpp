// Pictures load once per path and failures are reported once; text textures stay within their
// bound; an image with a sprite draws the picture tinted by its colour.

#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <SDL_image.h>

#include "GlTestSupport.h"
#include "engine/core/MemoryPictures.h"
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

// Each test gets a fresh 32 x 32 GL context and a folder holding one known picture. The caches are
// locals of the test bodies, so they are destroyed before TearDown and before `gl_`, while the
// context their textures belong to still exists.
class GlTextureCache : public ::testing::Test {
protected:
    void SetUp() override {
        BR_REQUIRE_DISPLAY_OR_SKIP();
        gl_ = std::make_unique<render_test::GlContext>(32, 32);
        ASSERT_TRUE(gl_->ok()) << gl_->error();
        // The process id keeps test processes running at the same time out of each other's folder,
        // which TearDown deletes whole.
        dir_ = fs::temp_directory_path() / ("br-texture-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // A 4x2 picture: its left half red, its right half blue.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < 2; ++y) {
            // Rows are stepped by `pitch`, their length in bytes, which may be more than the 4 * 4
            // = 16 bytes of pixels in a row.
            auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < 4; ++x) {
                const bool left = x < 2;
                // RGBA32 means the bytes lie in memory as R, G, B, A on either endianness, so they
                // can be written in that order: x = 1 gives 255, 0, 0, 255 and x = 2 gives 0, 0,
                // 255, 255.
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
        // TearDown also runs when SetUp stopped early; `dir_` is then still empty and there is
        // nothing to remove. The error code overload keeps a failed removal from throwing.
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
    // The same pointer, not just an equal picture, shows that the second call was answered from
    // the cache.
    EXPECT_EQ(cache.get("halves.png"), t);

    engine::log::Capture first;
    EXPECT_EQ(cache.get("missing.png"), nullptr);
    EXPECT_TRUE(first.contains("missing.png", engine::log::Level::Error));
    // A second capture separates the two calls: what the first one reported must not count here.
    // The result stays null, only the report is dropped.
    engine::log::Capture second;
    EXPECT_EQ(cache.get("missing.png"), nullptr);
    EXPECT_FALSE(second.contains("missing.png"));
}

// CRC-32 as PNG chunks carry it, so a hand-made file gets past the decoder's own checks.
std::uint32_t crc32(const std::string& bytes) {
    // The register starts as all ones and is inverted at the end. Bits are taken lowest first: `0u
    // - (c & 1u)` is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char b : bytes) {
        // The cast matters for bytes from 0x80 up: a negative `char` would be sign-extended and
        // flip the upper 24 bits of the register as well.
        c ^= static_cast<unsigned char>(b);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// PNG stores its numbers with the highest byte first: 4097, which is 0x1001, becomes 00 00 10 01.
std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The length counts the data alone, while the checksum covers type and data but not the length. An
// empty IEND chunk therefore has length 0 and still a checksum over its four letters.
std::string pngChunk(const std::string& type, const std::string& data) {
    return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(crc32(type + data));
}

// A well-formed PNG file of a few dozen bytes whose header claims `width` x `height` pixels: a
// decoder that trusts it sizes its pixels from the claim before reading any data.
std::string claimingPng(std::uint32_t width, std::uint32_t height) {
    // The length 5 is given because the literal contains zero bytes; without it the string would
    // end after two. With the two sizes this makes the 13 bytes of an IHDR: 8 bits per channel,
    // RGBA, and zeros for compression, filter and interlace.
    const std::string ihdr = be32(width) + be32(height) + std::string("\x08\x06\x00\x00\x00", 5);
    const std::string idat("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9);  // a zlib stream of 0
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", idat) +
           pngChunk("IEND", "");
}

TEST_F(GlTextureCache, DownloadedPicturesDrawFromMemoryAndAreJudgedLikeFiles) {
    engine::World world;
    engine::MemoryPictures& memory = engine::MemoryPictures::of(world);
    std::ifstream in(dir_ / "halves.png", std::ios::binary);
    const std::vector<unsigned char> png{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    const std::string good = memory.add(png);
    const std::string text = memory.add({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    // The cache is handed a pointer to the pictures reached through `world`. `world` is declared
    // first and so outlives the cache.
    engine::TextureCache cache(dir_.string(), &memory);
    const engine::Texture* t = cache.get(good);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 4);
    EXPECT_EQ(cache.get(text), nullptr);
    EXPECT_EQ(cache.get("memory:999"), nullptr);  // never held
    // Without the pictures, a memory name is not a file name either.
    engine::TextureCache files(dir_.string());
    EXPECT_EQ(files.get(good), nullptr);
}

TEST_F(GlTextureCache, PicturesAreJudgedBeforeDecodingAndPathsStayInTheFolder) {
    // The cache's root will be this inner folder, which leaves a perfectly good halves.png just
    // outside it. Refusing that file can then only be due to its path, not its content.
    const fs::path inner = dir_ / "assets";
    fs::create_directories(inner / "ui");
    fs::copy_file(dir_ / "halves.png", inner / "ui/halves.png");
    const auto write = [&](const char* name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the cache looks for them.
        std::ofstream(inner / name, std::ios::binary) << bytes;
    };
    // At four bytes a pixel this claim would need 14.4 billion bytes, more than 32 bits can count.
    write("huge.png", claimingPng(60000, 60000));
    // Only 4097 pixels in all, so a limit on area alone would let it through: the width has to be
    // judged by itself.
    write("wide.png", claimingPng(4097, 1));
    // A 1 x 1 GIF: a format SDL_image reads, but not one the game ships.
    write("dot.gif", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                                 "\x21\xf9\x04\x01\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00"
                                 "\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
                                 43));
    write("dot.png", std::string("GIF89a", 6));  // named as what it is not
    SDL_Surface* s = IMG_Load((dir_ / "halves.png").c_str());
    ASSERT_NE(s, nullptr);
    // JPEG loses detail, so further down only the size of this picture is compared, not its
    // colours.
    ASSERT_EQ(IMG_SaveJPG(s, (inner / "photo.jpg").c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(s);

    engine::TextureCache cache(inner.string());
    ASSERT_NE(cache.get("ui/halves.png"), nullptr);
    const engine::Texture* photo = cache.get("photo.jpg");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->width, 4);
    EXPECT_EQ(photo->height, 2);

    // An absolute path needs its own row: joining it to a folder with `fs::path` drops the folder
    // and yields the absolute path unchanged. The row `ui/../../halves.png` covers a climb that
    // begins inside the folder and ends at the same file.
    const std::string outside = (dir_ / "halves.png").string();
    const struct {
        std::string path;
        const char* why;
    } refused[] = {
        {"huge.png", "60000 x 60000"},
        {"wide.png", "4097 x 1"},
        {"dot.gif", "not a PNG or JPEG"},
        {"dot.png", "not a PNG or JPEG"},
        {"../halves.png", "inside the asset folder"},
        {"ui/../../halves.png", "inside the asset folder"},
        {outside, "inside the asset folder"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        // One capture per row, so a reason logged for an earlier path cannot satisfy a later one.
        // These refusals are warnings, whereas a file that does not exist is an error.
        engine::log::Capture capture;
        EXPECT_EQ(cache.get(c.path), nullptr);
        EXPECT_TRUE(capture.contains(c.why, engine::log::Level::Warning)) << capture.text();
        EXPECT_TRUE(capture.contains(c.path)) << capture.text();
    }
}

TEST_F(GlTextureCache, TextCacheKeepsItsBoundAndRendersAgainAfterEviction) {
    engine::TextCache text(2);
    ASSERT_TRUE(text.ready());
    EXPECT_EQ(text.get("", 20), nullptr);
    const engine::AtlasImage* a = text.get("one", 20);
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->width, 0);
    // The width is copied now because the entry behind `a` may be evicted by the next two strings,
    // after which the pointer must not be read.
    const int width = a->width;
    ASSERT_NE(text.get("two", 20), nullptr);
    ASSERT_NE(text.get("three", 20), nullptr);
    EXPECT_EQ(text.size(), 2u);
    // Three strings have gone through two places. Asking for "one" again must give a usable image
    // of the same width, and the count must still be 2 afterwards.
    const engine::AtlasImage* again = text.get("one", 20);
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
    // With a size of zero the rectangle is exactly the span between its anchors, given as
    // fractions of the canvas: {0, 0.5} to {1, 1} covers one full-width half of the 32 x 32
    // target.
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
    // The capture has to be in place before the frame is drawn, since the missing sprite is
    // expected to be reported during drawing.
    engine::log::Capture capture;
    renderer->drawFrame(gl_->size());
    EXPECT_TRUE(capture.contains("missing.png", engine::log::Level::Error));
    // Anchors grow upwards but pixel rows count from the top, so the sprite anchored at 0.5 to 1
    // is found at y = 8 and the green rectangle at y = 24. Each picture pixel is 8 wide here; x =
    // 4 and x = 28 stay clear of the colour change at 16, where filtering could mix the two.
    EXPECT_EQ(gl_->pixel(4, 8), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(gl_->pixel(28, 8), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(gl_->pixel(16, 24), (std::array<int, 4>{0, 255, 0, 255}));
}

}  // namespace
