// A card in a windowed run: the world is suspended under it and resumes without a jump, the
// player's input goes to the card, and the card is drawn over the frame.

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "AdsTestSupport.h"
#include "engine/ads/HouseAds.h"
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/OverlayRenderer.h"
#include "tests/engine/render/GlTestSupport.h"
#include "tests/support/Display.h"

namespace {

using ads_test::Answers;
using engine::AdCard;
using engine::AdKind;
using Lines = std::vector<std::string>;

// Runs adverts through a real FrameLoop and SDL window, and checks a card's pixels in a GL
// context. In GlAdSuspension, click and escape queue SDL events, and the next loop frame hands
// them to the card while it covers the game; meanwhile the world's clock and the update count must
// stand still. The answer comes in the first world frame after the card closes. UpdateCounter
// writes through a pointer into the fixture, which must be set before the first frame. GlAdOverlay
// needs neither world nor loop.
struct UpdateCounter : engine::Component {
    int* updates = nullptr;
    void onUpdate() override { ++*updates; }
};

class GlAdSuspension : public testing::Test {
protected:
    void SetUp() override {
        BR_REQUIRE_DISPLAY_OR_SKIP();
        std::string error;
        engine::Window::Config config;
        config.size = {320, 180};
        // Without vsync a frame does not wait for the screen's refresh, so the real-time test
        // measures little but its own delay.
        config.vsync = false;
        window = engine::Window::open(config, error);
        ASSERT_NE(window, nullptr) << error;
        input = &engine::Input::install(world);
        audio = &engine::Audio::install(world, engine::AudioBackend::Silent);
        ads = &engine::HouseAds::install(world, engine::AdPresentation::Card);
        ads->initialize();
        world.createObject("Counter").addComponent<UpdateCounter>().updates = &updates;
        // Opening a window can queue events of its own. They are pumped in first and then dropped,
        // so that the loop starts with the ones the tests push.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void click(glm::vec2 drawablePixel) {
        // SDL gives mouse positions in window units, which differ from drawable pixels on a dense
        // display: with a 640x360 drawable over a 320x180 window, pixel 320,180 becomes 160,90.
        const glm::vec2 at =
            drawablePixel * glm::vec2(window->size()) / glm::vec2(window->drawableSize());
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        push(e);
        e.type = SDL_MOUSEBUTTONUP;
        push(e);
    }
    void escape() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        push(e);
        e.type = SDL_KEYUP;
        push(e);
    }

    std::unique_ptr<engine::Window> window;  // first, so the world goes before the context
    engine::World world;
    engine::Input* input = nullptr;
    engine::Audio* audio = nullptr;
    engine::HouseAds* ads = nullptr;
    int updates = 0;
    Answers answers;

    // As the game wires it: the adverts cover the game, and its sounds hold meanwhile.
    void coverWithAdverts(engine::FrameLoop& loop) {
        // The facade is looked up when the loop asks, not held here. Both lambdas keep this, so
        // the loop must not outlive the fixture; the tests make it a local.
        loop.setCover([this]() -> engine::Cover* { return engine::Ads::find(world); },
                      [this](bool covered) { audio->setSuspended(covered); });
    }
};

TEST_F(GlAdSuspension, TheWorldHoldsUnderAVideoAndGoesOnByOneFrameAfterIt) {
    engine::FrameLoop loop(world, *window, nullptr);
    coverWithAdverts(loop);
    // Quarter seconds are exact in binary, so the times below can be compared without slack: two
    // frames make 0.5.
    loop.setFixedFrameTime(0.25f);
    ASSERT_TRUE(loop.frame());
    ASSERT_TRUE(loop.frame());
    ASSERT_EQ(updates, 2);

    ads->showRewardedVideo(answers.rewarded(world, "video"));
    click(glm::vec2(window->drawableSize()) * 0.5f);  // on the video, not on its close button
    // 20 frames of 0.25 s. The card must still be up before the last of them and gone after it.
    const int coveredFrames = static_cast<int>(AdCard::kVideoSeconds / 0.25f);
    for (int i = 0; i < coveredFrames; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(ads->isShowing());
        ASSERT_TRUE(loop.frame());
        EXPECT_EQ(world.time().frameCount, 2);
        EXPECT_DOUBLE_EQ(world.time().time, 0.5);
        EXPECT_EQ(updates, 2);
        EXPECT_TRUE(audio->isSuspended());
    }
    EXPECT_FALSE(ads->isShowing()) << "closed by itself after 5 s";
    EXPECT_TRUE(answers.entries.empty());

    // The answer waits for the world's own next frame, which moves time from 0.5 to 0.75 and not
    // by the 5 s the card was up.
    ASSERT_TRUE(loop.frame());
    EXPECT_EQ(answers.whats(), Lines{"video:true"});
    EXPECT_EQ(world.time().frameCount, 3);
    EXPECT_DOUBLE_EQ(world.time().time, 0.75);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(audio->isSuspended());
    EXPECT_EQ(input->touchCount(), 0) << "the tap on the video never reached the game";
}

