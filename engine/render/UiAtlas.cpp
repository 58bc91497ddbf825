/*
 * Packs many small images into a few large GL textures by lining them up on shelves. allocate
 * picks or opens a shelf and hands back a slot, upload or copyTexture fills that slot's texels,
 * image turns it into texture coordinates, and release gives it back. Slots refer to shelves and
 * pages by index, which works because neither list ever shrinks or is reordered before
 * destruction. Space comes back a whole shelf at a time, and the reuse callback runs before such a
 * shelf takes its next image.
 */
#include "engine/render/UiAtlas.h"

#include <epoxy/gl.h>

#include <cassert>
#include <limits>

namespace engine {

UiAtlas::UiAtlas(int pageSize, int maxPages) : pageSize_(pageSize), maxPages_(maxPages) {
    assert(pageSize > 0 && maxPages > 0);
}

UiAtlas::~UiAtlas() {
    if (!pages_.empty()) glDeleteTextures(static_cast<GLsizei>(pages_.size()), pages_.data());
    // The framebuffers exist only if copyTexture has run, since it makes them on first use.
    if (readFramebuffer_ != 0) glDeleteFramebuffers(1, &readFramebuffer_);
    if (drawFramebuffer_ != 0) glDeleteFramebuffers(1, &drawFramebuffer_);
}

std::size_t UiAtlas::bytes() const {
    return pages_.size() * static_cast<std::size_t>(pageSize_) *
           static_cast<std::size_t>(pageSize_) * 4;
}

// Adds an empty page, keeping pages_ and pageTop_ the same length because both are indexed by page
// number. The new texture stays bound to GL_TEXTURE_2D, so allocate can change the caller's
// binding.
bool UiAtlas::addPage() {
    if (pageCount() >= maxPages_) return false;
    unsigned int id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Cleared, so the margins between images are transparent.
    const std::vector<unsigned char> clear(
        static_cast<std::size_t>(pageSize_) * static_cast<std::size_t>(pageSize_) * 4, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pageSize_, pageSize_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 clear.data());
    // There is only level 0, and GL's default minifying filter expects mipmaps, so without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pages_.push_back(id);
    pageTop_.push_back(0);
    return true;
}

UiAtlas::Slot UiAtlas::place(std::size_t index, glm::ivec2 size, int margin) {
    Shelf& shelf = shelves_[index];
    if (shelf.reused) {
        // Only the first image after the shelf emptied triggers the callback; later ones go to
        // columns beyond it.
        shelf.reused = false;
        if (onReuse_) onReuse_();
    }
    Slot slot;
    slot.page = shelf.page;
    slot.shelf = static_cast<int>(index);
    slot.at = {shelf.x + margin, shelf.y + margin};
    slot.size = size;
    slot.margin = margin;
    // The margin counts on both sides: a 30 texel wide image with margin 1 moves the next free
    // column on by 32.
    shelf.x += size.x + 2 * margin;
    ++shelf.live;
    return slot;
}

UiAtlas::Slot UiAtlas::allocate(glm::ivec2 size, int margin) {
    const glm::ivec2 outer = size + 2 * margin;
    if (size.x <= 0 || size.y <= 0 || outer.x > pageSize_ || outer.y > pageSize_) return {};
    // The lowest shelf it fits, so that tall shelves are not filled with short images; a shelf
    // much taller than the image is taken only when nothing else has room.
    std::size_t best = shelves_.size();
    int bestHeight = std::numeric_limits<int>::max();
    std::size_t loose = shelves_.size();
    for (std::size_t i = 0; i < shelves_.size(); ++i) {
        const Shelf& s = shelves_[i];
        if (s.height < outer.y || s.x + outer.x > pageSize_) continue;
        // A close fit is at most half as tall again: for an outer height of 20, shelves of 20 to
        // 30 qualify, 31 is loose and 19 was already skipped.
        if (s.height <= outer.y + outer.y / 2) {
            if (s.height < bestHeight) {
                best = i;
                bestHeight = s.height;
            }
        } else if (loose == shelves_.size()) {
            loose = i;
        }
    }
    if (best < shelves_.size()) return place(best, size, margin);
    // A new shelf at the foot of a page, making a page if need be.
    for (int page = 0;; ++page) {
        // The loop ends because a fresh page starts at row 0 and the size check above ensures the
        // image fits there.
        if (page == pageCount() && !addPage()) break;
        if (pageTop_[static_cast<std::size_t>(page)] + outer.y > pageSize_) continue;
        shelves_.push_back(Shelf{page, pageTop_[static_cast<std::size_t>(page)], outer.y});
        pageTop_[static_cast<std::size_t>(page)] += outer.y;
        return place(shelves_.size() - 1, size, margin);
    }
    if (loose < shelves_.size()) return place(loose, size, margin);
    return {};
}

// Gaps on a shelf are not refilled while any image on it is live. Release each slot once, as the
// count cannot tell which image left.
void UiAtlas::release(const Slot& slot) {
    if (!slot.valid()) return;
    Shelf& shelf = shelves_[static_cast<std::size_t>(slot.shelf)];
    assert(shelf.live > 0);
    if (--shelf.live == 0) {
        shelf.x = 0;
        shelf.reused = true;
    }
}

void UiAtlas::upload(const Slot& slot, const void* rgba, int rowLength) {
    assert(slot.valid());
    glBindTexture(GL_TEXTURE_2D, pages_[static_cast<std::size_t>(slot.page)]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot.at.x, slot.at.y, slot.size.x, slot.size.y, GL_RGBA,
                    GL_UNSIGNED_BYTE, rgba);
    // Back to the default, because addPage passes tightly packed rows without setting a row length
    // itself.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void UiAtlas::copyTexture(const Slot& slot, unsigned int texture) {
    assert(slot.valid());
    GLint oldRead = 0, oldDraw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &oldRead);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &oldDraw);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);  // a blit is clipped by it
    if (readFramebuffer_ == 0) glGenFramebuffers(1, &readFramebuffer_);
    if (drawFramebuffer_ == 0) glGenFramebuffers(1, &drawFramebuffer_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer_);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           pages_[static_cast<std::size_t>(slot.page)], 0);
    const int w = slot.size.x, h = slot.size.y, x = slot.at.x, y = slot.at.y;
    const int m = slot.margin;
    auto blit = [](int sx0, int sy0, int sx1, int sy1, int dx0, int dy0, int dx1, int dy1) {
        glBlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    };
    // Source and destination sizes match, so texels copy one to one.
    blit(0, 0, w, h, x, y, x + w, y + h);
    if (m > 0) {
        // Edges, then corners, stretched out over the margin.
        blit(0, 0, 1, h, x - m, y, x, y + h);
        blit(w - 1, 0, w, h, x + w, y, x + w + m, y + h);
        blit(0, 0, w, 1, x, y - m, x + w, y);
        blit(0, h - 1, w, h, x, y + h, x + w, y + h + m);
        blit(0, 0, 1, 1, x - m, y - m, x, y);
        blit(w - 1, 0, w, 1, x + w, y - m, x + w + m, y);
        blit(0, h - 1, 1, h, x - m, y + h, x, y + h + m);
        blit(w - 1, h - 1, w, h, x + w, y + h, x + w + m, y + h + m);
    }
    // Detached so that these framebuffers do not keep the source texture's storage alive after its
    // owner deletes it.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(oldRead));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(oldDraw));
    if (scissor == GL_TRUE) glEnable(GL_SCISSOR_TEST);
}

AtlasImage UiAtlas::image(const Slot& slot) const {
    assert(slot.valid());
    const auto page = static_cast<float>(pageSize_);
    // The margin is left out: on a 256 texel page, a 64 by 32 image at (64, 0) spans (0.25, 0) to
    // (0.5, 0.125).
    return {pages_[static_cast<std::size_t>(slot.page)], slot.size.x, slot.size.y,
            glm::vec2(slot.at) / page, glm::vec2(slot.at + slot.size) / page};
}

}  // namespace engine
