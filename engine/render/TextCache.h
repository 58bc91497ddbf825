#pragma once
// Rendered texts as images, one per (text, size, box, alignment, language), kept in a bounded
// cache that drops the least recently used: at most `capacity` images and kMaxBytes of their
// pixels. They are packed into the pages of an atlas (the interface's, when it is given one, so
// that labels and pictures draw in the same batches); one too large for a page has a texture of
// its own. Laid out by TextLayout (fonts per script, bidirectional order, shaping, line breaks,
// fitting the box). Needs a current GL context for its whole life.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/render/TextLayout.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiAtlas.h"

namespace engine {

class TextCache {
public:
    // What the textures of one cache may hold together: a few full screens of text.
    static constexpr std::size_t kMaxBytes = std::size_t{32} << 20;
    // The box of a text that has none: wide and high enough never to shrink it.
    static constexpr glm::ivec2 kNoBox{16384, 4096};

    // The pages of an atlas of its own, when it is given none.
    static constexpr int kOwnPageSize = 2048;
    static constexpr int kOwnMaxPages = 2;

    // `capacity` rendered strings are kept at most, in `atlas` (which must outlive it) or in
    // one of its own.
    explicit TextCache(std::size_t capacity = 256, UiAtlas* atlas = nullptr);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False (and logged once) when no font could be found or opened.
    bool ready() const { return layout_.ready(); }
    // White text on transparent, for tinting, fitted to `box` pixels and its lines placed at
    // `alignX` of its width; null for empty text or when no font is ready.
    const AtlasImage* get(std::string_view text, int pixelSize, glm::ivec2 box = kNoBox,
                          float alignX = 0.5f);
    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }

    // Texts in another language break and take their fonts differently: a change drops
    // every texture.
    void setLanguage(std::string_view tag, bool rightToLeft);
    TextLayout& layout() { return layout_; }

private:
    void evictOne();
    // Where a label of `size` pixels goes, evicting the least recently used until there is
    // room; false when the others make no room for it.
    bool makeRoom(glm::ivec2 size, UiAtlas::Slot& slot);

    struct Entry {
        std::string key;
        AtlasImage image;    // texture 0 when the text drew nothing
        UiAtlas::Slot slot;  // invalid for a label with a texture of its own
        Texture own;
    };
    std::unique_ptr<UiAtlas> ownAtlas_;
    UiAtlas& atlas_;
    std::size_t capacity_;
    std::size_t bytes_ = 0;
    TextLayout layout_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byKey_;
    std::string keyBuffer_;
};

}  // namespace engine
