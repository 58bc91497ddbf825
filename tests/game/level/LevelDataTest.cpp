// The shipped level scene's data: twenty levels, every per-level array long enough, bullets for
// at least the quota, a quota the level's bottles can meet, and every moving prop in use.

#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "app/WorldSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/level/GameManager.h"
#include "game/state/GameEnumsManager.h"
#include "tests/support/Assets.h"

namespace {

// Loads the shipped GamePlay scene and checks the controller's per-level arrays against the
// objects under each level. The number of level objects must match this count exactly, while the
// arrays may be longer.
constexpr std::size_t kLevels = 20;

// Walks the object and everything below it, adding to both outputs without resetting them. The
// caller decides the scope: bottles starts at zero for each level, while types gathers component
// names across all levels.
void collect(const engine::GameObject& o, int& bottles, std::set<std::string>& types) {
    if (o.tag() == "Bottle") ++bottles;
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        types.insert(std::string(o.component(i).type().name()));
    for (std::size_t i = 0; i < o.childCount(); ++i)
        collect(o.child(i), bottles, types);
}

TEST(ShippedLevels, EveryLevelHasItsDataAndCanBeWon) {
    app::registerAllComponents();
    engine::World world;
    app::installServices(world, {.prefs = std::make_unique<engine::MemoryPrefs>()});
    engine::SceneManager& scenes = engine::SceneManager::install(world, test_support::gameAssets());
    ASSERT_TRUE(scenes.loadBuildList());
    ASSERT_TRUE(scenes.loadNow("GamePlay"));
    // No frame has been stepped since the load, so the controller is read before any play could
    // change it.
    const game::GameManager* level = game::GameManager::Instance.get();
    ASSERT_NE(level, nullptr);

    ASSERT_EQ(level->Levels.size(), kLevels);
    EXPECT_GE(level->Time_values.size(), kLevels);
    EXPECT_GE(level->Bullets_Values.size(), kLevels);
    // These sizes are asserted or checked first because the loop indexes the arrays by level
    // without a bounds check.
    ASSERT_GE(level->BottlesPerLevels_Values.size(), kLevels);
    std::set<std::string> types;
    for (std::size_t n = 0; n < kLevels; ++n) {
        SCOPED_TRACE("level " + std::to_string(n + 1));
        ASSERT_TRUE(level->Levels[n]);
        int bottles = 0;
        collect(*level->Levels[n], bottles, types);
        const int quota = level->BottlesPerLevels_Values[n];
        EXPECT_GT(quota, 0);
        EXPECT_GE(bottles, quota) << "the quota cannot be met";
        // Bullets equal to the quota are accepted, which leaves no room for a miss: a quota of 5
        // passes with 5 bullets and fails with 4.
        EXPECT_GE(level->Bullets_Values[n], quota) << "too few bullets for the quota";
        EXPECT_GT(level->Time_values[n], 0);
    }
    // One use in any level is enough for a prop to pass, since the set spans all twenty.
    for (const char* prop :
         {"MoveObject", "BoxDoorMove", "BarrigadeRotate", "DoorsDrag", "DroneAction",
          "DroneMovement", "MoveHereThere", "WheelMoveRotate", "BottlesMove", "BottlesThrowLeft",
          "BottlesThrowRight", "RotateObject", "AirConFan", "FlyScript", "RandomMovement",
          "Lightflicker", "CharRotate", "SelfDestroy"}) {
        EXPECT_TRUE(types.contains(prop)) << prop << " appears in no level";
    }
}

}  // namespace
