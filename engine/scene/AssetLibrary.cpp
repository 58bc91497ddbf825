/*
 * Turns authored relative names into file paths and loads what they name, keeping the results.
 * Every lookup in AssetLibrary goes through findAssetPath(), which applies the rule of
 * resolveAssetPath() and then picks a folder. Prefabs are cached by name through handles and other
 * files by type and resolved path; failures are not cached, so asking again tries again. Loading a
 * prefab hands the library itself to the loader, so prefab() can be entered again before the outer
 * call returns.
 */
#include "engine/scene/AssetLibrary.h"

#include <cassert>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

bool readTextFile(const std::string& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // prefab() searches its error for these words to recognise a missing file, so the wording
        // must stay the same in both places.
        error = "cannot be read";
        return false;
    }
    // Read in pieces up to one byte past the cap rather than trusting the reported size, which
    // a device or a growing file does not give.
    constexpr std::size_t kPiece = std::size_t{64} << 10;
    out.clear();
    // A file of exactly 16 MiB goes round once more, reads nothing and is accepted; one more byte
    // takes the size past the cap and is refused. The second resize trims the piece to what was
    // really read.
    while (in && out.size() <= kMaxAuthoredFileBytes) {
        const std::size_t at = out.size();
        out.resize(at + kPiece);
        in.read(out.data() + at, static_cast<std::streamsize>(kPiece));
        out.resize(at + static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        out.clear();
        error = "cannot be read";
        return false;
    }
    if (out.size() > kMaxAuthoredFileBytes) {
        out.clear();
        error = "is larger than the " + std::to_string(kMaxAuthoredFileBytes >> 20) +
                " MiB an authored file may hold";
        return false;
    }
    return true;
}

bool readTextFile(const std::string& path, std::string& out) {
    std::string error;
    return readTextFile(path, out, error);
}

std::string resolveAssetPath(std::string_view root, std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return {};
    std::size_t start = 0;
    // The bound includes the end of the string so that a trailing slash is seen: for "a/" the last
    // pass starts at 2, finds an empty component and refuses the path. Components are compared
    // whole, so "a..b" is accepted.
    while (start <= relative.size()) {
        const std::size_t slash = relative.find('/', start);
        const std::string_view part = relative.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == ".." || part.empty()) return {};
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (root.empty()) return std::string(relative);
    std::string path;
    path.reserve(root.size() + 1 + relative.size());
    path.append(root).append("/").append(relative);
    return path;
}

std::string findAssetPath(const AssetFolders& folders, std::string_view relative) {
    if (folders.empty()) return {};
    std::string first = resolveAssetPath(folders.front(), relative);
    // The rule depends on the relative path alone, so a path refused for the first folder would be
    // refused for the rest. With a single folder there is nothing to choose and the disk is not
    // touched.
    if (first.empty() || folders.size() == 1) return first;
    std::error_code ec;
    // The error_code overload keeps a file system error from throwing; such a folder counts as not
    // holding the file.
    if (std::filesystem::exists(first, ec)) return first;
    for (std::size_t i = 1; i < folders.size(); ++i) {
        std::string path = resolveAssetPath(folders[i], relative);
        if (std::filesystem::exists(path, ec)) return path;
    }
    return first;
}

AssetLibrary::AssetLibrary(World& world, AssetFolders folders)
    : world_(world), folders_(std::move(folders)) {
    assert(!folders_.empty() && "an asset library needs at least one folder");
    // Trailing slashes go so that joined paths have a single separator, while a bare "/" is kept
    // because trimming it would leave an empty root.
    for (std::string& f : folders_) {
        while (f.size() > 1 && f.back() == '/')
            f.pop_back();
    }
}

std::string AssetLibrary::resolve(std::string_view relative) const {
    return findAssetPath(folders_, relative);
}

std::string AssetLibrary::scenePath(std::string_view scene) const {
    return resolve("scenes/" + std::string(scene) + ".json");
}

std::string AssetLibrary::prefabPath(std::string_view prefab) const {
    return resolve("prefabs/" + std::string(prefab) + ".json");
}

GameObject* AssetLibrary::prefab(std::string_view name, std::string& error) {
    const std::string key(name);
    if (auto it = prefabs_.find(key); it != prefabs_.end()) {
        // The handle can come back null once the template object is gone, in which case the prefab
        // is loaded afresh and the entry replaced below.
        if (GameObject* o = it->second.get()) return o;
    }
    const std::string path = prefabPath(name);
    if (path.empty()) {
        error = "bad prefab name '" + key + "'";
        return nullptr;
    }
    // The mark is set around the load: if A includes B and B includes A, the second request for A
    // finds it still set and fails instead of recursing without end. It is erased before the
    // result is checked, so a failed load can be retried.
    if (loadingPrefabs_[key]) {
        error = "prefab '" + key + "' contains itself";
        return nullptr;
    }
    loadingPrefabs_[key] = true;
    GameObject* o = loadPrefabFile(world_, *this, path, error);
    loadingPrefabs_.erase(key);
    if (o == nullptr) {
        if (error.find(": cannot be read") != std::string::npos)
            error = "no prefab '" + key + "' (" + error + ")";
        return nullptr;
    }
    prefabs_[key] = Handle<GameObject>(o);
    return o;
}

std::shared_ptr<const void> AssetLibrary::load(const AssetType& type, std::string_view relative,
                                               std::string& error) {
    const std::string path = resolve(relative);
    if (path.empty()) {
        error = "asset path '" + std::string(relative) + "' must stay inside the asset folder";
        return nullptr;
    }
    // The type's address is part of the key, so an AssetType must be one object that lives as long
    // as the library.
    FileKey key(&type, path);
    if (auto it = files_.find(key); it != files_.end()) return it->second;
    auto asset = type.load(path, error);
    if (!asset) {
        error = std::string(type.name()) + " '" + std::string(relative) + "': " + error;
        return nullptr;
    }
    files_.emplace(std::move(key), asset);
    return asset;
}

namespace {

class TextAssetType final : public AssetType {
public:
    std::string_view name() const override { return "text"; }
    std::shared_ptr<const void> load(const std::string& path, std::string& error) const override {
        auto t = std::make_shared<TextAsset>();
        if (!readTextFile(path, t->text, error)) return nullptr;
        return t;
    }
};

}  // namespace

const AssetType& TextAsset::assetType() {
    // A function-local static gives the one stable address that AssetLibrary's file cache
    // compares.
    static const TextAssetType type;
    return type;
}

}  // namespace engine
