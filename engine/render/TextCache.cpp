/*
 * Turns a label request into an image that stays uploaded for later frames. A lookup searches the
 * map by key; a miss renders the text, evicts older labels for room, uploads the pixels and puts
 * the entry at the front of the list. The map holds iterators into that list, so the two must
 * change together, and the byte total follows each insertion and eviction.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>

#include <cmath>

#include "engine/log/Log.h"

namespace engine {

namespace {

// Transparent texels between labels.
constexpr int kMargin = 1;

std::size_t pixelBytes(const AtlasImage& image) {
    return static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

}  // namespace

// The reference can bind to the cache's own atlas because that member is declared, and so built,
// before it.
TextCache::TextCache(std::size_t capacity, UiAtlas* atlas)
    : ownAtlas_(atlas ? nullptr : std::make_unique<UiAtlas>(kOwnPageSize, kOwnMaxPages)),
      atlas_(atlas ? *atlas : *ownAtlas_),
      capacity_(capacity > 0 ? capacity : 1) {}

TextCache::~TextCache() {
    for (Entry& e : entries_) {
        atlas_.release(e.slot);
        deleteTexture(e.own);
    }
}

void TextCache::setLanguage(std::string_view tag, bool rightToLeft) {
    if (tag == layout_.language()) return;
    layout_.setLanguage(tag, rightToLeft);
    // The key does not contain the language, so entries kept here would be found again with the
    // old layout.
    while (!entries_.empty())
        evictOne();
}

// The list must not be empty. The map entry goes before the list node, as the key is read from
// that node.
void TextCache::evictOne() {
    Entry& last = entries_.back();
    bytes_ -= pixelBytes(last.image);
    atlas_.release(last.slot);
    deleteTexture(last.own);
    byKey_.erase(last.key);
    entries_.pop_back();
}

bool TextCache::makeRoom(glm::ivec2 size, UiAtlas::Slot& slot) {
    const std::size_t bytes =
        static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4;
    while (!entries_.empty() && (entries_.size() >= capacity_ || bytes_ + bytes > kMaxBytes))
        evictOne();
    // Fails only once the cache is empty, so a label that fits no page first pushes out the
    // others.
    for (;;) {
        slot = atlas_.allocate(size, kMargin);
        if (slot.valid() || entries_.empty()) return slot.valid();
        evictOne();
    }
}

const AtlasImage* TextCache::get(std::string_view text, int pixelSize, glm::ivec2 box,
                                 float alignX) {
    if (text.empty() || !ready() || pixelSize <= 0 || box.x <= 0 || box.y <= 0) return nullptr;
    // Built in place: labels are looked up every frame and should not allocate.
    std::string& key = keyBuffer_;
    key.clear();
    const int align = static_cast<int>(std::lround(alignX * 2.0f));  // left, centre, right
    key.append(std::to_string(pixelSize)).append(1, 'x').append(std::to_string(box.x));
    key.append(1, 'x').append(std::to_string(box.y)).append(1, 'a').append(std::to_string(align));
    // Size 24 in a 200 by 40 box, centred, gives "24x200x40a1", then the separator and the text.
    key.append(1, '\x1f').append(text);
    if (auto it = byKey_.find(key); it != byKey_.end()) {
        // Splicing relinks the node without moving it, so the map's iterators and image pointers
        // handed out earlier stay valid.
        entries_.splice(entries_.begin(), entries_, it->second);
        // A text that drew nothing is remembered too, and answers null without being rendered
        // again.
        return it->second->image.texture != 0 ? &it->second->image : nullptr;
    }
    Entry entry{key, {}, {}, {}};
    if (SDL_Surface* s = layout_.render(text, pixelSize, box, alignX)) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(s);
        if (rgba == nullptr) {
            log::error(std::string("cannot convert a label for drawing: ") + SDL_GetError());
        } else if (makeRoom({rgba->w, rgba->h}, entry.slot)) {
            SDL_LockSurface(rgba);
            atlas_.upload(entry.slot, rgba->pixels, rgba->pitch / 4);
            SDL_UnlockSurface(rgba);
            entry.image = atlas_.image(entry.slot);
        } else {
            // Larger than a page, or the pages are full of pictures: drawn in a batch of its own.
            entry.own = uploadSurface(rgba);
            entry.image = {entry.own.id, entry.own.width, entry.own.height};
        }
        if (rgba != nullptr) SDL_FreeSurface(rgba);
    }
    // Matters for entries that skipped makeRoom because they have no pixels: they still count
    // towards the capacity.
    while (!entries_.empty() &&
           (entries_.size() >= capacity_ || bytes_ + pixelBytes(entry.image) > kMaxBytes))
        evictOne();
    bytes_ += pixelBytes(entry.image);
    entries_.push_front(std::move(entry));
    // Uses the buffer's key, since the entry's own was moved into the list.
    byKey_.emplace(key, entries_.begin());
    return entries_.front().image.texture != 0 ? &entries_.front().image : nullptr;
}

}  // namespace engine
