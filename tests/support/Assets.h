#pragma once
// The asset folders tests read, in the order the game searches them (see AssetFolders).

#include "engine/scene/AssetLibrary.h"

namespace test_support {

// What the game ships: the authored content and the pictures and sounds the build makes from it.
inline engine::AssetFolders gameAssets() {
    return {BR_TEST_ASSET_DIR, BR_TEST_BUILT_ASSET_DIR};
}

// The shipped content with the tests' own scenes laid over it (tests/assets: "TestScene",
// "TestScene2" and the "TestStage" prefab, which show the shipped prefabs together).
inline engine::AssetFolders testAssets() {
    return {BR_TEST_EXTRA_ASSET_DIR, BR_TEST_ASSET_DIR, BR_TEST_BUILT_ASSET_DIR};
}

}  // namespace test_support