TEST_F(GlAdSuspension, EscapeClosesAVideoAndTheRealTimeItWasUpIsNotOneLongFrame) {
    engine::FrameLoop loop(world, *window, nullptr);
    coverWithAdverts(loop);
    ASSERT_TRUE(loop.frame());
    ads->showRewardedVideo(answers.rewarded(world, "video"));
    ASSERT_TRUE(loop.frame());
    // Falls between two covered frames, so the next one hands the card about 0.25 s; the checks
    // use 0.2 to leave room for the clock.
    SDL_Delay(250);
    ASSERT_TRUE(loop.frame());
    ASSERT_TRUE(ads->isShowing());
    EXPECT_GT(ads->shownCard()->elapsed(), 0.2f) << "the card runs in real time";
    escape();
    ASSERT_TRUE(loop.frame());
    EXPECT_FALSE(ads->isShowing());

    ASSERT_TRUE(loop.frame());
    EXPECT_EQ(answers.whats(), Lines{"video:false"});
    // The first frame and this last one count; the three in between went to the card.
    EXPECT_EQ(world.time().frameCount, 2);
    EXPECT_LT(world.time().unscaledDeltaTime, 0.2f);
    EXPECT_LT(world.time().unscaledTime, 0.3) << "game time did not run under the card";
    EXPECT_FALSE(input->getKeyDown("Escape")) << "Escape went to the card only";
}

TEST_F(GlAdSuspension, ATapOnTheCloseButtonClosesAnInterstitialOnceItShows) {
    engine::FrameLoop loop(world, *window, nullptr);
    coverWithAdverts(loop);
    // A tap is judged before the card's clock moves in that frame: the first at 0.5 s, the second
    // at 2.5 s, after five frames.
    loop.setFixedFrameTime(0.5f);
    ads->showInterstitial(answers.closed(world, "poster"));
    const glm::ivec2 drawable = window->drawableSize();
    const engine::OverlayItem close = AdCard::closeButton(drawable);
    ASSERT_TRUE(loop.frame());  // 0.5 s
    click(close.min + close.size * 0.5f);
    ASSERT_TRUE(loop.frame());  // pressed at 0.5 s: too early
    EXPECT_TRUE(ads->isShowing());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(loop.frame());  // 2.5 s
    click(close.min + close.size * 0.5f);
    ASSERT_TRUE(loop.frame());
    EXPECT_FALSE(ads->isShowing());
    ASSERT_TRUE(loop.frame());
    EXPECT_EQ(answers.whats(), Lines{"poster:closed"});
    EXPECT_EQ(world.time().frameCount, 1);
}

class GlAdOverlay : public testing::Test {
protected:
    void SetUp() override {
        BR_REQUIRE_DISPLAY_OR_SKIP();
        gl.emplace(320, 180);  // only once there is a display: a failed try leaves leaks behind
        ASSERT_TRUE(gl->ok()) << gl->error();
        std::string error;
        renderer = engine::OverlayRenderer::create(error);
        ASSERT_NE(renderer, nullptr) << error;
    }
    // The renderer goes while its GL context still lives. After a skipped SetUp it is null and
    // this does nothing.
    void TearDown() override { renderer.reset(); }

    std::optional<render_test::GlContext> gl;
    std::unique_ptr<engine::OverlayRenderer> renderer;
};

TEST_F(GlAdOverlay, ACardCoversTheWholeFrameAndItsBarShowsHowFarTheVideoPlayed) {
    // Pure red marks what the card fails to cover; the corner checks look for it.
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    AdCard card(AdKind::Rewarded);
    card.advance(AdCard::kVideoSeconds * 0.25f);
    engine::Overlay overlay;
    card.draw(gl->size(), overlay);
    renderer->draw(overlay, gl->size());

    // The bar spans 5 % to 95 % of the width near the bottom.
    const int barY = static_cast<int>(180 * 0.92f);
    // A quarter played fills the bar up to x = 88 of 320. The samples fall at 59, inside the
    // filled part, and at 188, beyond it.
    const auto played = gl->pixel(static_cast<int>(320 * (0.05f + 0.9f * 0.15f)), barY);
    const auto toCome = gl->pixel(static_cast<int>(320 * (0.05f + 0.9f * 0.6f)), barY);
    EXPECT_GT(played[0], 200);
    EXPECT_GT(played[1], 150);
    EXPECT_LT(played[2], 100);
    EXPECT_LT(toCome[0], 100) << "not yet filled";
    for (glm::ivec2 corner : {glm::ivec2{1, 178}, glm::ivec2{318, 178}, glm::ivec2{1, 1}}) {
        const auto p = gl->pixel(corner.x, corner.y);
        EXPECT_FALSE(p[0] == 255 && p[1] == 0 && p[2] == 0) << corner.x << "," << corner.y;
    }
}

}  // namespace
