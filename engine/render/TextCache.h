#pragma once
// Rendered text lines as textures, one per (text, pixel size), kept in a bounded cache that
// drops the least recently used. The font is DejaVu Sans as fontconfig finds it. Needs a
// current GL context for its whole life.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/TextureCache.h"

typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's name

namespace engine {

class TextCache {
public:
    // `capacity` rendered strings are kept at most.
    explicit TextCache(std::size_t capacity = 256);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False (and logged once) when no font could be found or opened.
    bool ready() const { return !fontPath_.empty(); }
    // White text on transparent, for tinting; null for empty text or when no font is ready.
    // A `wrapWidth` above 0 breaks it into lines at most that many pixels wide, each placed
    // by `lineAlign` in that width (0 left, 0.5 centred, 1 right).
    const Texture* get(const std::string& text, int pixelSize, int wrapWidth = 0,
                       float lineAlign = 0.0f);
    // `text` cut with an ellipsis to at most `width` pixels at `pixelSize` (TextFit.h);
    // remembered, so a label cut once costs a lookup a frame.
    const std::string& fitted(const std::string& text, int pixelSize, int width);
    // Pixels from one wrapped line to the next at `pixelSize`; 0 when no font is ready.
    int lineHeight(int pixelSize);
    std::size_t size() const { return entries_.size(); }

    // The file fontconfig picks for `family`, or empty.
    static std::string findFont(const char* family);

private:
    TTF_Font* font(int pixelSize);

    struct Entry {
        std::string key;
        Texture texture;
    };
    std::size_t capacity_;
    std::string fontPath_;
    bool ttfStarted_ = false;
    std::map<int, TTF_Font*> fonts_;  // by pixel size
    std::list<Entry> entries_;        // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byKey_;
    std::string keyBuffer_;
    std::unordered_map<std::string, std::string> fitted_;  // cut lines by size, width and text
};

}  // namespace engine
