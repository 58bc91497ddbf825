#pragma once
// A world as the game builds it, with the shipped build list, for the gun shop's tests; the
// shop's statics are put back after each test.

#include <memory>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "app/WorldSetup.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/screens/UpgradeManager.h"
#include "game/state/GameEnumsManager.h"
#include "tests/support/Assets.h"

namespace shop_test {

struct ShopWorld : testing::Test {
    engine::World world;
    engine::MemoryPrefs* prefs = nullptr;
    engine::SceneManager* scenes = nullptr;

    ShopWorld() {
        app::registerAllComponents();
        auto store = std::make_unique<engine::MemoryPrefs>();
        prefs = store.get();
        app::installServices(world, {.prefs = std::move(store)});
        scenes = &engine::SceneManager::install(world, test_support::gameAssets());
        scenes->loadBuildList();
        resetStatics();
    }
    ~ShopWorld() override { resetStatics(); }

    static void resetStatics() {
        game::UpgradeManager::carIndex = 0;
        game::GameEnumsManager::_SceneToLoad = "MenuScene";
    }
};

}  // namespace shop_test
