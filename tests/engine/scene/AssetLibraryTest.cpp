// The asset cache keeps each file once per type, so a field never gets an object of another
// type; authored files are read up to a bound.

#include "engine/scene/AssetLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using engine::AnimationClip;
using engine::AudioClip;
using engine::TextAsset;

class AssetFiles : public testing::Test {
protected:
    AssetFiles() {
        engine::registerAudioComponents();
        engine::registerAnimationComponents();
        std::filesystem::create_directories(files.root() + "/sounds");
        audio_test::writeTone(files.root() + "/sounds/shot.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                              22050, 1, 0.1);
        files.write("anims/open.json", R"({"position": [{"time": 0, "value": [0, 0, 0]},
                                                        {"time": 1, "value": [0, 1, 0]}]})");
    }

    scene_test::TempAssets files;
    engine::World world;
    engine::AssetLibrary assets{world, files.root()};
};

TEST_F(AssetFiles, AFileNamedAsTwoTypesIsLoadedAsEachOrRefused) {
    std::string error;
    // A sound read first, then the same file named as an animation clip: refused, not the sound.
    ASSERT_NE(assets.load(AudioClip::assetType(), "sounds/shot.wav", error), nullptr) << error;
    EXPECT_EQ(assets.load(AnimationClip::assetType(), "sounds/shot.wav", error), nullptr);
    EXPECT_NE(error.find("animation clip 'sounds/shot.wav'"), std::string::npos) << error;

    // A clip file that is also read as text gives each field its own kind of object.
    auto clip = assets.load(AnimationClip::assetType(), "anims/open.json", error);
    auto text = assets.load(TextAsset::assetType(), "anims/open.json", error);
    ASSERT_NE(clip, nullptr) << error;
    ASSERT_NE(text, nullptr) << error;
    EXPECT_NE(clip, text);
    EXPECT_EQ(std::static_pointer_cast<const AnimationClip>(clip)->tracks().size(), 1u);
    EXPECT_NE(std::static_pointer_cast<const TextAsset>(text)->text.find("position"),
              std::string::npos);
    // Still once per type.
    EXPECT_EQ(assets.load(AnimationClip::assetType(), "anims/open.json", error), clip);
    EXPECT_EQ(assets.load(TextAsset::assetType(), "anims/open.json", error), text);
}

TEST_F(AssetFiles, ASoundListedAmongAnimationClipsFailsTheFileNamingWhere) {
    files.prefab("Gun", R"({"name": "Gun", "components": [
        {"type": "AudioSource", "fields": {"clip": "sounds/shot.wav"}},
        {"type": "Animation", "fields": {"clips": ["anims/open.json", "sounds/shot.wav"]}}]})");
    std::string error;
    EXPECT_EQ(assets.prefab("Gun", error), nullptr);
    for (const char* part :
         {"prefabs/Gun.json", "/components/1/fields/clips/1", "animation clip 'sounds/shot.wav'"}) {
        EXPECT_NE(error.find(part), std::string::npos) << "missing '" << part << "' in " << error;
    }
}

TEST_F(AssetFiles, AuthoredFilesOverTheSizeBoundAreRefusedByName) {
    // A valid scene padded with spaces past the bound.
    std::string big = R"({"objects": []})";
    big.resize(engine::kMaxAuthoredFileBytes + 1, ' ');
    files.scene("Huge", big);
    std::vector<engine::Handle<engine::GameObject>> roots;
    std::string error;
    EXPECT_FALSE(engine::loadSceneFile(world, assets, assets.scenePath("Huge"), roots, error));
    EXPECT_NE(error.find("scenes/Huge.json: is larger than the 16 MiB"), std::string::npos)
        << error;

    files.write("anims/huge.json", big);
    EXPECT_EQ(assets.load(AnimationClip::assetType(), "anims/huge.json", error), nullptr);
    EXPECT_NE(error.find("anims/huge.json"), std::string::npos) << error;
    EXPECT_NE(error.find("16 MiB"), std::string::npos) << error;

    // Right at the bound is still read.
    big.pop_back();
    files.scene("Huge", big);
    EXPECT_TRUE(engine::loadSceneFile(world, assets, assets.scenePath("Huge"), roots, error))
        << error;
}

}  // namespace
