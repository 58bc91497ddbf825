#include "engine/platform/FramePump.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The run's state is owned by the frame functions (the page has no caller's stack to keep it
// on), so the pump must let go of it once the frames end, and say the frames are over.
TEST(FramePump, RunsFramesUntilOneSaysStopThenFinishesOnceAndLetsGoOfTheirState) {
    auto state = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = state;
    int finishedCalls = 0;
    int framesSeenByFinish = -1;
    const bool ran = engine::pumpFrames([state] { return ++*state < 3; },
                                        [state, &finishedCalls, &framesSeenByFinish] {
                                            ++finishedCalls;
                                            framesSeenByFinish = *state;
                                        });
    state.reset();
    EXPECT_TRUE(ran);
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_EQ(framesSeenByFinish, 3);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
