// The set-if-missing writer and its single surviving instance.

#include "game/state/RS_SetPrefsHash.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"

namespace {

using game::RS_SetPrefsHash;

// Sets up a world with an in-memory store and one RS_SetPrefsHash, as on a first launch. The
// component registers itself in static members, which the tests use to reach it and to check that
// a later copy does not take its place. Since statics outlive a world, the constructor clears them
// before it adds the component.
struct FirstScene {
    engine::World world;
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    RS_SetPrefsHash* first = nullptr;

    FirstScene() {
        RS_SetPrefsHash::Is_Created = false;
        RS_SetPrefsHash::myScript.reset();
        first = &world.createObject("Prefs").addComponent<RS_SetPrefsHash>();
    }
};

TEST(RS_SetPrefsHash, WritesOnlyKeysThatAreAbsent) {
    FirstScene s;
    RS_SetPrefsHash& h = *RS_SetPrefsHash::myScript;
    // The two calls use different values so that an overwrite would show.
    h.SetHashPrefs_String("TotalUnlocked_Gun", "1000000000");
    h.SetHashPrefs_String("TotalUnlocked_Gun", "1111111111");
    EXPECT_EQ(s.prefs.getString("TotalUnlocked_Gun"), "1000000000");

    h.SetHashPrefs_Int("Levels", 1);
    h.SetHashPrefs_Int("Levels", 9);
    EXPECT_EQ(s.prefs.getInt("Levels"), 1);

    h.SetHashPrefs_Float("volume", 0.5f);
    h.SetHashPrefs_Float("volume", 1.0f);
    EXPECT_EQ(s.prefs.getFloat("volume"), 0.5f);

    // A key held with another type is present: it is left alone too.
    s.prefs.setString("TotalCoins", "x");
    h.SetHashPrefs_Int("TotalCoins", 0);
    EXPECT_EQ(s.prefs.getString("TotalCoins"), "x");
}

TEST(RS_SetPrefsHash, FirstInstanceSurvivesSceneLoadsAndCopiesRemoveThemselves) {
    FirstScene s;
    EXPECT_TRUE(RS_SetPrefsHash::Is_Created);
    EXPECT_EQ(RS_SetPrefsHash::myScript.get(), s.first);
    EXPECT_TRUE(s.first->gameObject().isPersistent());

    s.world.unloadSceneObjects();
    auto& copy = s.world.createObject("Prefs").addComponent<RS_SetPrefsHash>();
    // A handle can be tested after its object is destroyed; the reference above must not be used
    // once the step has run.
    engine::Handle<engine::GameObject> copyObject(&copy.gameObject());
    s.world.step(0.1f);
    EXPECT_FALSE(copyObject);
    ASSERT_TRUE(RS_SetPrefsHash::myScript);
    EXPECT_EQ(RS_SetPrefsHash::myScript.get(), s.first);
    // The copy's removal must leave the flag and the handle with the survivor, or a third instance
    // could claim the place.
    EXPECT_TRUE(RS_SetPrefsHash::Is_Created);
}

}  // namespace
