/*
 * Runs the frame loop against a real SDL window and checks what reaches the world, in which order,
 * and when the loop ends. The fixture opens the window, installs input on the world and adds a
 * component that writes its callbacks to a shared journal. Tests queue SDL events or request a
 * quit, call frame() by hand, then compare the journal, the input state and the world's clock. An
 * event must be queued before the frame() call expected to deliver it.
 */
#include "engine/platform/FrameLoop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "tests/support/Display.h"

namespace {

using Journal = std::vector<std::string>;

struct Recorder : engine::Component {
    // Not checked before use, so it has to be set before the first frame or focus event; SetUp
    // does so as it adds the component.
    Journal* journal = nullptr;
    void onUpdate() override { journal->push_back("update"); }
    void onApplicationFocus(bool focused) override {
        journal->push_back(focused ? "focus" : "blur");
    }
};

class GlFrameLoop : public testing::Test {
protected:
    void SetUp() override {
        BR_REQUIRE_DISPLAY_OR_SKIP();
        std::string error;
        engine::Window::Config config;
        config.size = {320, 180};
        config.vsync = false;
        window = engine::Window::open(config, error);
        ASSERT_NE(window, nullptr) << error;
        input = &engine::Input::install(world);
        world.createObject("Recorder").addComponent<Recorder>().journal = &journal;
        // Whatever the window system queued while opening is not this test's business.
        SDL_PumpEvents();
        // Pumping first moves the system's waiting events into SDL's queue, where the flush can
        // drop them. A focus event left over from opening would put an extra "focus" in the
        // journal.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error. The event is copied into the queue, so callers may change and reuse theirs.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    // Declared first so the world, and every GL resource it holds, goes before the context.
    std::unique_ptr<engine::Window> window;
    engine::World world;
    engine::Input* input = nullptr;
    // Destroyed before the world, being declared after it, so a Recorder must not write here while
    // the world is torn down.
    Journal journal;
};

TEST_F(GlFrameLoop, RunsInputStepRenderPresentInThatOrder) {
    world.addHook(engine::FramePhase::Input, [&](float) { journal.push_back("input"); });
    world.addHook(engine::FramePhase::Render, [&](float) { journal.push_back("render hooks"); });
    glm::ivec2 drawnAt{0};
    engine::FrameLoop loop(world, *window, [&](glm::ivec2 size) {
        drawnAt = size;
        journal.push_back("draw");
    });
    loop.setBeforePresent([&] { journal.push_back("capture"); });
    // A quarter is exact in binary, so two frames add up to 0.5 whatever the real time between
    // them.
    loop.setFixedFrameTime(0.25f);

    ASSERT_TRUE(loop.frame());
    ASSERT_TRUE(loop.frame());
    EXPECT_EQ(journal, (Journal{"input", "update", "draw", "render hooks", "capture", "input",
                                "update", "draw", "render hooks", "capture"}));
    EXPECT_EQ(drawnAt, window->drawableSize());
    EXPECT_EQ(world.time().frameCount, 2);
    EXPECT_DOUBLE_EQ(world.time().unscaledTime, 0.5);
    EXPECT_EQ(input->screenSize(), glm::vec2(window->drawableSize()));
}

TEST_F(GlFrameLoop, DeliversQueuedEventsToInputAndTheWorld) {
    engine::FrameLoop loop(world, *window, nullptr);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 12;
    click.button.y = 34;
    push(click);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(focus);

    ASSERT_TRUE(loop.frame());
    ASSERT_EQ(input->touchCount(), 1) << "the click is seen in the frame it was pumped in";
    EXPECT_EQ(input->touches()[0].fingerId, 0);
    EXPECT_EQ(journal, (Journal{"focus", "update"})) << "focus arrives before the step";

    // No button release is pushed, so the touch can only end through the loss of focus.
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    ASSERT_TRUE(loop.frame());
    EXPECT_EQ(input->touchCount(), 0) << "nothing stays held while the window is away";
    EXPECT_EQ(journal, (Journal{"focus", "update", "blur", "update"}));
}

TEST_F(GlFrameLoop, AResizedWindowChangesTheScreenSizeAndTheDrawnSize) {
    glm::ivec2 drawnAt{0};
    engine::FrameLoop loop(world, *window, [&](glm::ivec2 size) { drawnAt = size; });
    SDL_SetWindowSize(window->sdlWindow(), 400, 300);
    // The window system answers in its own time.
    for (int i = 0; i < 100 && input->screenSize() != glm::vec2(400.0f, 300.0f); ++i) {
        ASSERT_TRUE(loop.frame());
        // At 5 ms a try, the wait gives up after at least half a second, and the check below then
        // fails.
        SDL_Delay(5);
    }
    EXPECT_EQ(input->screenSize(), glm::vec2(400.0f, 300.0f));
    // One more frame makes sure something is drawn after the new size is known, even if the wait
    // ended without running a frame.
    ASSERT_TRUE(loop.frame());
    EXPECT_EQ(drawnAt, glm::ivec2(400, 300));
}

TEST_F(GlFrameLoop, ClosingTheWindowEndsTheLoopBeforeAnotherStep) {
    engine::FrameLoop loop(world, *window, nullptr);
    ASSERT_TRUE(loop.frame());
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    push(close);
    EXPECT_FALSE(loop.frame());
    EXPECT_TRUE(loop.quitRequested());
    // Still 1 from the first frame: the close event is handled before the world would step a
    // second time.
    EXPECT_EQ(world.time().frameCount, 1);
}

TEST_F(GlFrameLoop, TheGameQuittingEndsTheLoopAsClosingTheWindowDoes) {
    engine::FrameLoop loop(world, *window, nullptr);
    ASSERT_TRUE(loop.frame());
    world.requestQuit();  // as the exit page's yes does during a frame
    EXPECT_FALSE(loop.frame());
    EXPECT_EQ(world.time().frameCount, 1);
}

}  // namespace
