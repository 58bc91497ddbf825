// Every scene and prefab the game ships must build cleanly with the components the app registers.
// A broken file fails here rather than on a player's phone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/Registration.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/PictureFile.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/Assets.h"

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
    ShippedAssetsTest() { app::registerAllComponents(); }

    const fs::path root{BR_TEST_ASSET_DIR};  // the authored content
    const engine::AssetFolders folders = test_support::gameAssets();
};

// Objects are built but never attached: the data is what is checked, not the game's behaviour.
TEST_F(ShippedAssetsTest, EverySceneLoadsWithoutError) {
    for (const fs::path& file : jsonFiles(root / "scenes", false)) {
        SCOPED_TRACE(file.string());
        engine::World world;
        engine::AssetLibrary assets(world, folders);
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
        engine::AssetLibrary assets(world, folders);
        engine::log::Capture capture;
        // Prefabs are named by their path below prefabs/, without the extension.
        const std::string name = fs::relative(file, prefabs).replace_extension().generic_string();
        std::string error;
        EXPECT_NE(assets.prefab(name, error), nullptr) << error;
        EXPECT_FALSE(capture.contains("", engine::log::Level::Warning)) << capture.text();
    }
}

// The interface pictures are drawn from assets/ui-art/NAME.svg into ui/NAME.png at build time; a
// picture renamed or removed there would leave its images as plain rectangles, with no error.
TEST_F(ShippedAssetsTest, EveryPictureTheFilesNameIsDrawnFromItsArt) {
    std::vector<fs::path> files = jsonFiles(root / "scenes", false);
    const std::vector<fs::path> prefabs = jsonFiles(root / "prefabs", true);
    files.insert(files.end(), prefabs.begin(), prefabs.end());
    int named = 0;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        constexpr std::string_view kStart = "\"ui/", kEnd = ".png\"";
        for (std::size_t at = text.find(kStart); at != std::string::npos;
             at = text.find(kStart, at + 1)) {
            // Prefab names ("ui/Label") share the prefix; a picture's stem is a plain word.
            const std::size_t stemAt = at + kStart.size();
            std::size_t end = stemAt;
            while (end < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[end])) != 0 || text[end] == '_'))
                ++end;
            if (text.compare(end, kEnd.size(), kEnd) != 0) continue;
            const std::string stem = text.substr(stemAt, end - stemAt);
            ++named;
            EXPECT_TRUE(fs::exists(root / "ui-art" / (stem + ".svg")))
                << file.filename().string() << " names ui/" << stem << ".png";
        }
    }
    EXPECT_GT(named, 0);
}

// Our own art, authored and generated, must never fall foul of the picture bounds.
TEST_F(ShippedAssetsTest, EveryShippedPicturePassesTheHeaderCheck) {
    int seen = 0;
    for (const std::string& folder : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.path().extension() != ".png" && entry.path().extension() != ".jpg") continue;
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
            EXPECT_LE(bytes.size(), engine::kMaxPictureFileBytes);
            engine::PictureHeader header;
            std::string error;
            EXPECT_TRUE(engine::readPictureHeader(bytes, header, error)) << error;
            ++seen;
        }
    }
    EXPECT_GT(seen, 0) << "no pictures in the shipped asset folders";
}

}  // namespace
