/*
 * Counts onUpdate calls over two steps of a fresh world, showing that a component made before the
 * first step is updated in both.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

struct Counter : engine::Component {
    int updates = 0;
    void onUpdate() override { ++updates; }
};

TEST(WorldSmoke, UpdatesRunFromTheFrameAfterCreation) {
    engine::World world;
    auto& c = world.createObject("a").addComponent<Counter>();
    world.step(1.0f / 60.0f);
    world.step(1.0f / 60.0f);
    EXPECT_EQ(c.updates, 2);
}

}  // namespace
