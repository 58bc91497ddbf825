#pragma once
// A reference from an authored field to a file under the asset folder, loaded when the scene or
// prefab that names it is loaded. Asset classes describe how they load with an AssetType.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AssetType {
public:
    virtual ~AssetType() = default;
    virtual std::string_view name() const = 0;
    // Loads the file at `path` (already resolved inside the asset folder). Null with `error`
    // set when it cannot.
    virtual std::shared_ptr<const void> load(const std::string& path, std::string& error) const = 0;
    // True when the content can do without the file: one that cannot be loaded then leaves its
    // field empty with a logged warning instead of failing the whole scene (a missing sound must
    // not take a screen down with it).
    virtual bool optional() const { return false; }
};

// T provides `static const AssetType& assetType()` and is what the loader's shared_ptr holds.
template <class T>
class AssetRef {
public:
    std::string path;  // relative to the asset folder, as authored
    std::shared_ptr<const T> asset;

    const T* get() const { return asset.get(); }
    const T* operator->() const { return asset.get(); }
    explicit operator bool() const { return asset != nullptr; }

    static const AssetType* assetType() { return &T::assetType(); }
};

// The text of a file (documents, word lists).
struct TextAsset {
    std::string text;
    static const AssetType& assetType();
};

}  // namespace engine
