#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/log/Log.h"
#include "engine/ui/TextFit.h"

namespace engine {

std::string TextCache::findFont(const char* family) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return {};
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

TextCache::TextCache(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {
    if (TTF_Init() != 0) {
        log::error(std::string("text cannot be drawn, SDL_ttf fails to start: ") + TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    fontPath_ = findFont("DejaVu Sans");
    if (fontPath_.empty()) log::error("text cannot be drawn: no font found for DejaVu Sans");
}

TextCache::~TextCache() {
    for (Entry& e : entries_)
        deleteTexture(e.texture);
    for (auto& [size, f] : fonts_)
        if (f != nullptr) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextCache::font(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (f == nullptr)
        log::error("cannot open font '" + fontPath_ + "': " + std::string(TTF_GetError()));
    fonts_.emplace(pixelSize, f);
    return f;
}

namespace {

// Cut lines remembered at most; labels that are cut are few.
constexpr std::size_t kMaxFitted = 256;

}  // namespace

const std::string& TextCache::fitted(const std::string& text, int pixelSize, int width) {
    std::string key = std::to_string(pixelSize) + '\x1f' + std::to_string(width) + '\x1f' + text;
    if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
    if (fitted_.size() >= kMaxFitted) fitted_.clear();
    TTF_Font* f = ready() && pixelSize > 0 ? font(pixelSize) : nullptr;
    std::string line;
    const auto widthOf = [f, &line](std::string_view candidate) {
        line.assign(candidate);
        int w = 0;
        int h = 0;
        if (f == nullptr || TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) return 0.0f;
        return static_cast<float>(w);
    };
    return fitted_
        .emplace(std::move(key), fitWithEllipsis(text, static_cast<float>(width), widthOf))
        .first->second;
}

int TextCache::lineHeight(int pixelSize) {
    TTF_Font* f = ready() && pixelSize > 0 ? font(pixelSize) : nullptr;
    return f != nullptr ? TTF_FontLineSkip(f) : 0;
}

const Texture* TextCache::get(const std::string& text, int pixelSize, int wrapWidth,
                              float lineAlign) {
    const int align = lineAlign < 0.25f   ? TTF_WRAPPED_ALIGN_LEFT
                      : lineAlign > 0.75f ? TTF_WRAPPED_ALIGN_RIGHT
                                          : TTF_WRAPPED_ALIGN_CENTER;
    if (text.empty() || !ready() || pixelSize <= 0) return nullptr;
    // Built in place: labels are looked up every frame and should not allocate.
    std::string& key = keyBuffer_;
    key.clear();
    key.append(std::to_string(pixelSize)).append(1, '\x1f');
    if (wrapWidth > 0)
        key.append(std::to_string(wrapWidth)).append(1, 'w').append(std::to_string(align));
    key.append(1, '\x1f').append(text);
    if (auto it = byKey_.find(key); it != byKey_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->texture.id != 0 ? &it->second->texture : nullptr;
    }
    Texture texture;
    if (TTF_Font* f = font(pixelSize)) {
        const SDL_Color white{255, 255, 255, 255};
        if (wrapWidth > 0) TTF_SetFontWrappedAlign(f, align);
        SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(
                                             f, text.c_str(), white, static_cast<Uint32>(wrapWidth))
                                       : TTF_RenderUTF8_Blended(f, text.c_str(), white);
        if (s != nullptr) {
            texture = uploadSurface(s);
            SDL_FreeSurface(s);
        } else {
            log::warn("cannot render text '" + text + "': " + std::string(TTF_GetError()));
        }
    }
    if (entries_.size() >= capacity_) {
        deleteTexture(entries_.back().texture);
        byKey_.erase(entries_.back().key);
        entries_.pop_back();
    }
    entries_.push_front(Entry{key, texture});
    byKey_.emplace(key, entries_.begin());
    return texture.id != 0 ? &entries_.front().texture : nullptr;
}

}  // namespace engine
