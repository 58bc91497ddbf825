#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include "engine/log/Log.h"

namespace engine {

namespace {

Texture uploadRgba(const void* pixels, int width, int height, int rowLength) {
    Texture t{0, width, height};
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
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
    const Texture t = uploadRgba(rgba->pixels, rgba->w, rgba->h, rgba->pitch / 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return t;
}

void deleteTexture(Texture& texture) {
    if (texture.id != 0) glDeleteTextures(1, &texture.id);
    texture = {};
}

TextureCache::TextureCache(std::string assetDir) : assetDir_(std::move(assetDir)) {
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = uploadRgba(white, 1, 1, 0);
}

TextureCache::~TextureCache() {
    for (auto& [path, t] : textures_)
        deleteTexture(t);
    deleteTexture(white_);
}

const Texture* TextureCache::get(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end())
        return it->second.id != 0 ? &it->second : nullptr;
    Texture t;
    const std::string full = assetDir_.empty() ? path : assetDir_ + "/" + path;
    if (SDL_Surface* s = IMG_Load(full.c_str())) {
        t = uploadSurface(s);
        SDL_FreeSurface(s);
    } else {
        log::error("cannot load picture '" + path + "': " + IMG_GetError());
    }
    auto [it, inserted] = textures_.emplace(path, t);
    return it->second.id != 0 ? &it->second : nullptr;
}

}  // namespace engine
