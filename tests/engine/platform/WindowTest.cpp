/*
 * Opens real SDL windows with a GL ES context and checks what they report and what they read back.
 * Both tests start with the display check, then open a 320 by 180 window through a shared helper.
 * The second test paints a two-colour picture straight through GL and follows it along two routes,
 * the raw pixels and a saved PNG. Because the top and bottom differ, a flipped result fails on
 * either route.
 */
#include "engine/platform/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/support/Display.h"
#include "tests/support/TempDir.h"

namespace {

// EXPECT is used because ASSERT can't return from a function with a result, so each caller asserts
// on the pointer before using it.
std::unique_ptr<engine::Window> openWindow() {
    std::string error;
    engine::Window::Config config;
    config.size = {320, 180};
    config.vsync = false;
    auto window = engine::Window::open(config, error);
    EXPECT_NE(window, nullptr) << error;
    return window;
}

// The top half green, the bottom half red: a picture that shows which way up it was read.
void drawTopGreenBottomRed(glm::ivec2 size) {
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // glClear ignores the viewport but obeys the scissor box, so the second clear paints only the
    // top half. With a height of 181 the box starts at 90 and is 91 tall, which leaves no red row
    // at the top.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, size.y / 2, size.x, size.y - size.y / 2);  // GL's y grows upwards
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

TEST(GlWindow, OpensAnEs3ContextAtTheAskedSize) {
    BR_REQUIRE_DISPLAY_OR_SKIP();
    auto window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(epoxy_is_desktop_gl());
    EXPECT_GE(epoxy_gl_version(), 30);
    EXPECT_EQ(window->size(), glm::ivec2(320, 180));
    // On a high-DPI display the drawable can have more pixels than the window's size, so 320 is
    // only a lower bound.
    EXPECT_GE(window->drawableSize().x, 320);
    EXPECT_TRUE(SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled()) << "the screen stays awake while the game runs";
}

TEST(GlWindow, ReadsPixelsTopRowFirstAndSavesThemAsPng) {
    BR_REQUIRE_DISPLAY_OR_SKIP();
    auto window = openWindow();
    ASSERT_NE(window, nullptr);
    drawTopGreenBottomRed(window->drawableSize());

    glm::ivec2 size{0};
    const std::vector<std::uint8_t> pixels = window->readPixels(size);
    ASSERT_EQ(size, window->drawableSize());
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size.x * size.y * 4));
    // Points at the four RGBA bytes of a pixel, with y counted from the top row: [0] is red, [1]
    // green.
    const auto at = [&](int x, int y) {
        const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x);
        return &pixels[(row + static_cast<std::size_t>(x)) * 4];
    };
    EXPECT_EQ(at(0, 0)[1], 255) << "top left is green";
    EXPECT_EQ(at(0, 0)[0], 0);
    EXPECT_EQ(at(size.x - 1, size.y - 1)[0], 255) << "bottom right is red";

    const test_support::TempDir temp;
    const std::string& dir = temp.path();
    std::string error;
    ASSERT_TRUE(window->saveScreenshot(dir + "/shot.png", error)) << error;
    SDL_Surface* loaded = IMG_Load((dir + "/shot.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, size.x);
    EXPECT_EQ(rgba->h, size.y);
    const auto* top = static_cast<const std::uint8_t*>(rgba->pixels);
    // A surface row may be padded, so the last row is found by pitch and not by width times four.
    const auto* bottom =
        top + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(rgba->h - 1);
    EXPECT_EQ(top[1], 255);
    EXPECT_EQ(top[3], 255) << "opaque";
    EXPECT_EQ(bottom[0], 255);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);

    EXPECT_FALSE(window->saveScreenshot(dir + "/no/such/dir/shot.png", error));
    EXPECT_NE(error.find("no/such/dir"), std::string::npos) << error;
}

}  // namespace
