#pragma once
// Square RGBA texture pages that the interface's pictures and labels are packed into, so that
// consecutive quads share a texture and draw as one batch. Images go on shelves (rows of one
// height); a shelf whose images have all been released starts again from its left end. Needs a
// current GL context for its whole life.

#include <cstddef>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// Where an image lies in a texture: the whole of it by default.
struct AtlasImage {
    unsigned int texture = 0;
    int width = 0;  // pixels
    int height = 0;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
};

class UiAtlas {
public:
    struct Slot {
        int page = -1;
        int shelf = -1;
        glm::ivec2 at{0};    // the image's top-left texel, inside its margin
        glm::ivec2 size{0};  // the image alone
        int margin = 0;
        bool valid() const { return page >= 0; }
    };

    // Pages of `pageSize` texels square, at most `maxPages` of them (made as they are needed).
    UiAtlas(int pageSize, int maxPages);
    ~UiAtlas();
    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;

    // Room for `size` texels with `margin` texels free around them; an invalid slot when no
    // page has room and no more pages may be made.
    Slot allocate(glm::ivec2 size, int margin);
    // The slot's texels may be given out again once every image of its shelf is released.
    void release(const Slot& slot);
    // Copies `rgba` (rows of `rowLength` pixels, first row on top) into the slot.
    void upload(const Slot& slot, const void* rgba, int rowLength);
    // Copies the whole of `texture` (width x height) into the slot, and its edge texels out into
    // the slot's margin, so that filtering at its edges reads what clamping to them would.
    void copyTexture(const Slot& slot, unsigned int texture);
    AtlasImage image(const Slot& slot) const;

    // Called before texels that were already drawn from are given out again: quads queued
    // but not yet drawn may still point at them.
    void onReuse(std::function<void()> flush) { onReuse_ = std::move(flush); }

    int pageSize() const { return pageSize_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    std::size_t bytes() const;

private:
    struct Shelf {
        int page = 0;
        int y = 0;
        int height = 0;
        int x = 0;            // next free column
        int live = 0;         // images not yet released
        bool reused = false;  // emptied since onReuse_ was last called for it
    };
    bool addPage();
    Slot place(std::size_t shelf, glm::ivec2 size, int margin);

    int pageSize_;
    int maxPages_;
    std::vector<unsigned int> pages_;  // texture ids
    std::vector<int> pageTop_;         // first row not yet taken by a shelf, per page
    std::vector<Shelf> shelves_;
    std::function<void()> onReuse_;
    unsigned int readFramebuffer_ = 0;
    unsigned int drawFramebuffer_ = 0;
};

}  // namespace engine
