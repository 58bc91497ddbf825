#include "engine/scene/AssetLibrary.h"

#include <fstream>
#include <sstream>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

bool readTextFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return false;
    out = s.str();
    return true;
}

AssetLibrary::AssetLibrary(World& world, std::string root) : world_(world), root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/')
        root_.pop_back();
}

std::string AssetLibrary::resolve(std::string_view relative) const {
    if (relative.empty() || relative.front() == '/') return {};
    std::size_t start = 0;
    while (start <= relative.size()) {
        const std::size_t slash = relative.find('/', start);
        const std::string_view part = relative.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == ".." || part.empty()) return {};
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return root_ + "/" + std::string(relative);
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
        if (GameObject* o = it->second.get()) return o;
    }
    const std::string path = prefabPath(name);
    if (path.empty()) {
        error = "bad prefab name '" + key + "'";
        return nullptr;
    }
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
    if (auto it = files_.find(path); it != files_.end()) return it->second;
    auto asset = type.load(path, error);
    if (!asset) {
        error = std::string(type.name()) + " '" + std::string(relative) + "': " + error;
        return nullptr;
    }
    files_[path] = asset;
    return asset;
}

namespace {

class TextAssetType final : public AssetType {
public:
    std::string_view name() const override { return "text"; }
    std::shared_ptr<const void> load(const std::string& path, std::string& error) const override {
        auto t = std::make_shared<TextAsset>();
        if (!readTextFile(path, t->text)) {
            error = "cannot be read";
            return nullptr;
        }
        return t;
    }
};

}  // namespace

const AssetType& TextAsset::assetType() {
    static const TextAssetType type;
    return type;
}

}  // namespace engine
