// PrefWriter's increment at the edges of the integer range.

#include "engine/prefs/PrefWriter.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// One more than kMax would overflow a signed int, which is undefined in C++, so the last row
// expects the value to stay put: kMax - 1 becomes kMax, and kMax remains kMax.
TEST(PrefWriter, IncrementAddsOneAndStopsAtTheTop) {
    const struct {
        const char* name;
        std::optional<int> stored;  // nothing: the key is absent
        int expected;
    } cases[] = {
        {"absent", std::nullopt, 1},
        {"zero", 0, 1},
        {"negative", -5, -4},
        {"lowest", kMin, kMin + 1},
        {"below the top", kMax - 1, kMax},
        {"at the top", kMax, kMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world and store for each row keep one case's value from reaching the next.
        engine::World world;
        engine::Prefs& prefs =
            world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
        // The absent row skips this write, so increment meets a missing key and must count it as
        // 0.
        if (c.stored) prefs.setInt("taps", *c.stored);
        auto& writer = world.createObject("Writer").addComponent<engine::PrefWriter>();
        writer.key = "taps";
        writer.increment();
        EXPECT_EQ(prefs.getInt("taps"), c.expected);
    }
}

}  // namespace
