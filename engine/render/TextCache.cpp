#include "engine/render/TextCache.h"

#include <SDL.h>

#include <cmath>

#include "engine/log/Log.h"

namespace engine {

TextCache::TextCache(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

TextCache::~TextCache() {
    for (Entry& e : entries_)
        deleteTexture(e.texture);
}

void TextCache::setLanguage(std::string_view tag, bool rightToLeft) {
    if (tag == layout_.language()) return;
    layout_.setLanguage(tag, rightToLeft);
    while (!entries_.empty())
        evictOne();
}

void TextCache::evictOne() {
    Entry& last = entries_.back();
    bytes_ -= static_cast<std::size_t>(last.texture.width) *
              static_cast<std::size_t>(last.texture.height) * 4;
    deleteTexture(last.texture);
    byKey_.erase(last.key);
    entries_.pop_back();
}

const Texture* TextCache::get(std::string_view text, int pixelSize, glm::ivec2 box, float alignX) {
    if (text.empty() || !ready() || pixelSize <= 0 || box.x <= 0 || box.y <= 0) return nullptr;
    // Built in place: labels are looked up every frame and should not allocate.
    std::string& key = keyBuffer_;
    key.clear();
    const int align = static_cast<int>(std::lround(alignX * 2.0f));  // left, centre, right
    key.append(std::to_string(pixelSize)).append(1, 'x').append(std::to_string(box.x));
    key.append(1, 'x').append(std::to_string(box.y)).append(1, 'a').append(std::to_string(align));
    key.append(1, '\x1f').append(text);
    if (auto it = byKey_.find(key); it != byKey_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->texture.id != 0 ? &it->second->texture : nullptr;
    }
    Texture texture;
    if (SDL_Surface* s = layout_.render(text, pixelSize, box, alignX)) {
        texture = uploadSurface(s);
        SDL_FreeSurface(s);
    }
    const std::size_t bytes =
        static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4;
    while (!entries_.empty() && (entries_.size() >= capacity_ || bytes_ + bytes > kMaxBytes))
        evictOne();
    bytes_ += bytes;
    entries_.push_front(Entry{key, texture});
    byKey_.emplace(key, entries_.begin());
    return texture.id != 0 ? &entries_.front().texture : nullptr;
}

}  // namespace engine
