#pragma once
// GPU textures: pictures loaded from the asset folders (PNG and JPEG, checked by their headers
// before decoding; see PictureFile.h), cached by path, and a plain white texel for untextured
// drawing. Needs a current GL context for its whole life.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/scene/AssetLibrary.h"

struct SDL_Surface;

namespace engine {

class MemoryPictures;

struct Texture {
    unsigned int id = 0;
    int width = 0;
    int height = 0;
};

// Uploads a surface of any format as an RGBA texture, its first row at v = 0. Returns a texture
// with id 0 (and logs) when it cannot be converted.
Texture uploadSurface(SDL_Surface* surface);
void deleteTexture(Texture& texture);

class TextureCache {
public:
    // Sprites named as MemoryPictures names come from `memory` (none when it is null).
    explicit TextureCache(AssetFolders assetFolders, const MemoryPictures* memory = nullptr);
    explicit TextureCache(std::string assetDir, const MemoryPictures* memory = nullptr)
        : TextureCache(AssetFolders{std::move(assetDir)}, memory) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture at `path` inside the asset folders; paths follow findAssetPath's rule, so
    // content never draws a file from elsewhere. A file that does not load (missing, refused by
    // its header, or a path leaving the folder) is logged once and answered with null ever
    // after, which draws as a missing sprite.
    const Texture* get(const std::string& path);
    const Texture& white() const { return white_; }
    std::size_t size() const { return textures_.size(); }

private:
    AssetFolders assetFolders_;
    const MemoryPictures* memory_;
    std::unordered_map<std::string, Texture> textures_;  // id 0 marks a file that failed
    Texture white_;
};

}  // namespace engine
