#pragma once
// Brings loaded content to life the way the game does, for the tests and fuzz harnesses that
// feed it damaged files: a world with the game's services, a few frames, and then every clip and
// sound the objects hold played, since a clip or a sound is first read in full when it plays.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/WorldSetup.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/Script.h"

namespace test_support {

// Frames played before and after the clips and sounds start: the first ones, where components
// come to life and read their data.
inline constexpr int kFramesPlayed = 3;

// The services of a headless run (silent audio, a store in memory) and a scene manager on
// `assetFolders`, whose build list is read from there.
class PlayWorld {
public:
    explicit PlayWorld(engine::AssetFolders assetFolders) {
        app::installServices(world_, {.prefs = std::make_unique<engine::MemoryPrefs>()});
        scenes_ = &engine::SceneManager::install(world_, std::move(assetFolders));
        (void)scenes_->loadBuildList();
    }

    engine::World& world() { return world_; }
    engine::AssetLibrary& assets() { return scenes_->assets(); }

    // Builds a scene file and attaches it. False with `error` set when the file is refused.
    bool loadScene(const std::string& path, std::string& error) {
        std::vector<engine::Handle<engine::GameObject>> roots;
        if (!engine::loadSceneFile(world_, assets(), path, roots, error)) return false;
        for (const auto& root : roots)
            if (root) world_.attach(*root);
        return true;
    }

    // Spawns a copy of the prefab `name`. False with `error` set when the file is refused.
    bool spawnPrefab(const std::string& name, std::string& error) {
        const engine::GameObject* prefab = assets().prefab(name, error);
        if (prefab == nullptr) return false;
        world_.instantiate(*prefab);
        return true;
    }

    // Builds a prefab file given by its path, outside the prefab folder, and spawns a copy.
    bool spawnPrefabFile(const std::string& path, std::string& error) {
        const engine::GameObject* prefab = engine::loadPrefabFile(world_, assets(), path, error);
        if (prefab == nullptr) return false;
        world_.instantiate(*prefab);
        return true;
    }

    void play() {
        for (int frame = 0; frame < kFramesPlayed; ++frame)
            world_.step(engine::kScriptFrameTime);
        for (engine::Animation* animation : world_.findObjectsOfType<engine::Animation>()) {
            for (const engine::AssetRef<engine::AnimationClip>& clip : animation->clips)
                if (clip) animation->play(clip->name());
        }
        for (engine::AudioSource* source : world_.findObjectsOfType<engine::AudioSource>())
            if (source->clip()) source->play();
        for (int frame = 0; frame < kFramesPlayed; ++frame)
            world_.step(engine::kScriptFrameTime);
    }

private:
    engine::World world_;
    engine::SceneManager* scenes_ = nullptr;
};

}  // namespace test_support
