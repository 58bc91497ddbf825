#pragma once
// The authored content: scenes/<Name>.json, prefabs/<Name>.json and the files that fields
// reference, found in one or more folders laid over each other (the game's own content, the
// pictures and sounds its build generates, a test's extra scenes). Prefabs are loaded once, on
// first use, as template objects that are never live themselves; the game spawns copies of them.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/AssetRef.h"

namespace engine {

class World;
class GameObject;

// Asset folders in the order they are searched: a file in an earlier folder hides the same path
// in a later one, so a folder laid first adds to or replaces what the rest hold.
using AssetFolders = std::vector<std::string>;

class AssetLibrary {
public:
    AssetLibrary(World& world, AssetFolders folders);
    AssetLibrary(World& world, std::string folder)
        : AssetLibrary(world, AssetFolders{std::move(folder)}) {}

    const AssetFolders& folders() const { return folders_; }
    std::string scenePath(std::string_view scene) const;
    std::string prefabPath(std::string_view prefab) const;
    // The path of an authored relative path in the first folder that holds it (in the first
    // folder when none does, so the error names where it was looked for). Empty when the path
    // would leave the folders (absolute, or climbing out with "..").
    std::string resolve(std::string_view relative) const;

    // The template of a prefab, loading it on first use. Null with `error` set on failure.
    GameObject* prefab(std::string_view name, std::string& error);
    // A loaded asset file, cached by path and type: the same file named by fields of two types
    // is loaded (and judged) once for each, so a field never gets an object of another type.
    // Null with `error` set on failure.
    std::shared_ptr<const void> load(const AssetType& type, std::string_view relative,
                                     std::string& error);

private:
    using FileKey = std::pair<const AssetType*, std::string>;
    struct FileKeyHash {
        std::size_t operator()(const FileKey& k) const {
            return std::hash<std::string>()(k.second) ^
                   (std::hash<const AssetType*>()(k.first) * 31u);
        }
    };

    World& world_;
    AssetFolders folders_;
    std::unordered_map<std::string, Handle<GameObject>> prefabs_;
    std::unordered_map<FileKey, std::shared_ptr<const void>, FileKeyHash> files_;  // for the run
    std::unordered_map<std::string, bool> loadingPrefabs_;  // guards a prefab that includes itself
};

// The rule every authored path follows (asset fields, prefab and scene names, sprites): a path
// relative to the asset folder that stays inside it, so content cannot make the game open a
// file elsewhere. Returns the path under `root` ("root/relative"; `relative` itself for an empty
// root), or empty when `relative` is empty, absolute, or has an empty or ".." component.
std::string resolveAssetPath(std::string_view root, std::string_view relative);
// resolveAssetPath over laid folders: the path in the first folder where that file exists, else
// in the first folder. Empty for a path the rule refuses or when there are no folders.
std::string findAssetPath(const AssetFolders& folders, std::string_view relative);

// The most an authored text file (scene, prefab, clip, document) may hold, in bytes. Ours are
// well under a megabyte; a larger one is damage or a hostile download, not content.
inline constexpr std::size_t kMaxAuthoredFileBytes = std::size_t{16} << 20;

// Reads a whole file of at most kMaxAuthoredFileBytes. False with `error` set ("cannot be read",
// or how large it is) when it cannot.
bool readTextFile(const std::string& path, std::string& out, std::string& error);
// The same, for callers that give one message whatever the reason.
bool readTextFile(const std::string& path, std::string& out);

}  // namespace engine
