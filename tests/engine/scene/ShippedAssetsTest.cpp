// Every scene and prefab the game ships must build cleanly with the components the app registers.
// A broken file fails here rather than on a player's phone.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneLoader.h"

namespace {

namespace fs = std::filesystem;

// The .json files below `dir`, sorted so failures read the same on every run.
std::vector<fs::path> jsonFiles(const fs::path& dir, bool recursive) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    auto take = [&](const fs::directory_entry& e) {
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    };
    if (recursive) {
        for (const auto& e : fs::recursive_directory_iterator(dir))
            take(e);
    } else {
        for (const auto& e : fs::directory_iterator(dir))
            take(e);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class ShippedAssetsTest : public testing::Test {
protected:
    ShippedAssetsTest() {
        app::registerAllComponents();
    }

    const fs::path root{BR_TEST_ASSET_DIR};
};

// Objects are built but never attached: the data is what is checked, not the game's behaviour.
TEST_F(ShippedAssetsTest, EverySceneLoadsWithoutError) {
    for (const fs::path& file : jsonFiles(root / "scenes", false)) {
        SCOPED_TRACE(file.string());
        engine::World world;
        engine::AssetLibrary assets(world, root.string());
        engine::log::Capture capture;
        std::vector<engine::Handle<engine::GameObject>> roots;
        std::string error;
        EXPECT_TRUE(engine::loadSceneFile(world, assets, file.string(), roots, error)) << error;
        EXPECT_FALSE(capture.contains("", engine::log::Level::Warning)) << capture.text();
    }
}

TEST_F(ShippedAssetsTest, EveryPrefabLoadsWithoutError) {
    const fs::path prefabs = root / "prefabs";
    for (const fs::path& file : jsonFiles(prefabs, true)) {
        SCOPED_TRACE(file.string());
        engine::World world;
        engine::AssetLibrary assets(world, root.string());
        engine::log::Capture capture;
        // Prefabs are named by their path below prefabs/, without the extension.
        const std::string name = fs::relative(file, prefabs).replace_extension().generic_string();
        std::string error;
        EXPECT_NE(assets.prefab(name, error), nullptr) << error;
        EXPECT_FALSE(capture.contains("", engine::log::Level::Warning)) << capture.text();
    }
}

}  // namespace
