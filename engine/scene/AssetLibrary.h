#pragma once
// The authored content under one folder: scenes/<Name>.json, prefabs/<Name>.json and the files
// that fields reference. Prefabs are loaded once, on first use, as template objects that are
// never live themselves; the game spawns copies of them.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Handle.h"
#include "engine/scene/AssetRef.h"

namespace engine {

class World;
class GameObject;

class AssetLibrary {
public:
    AssetLibrary(World& world, std::string root);

    const std::string& root() const { return root_; }
    std::string scenePath(std::string_view scene) const;
    std::string prefabPath(std::string_view prefab) const;
    // A path inside the asset folder for an authored relative path. Empty when the path would
    // leave the folder (absolute, or climbing out with "..").
    std::string resolve(std::string_view relative) const;

    // The template of a prefab, loading it on first use. Null with `error` set on failure.
    GameObject* prefab(std::string_view name, std::string& error);
    // A loaded asset file, cached by path. Null with `error` set on failure.
    std::shared_ptr<const void> load(const AssetType& type, std::string_view relative,
                                     std::string& error);

private:
    World& world_;
    std::string root_;
    std::unordered_map<std::string, Handle<GameObject>> prefabs_;
    std::unordered_map<std::string, std::shared_ptr<const void>> files_;  // kept for the run
    std::unordered_map<std::string, bool> loadingPrefabs_;  // guards a prefab that includes itself
};

// Reads a whole file. False when it cannot be read.
bool readTextFile(const std::string& path, std::string& out);

}  // namespace engine
