#pragma once
// A scroll bar: a value from 0 to 1 that a drag along its track changes, with an optional
// handle whose anchors follow the value (covering `size` of the track).

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class RectTransform;

enum class ScrollDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumTraits<ScrollDirection> {
    static constexpr std::string_view name = "ScrollDirection";
    static constexpr std::array<EnumEntry, 4> entries{{
        {"LeftToRight", 0},
        {"RightToLeft", 1},
        {"BottomToTop", 2},
        {"TopToBottom", 3},
    }};
};

class Scrollbar : public Component, public PointerHandler {
public:
    float value = 0.0f;
    float size = 0.2f;  // fraction of the track the handle covers
    ScrollDirection direction = ScrollDirection::LeftToRight;
    bool interactable = true;
    Handle<RectTransform> handleRect;
    Event onValueChanged;

    static void describe(TypeBuilder<Scrollbar>& t);

    // Clamped to 0..1; runs onValueChanged when the value changes.
    void setValue(float v);

    void onCreate() override;
    void onPointerDrag(const PointerEvent& e) override;

private:
    void placeHandle();
};

}  // namespace engine
