/*
 * Turns pictures, from files or from bytes held in memory, into GL textures and keeps each result
 * under its path. A first request runs from reading the bytes through the header check, the
 * decoder and an RGBA conversion to the upload; later ones are answered from the map. Failures
 * come back as a message in `error`, and the cache's lookup does the logging, since it knows the
 * path. Texture id 0 stands for failure throughout.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <fstream>
#include <memory>
#include <vector>

#include "engine/core/MemoryPictures.h"
#include "engine/log/Log.h"
#include "engine/render/PictureFile.h"
#include "engine/scene/AssetLibrary.h"

namespace engine {

namespace {

// `rowLength` counts pixels, not bytes, from one row's start to the next; 0 means the rows are
// packed at `width`.
Texture uploadRgba(const void* pixels, int width, int height, int rowLength) {
    Texture t{0, width, height};
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Unpack state belongs to the context, not the texture, so a leftover row length would skew
    // later uploads that expect packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // GL's default minifying filter wants mipmaps; with only level 0 uploaded, the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Opens at the end so that the first position is the file's size. An empty file succeeds with no
// bytes and is left to the header check.
bool readPictureFile(const std::string& path, std::vector<unsigned char>& out, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) {
        error = "cannot be read";
        return false;
    }
    // Checked before the resize, so an oversized file never claims its memory. The shift turns
    // bytes into MiB: 3145728 >> 20 is 3.
    if (static_cast<std::size_t>(size) > kMaxPictureFileBytes) {
        error = "is larger than the " + std::to_string(kMaxPictureFileBytes >> 20) +
                " MiB a picture file may hold";
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
    if (!in) {
        error = "cannot be read";
        return false;
    }
    return true;
}

// Decodes a picture once its header has shown it is one we draw, of a size we accept. Null
// with `error` set otherwise.
SurfacePtr decodePicture(const std::vector<unsigned char>& bytes, std::string& error) {
    PictureHeader header;
    if (!readPictureHeader(bytes, header, error)) return nullptr;
    // The stream reads straight from `bytes` without copying, so they must stay unchanged until it
    // is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        error = std::string("cannot be read: ") + SDL_GetError();
        return nullptr;
    }
    // By the format the header showed: the decoders that guess from content are never asked.
    SurfacePtr s(header.format == PictureFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
    // The loaders leave the stream open, so it is closed here, ahead of the null check, for
    // success and failure alike.
    SDL_RWclose(rw);
    if (!s) {
        error = std::string("cannot be decoded: ") + IMG_GetError();
        return nullptr;
    }
    if (s->w != header.width || s->h != header.height) {
        error = "decodes to another size than its header gives";
        return nullptr;
    }
    return s;
}

// The same for a file; `refused` tells a file we judged from one that is not there.
SurfacePtr loadPicture(const std::string& path, std::string& error, bool& refused) {
    refused = false;
    std::vector<unsigned char> bytes;
    if (!readPictureFile(path, bytes, error)) return nullptr;
    // From here on a failure comes from the content, which `get` logs as a warning; a failed read
    // is logged as an error.
    refused = true;
    return decodePicture(bytes, error);
}

}  // namespace

Texture uploadSurface(SDL_Surface* surface) {
    // ABGR8888 is R, G, B, A in memory order on little-endian machines, which is what GL reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (rgba == nullptr) {
        log::error(std::string("cannot convert a picture for drawing: ") + SDL_GetError());
        return {};
    }
    SDL_LockSurface(rgba);
    // Pitch is in bytes and may include padding: a row 3 pixels wide with a pitch of 16 gives a
    // row length of 4.
    const Texture t = uploadRgba(rgba->pixels, rgba->w, rgba->h, rgba->pitch / 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return t;
}

// Resetting to id 0 makes a second call do nothing.
void deleteTexture(Texture& texture) {
    if (texture.id != 0) glDeleteTextures(1, &texture.id);
    texture = {};
}

TextureCache::TextureCache(AssetFolders assetFolders, const MemoryPictures* memory)
    : assetFolders_(std::move(assetFolders)), memory_(memory) {
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = uploadRgba(white, 1, 1, 0);
}

TextureCache::~TextureCache() {
    for (auto& [path, t] : textures_)
        deleteTexture(t);
    deleteTexture(white_);
}

// The pointer stays valid until the cache is destroyed: entries are never erased, and an
// unordered_map keeps its elements in place when it grows.
const Texture* TextureCache::get(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end())
        return it->second.id != 0 ? &it->second : nullptr;
    Texture t;
    std::string error;
    bool refused = false;
    if (MemoryPictures::isMemoryName(path)) {
        const std::vector<unsigned char>* bytes = memory_ ? memory_->find(path) : nullptr;
        if (bytes == nullptr) {
            log::warn("picture '" + path + "' is not held; drawn without it");
        } else if (SurfacePtr s = decodePicture(*bytes, error)) {
            t = uploadSurface(s.get());
        } else {
            log::warn("picture '" + path + "' " + error + "; drawn without it");
        }
        // Failures are stored too, with id 0, so a name not held at its first request stays null
        // even if `memory_` gains it later.
        auto [it, inserted] = textures_.emplace(path, t);
        return it->second.id != 0 ? &it->second : nullptr;
    }
    const std::string full = findAssetPath(assetFolders_, path);
    if (full.empty()) {
        log::warn("picture '" + path + "' is not a path inside the asset folder; drawn without it");
    } else if (SurfacePtr s = loadPicture(full, error, refused)) {
        t = uploadSurface(s.get());
    } else if (refused) {
        log::warn("picture '" + path + "' " + error + "; drawn without it");
    } else {
        log::error("cannot load picture '" + path + "': " + error);
    }
    auto [it, inserted] = textures_.emplace(path, t);
    return it->second.id != 0 ? &it->second : nullptr;
}

}  // namespace engine
