/*
 * Flattens the world's UI into one list of draw items. Each build walks the elements in draw
 * order, works out their rectangles for the given screen and turns visible images and labels into
 * items, so position in the list is what puts one above another. The list is a member overwritten
 * on each build, so the returned reference shows the newest result, not a snapshot.
 */
#include "engine/ui/UiOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Alignments run left to right, then top to bottom: a column and a row of three.
glm::vec2 alignOf(TextAnchor anchor) {
    const int a = static_cast<int>(anchor);
    const int column = a % 3;
    const int row = a / 3;  // whole rows: the division is meant to drop the column
    // MiddleRight is 5: column 2, row 1, which gives (1.0, 0.5), the right edge at half height.
    return {static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f};
}

}  // namespace

const Overlay& UiOverlay::build(const World& world, glm::ivec2 screenSize) {
    // Items are reused in place so their strings keep their storage from frame to frame.
    std::size_t used = 0;
    // Hands out the next slot reset to defaults. The two strings are moved out before the reset
    // and put back cleared, since assigning a fresh item would drop their buffers. The reference
    // holds only until the next call, which may grow the list and move its items.
    auto next = [&]() -> OverlayItem& {
        if (used == items_.size()) items_.emplace_back();
        OverlayItem& item = items_[used++];
        std::string sprite = std::move(item.sprite), text = std::move(item.text);
        item = OverlayItem{};
        sprite.clear();
        text.clear();
        item.sprite = std::move(sprite);
        item.text = std::move(text);
        return item;
    };
    if (screenSize.x > 0 && screenSize.y > 0) {
        const glm::vec2 screen{screenSize};
        forEachInDrawOrder(world, canvases_, [&](GameObject& object) {
            const auto* rt = object.getComponent<RectTransform>();
            if (rt == nullptr) return;
            const Canvas* canvas = rt->canvas();
            const float scale = canvas ? canvas->scaleFactor(screen) : 1.0f;
            // Components are taken in their order on the object, so an image listed before a text
            // lies beneath it.
            for (std::size_t i = 0; i < object.componentCount(); ++i) {
                Component& c = object.component(i);
                if (const auto* image = dynamic_cast<const Image*>(&c)) {
                    const UiRect rect = rt->screenRect(screen);
                    const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
                    // Skipped images leave before next() is called; a slot taken too early would
                    // stay in the list as a blank item.
                    if (!image->isVisible() || rect.empty() || fill <= 0.0f) continue;
                    OverlayItem& item = next();
                    item.min = rect.min;
                    item.size = rect.size;
                    item.color = image->color;
                    item.sprite = image->sprite;
                    item.fill = fill;
                    item.border = image->border();
                    item.borderScale = scale;
                    item.source = Handle<GameObject>(&object);
                } else if (const auto* text = dynamic_cast<const Text*>(&c)) {
                    if (!text->isVisible() || text->text.empty()) continue;
                    const UiRect rect = rt->screenRect(screen);
                    // A label grows and shrinks with its element: none while it is scaled to
                    // nothing, as a button growing into view.
                    const float grown = std::abs(object.transform().lossyScale().y);
                    if (rect.empty() || grown <= 0.0f) continue;
                    OverlayItem& item = next();
                    item.kind = OverlayItem::Kind::Text;
                    item.min = rect.min;
                    item.size = rect.size;
                    item.color = text->color;
                    item.text = text->text;
                    const float pixels = static_cast<float>(text->fontSize) * scale * grown;
                    // Font size 40 at canvas scale 0.5 on an element grown to 1.5 gives 30 pixels.
                    // Tiny results are held at 1, so a label just growing into view never asks for
                    // size 0.
                    item.pixelSize = std::max(1, static_cast<int>(std::lround(pixels)));
                    item.align = alignOf(text->alignment);
                    item.source = Handle<GameObject>(&object);
                }
            }
        });
    }
    // Cuts off items left from a longer earlier build; with an empty screen nothing was used, so
    // the list becomes empty.
    items_.resize(used);
    return items_;
}

}  // namespace engine
