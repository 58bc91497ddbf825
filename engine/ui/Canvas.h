#pragma once
// The root of a UI: everything below it is laid out in reference units (1920x1080 by default)
// and scaled to the screen. Either the scale blends between matching the screen's width and its
// height, or the canvas expands: the whole reference rectangle fits on every screen shape and
// the canvas grows past it in the direction the screen is longer, so elements anchored to an
// edge or corner move out with it and the centred ones keep their size.

#include <array>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

template <>
struct EnumTraits<ScreenMatchMode> {
    static constexpr std::string_view name = "ScreenMatchMode";
    static constexpr std::array<EnumEntry, 2> entries{{
        {"MatchWidthOrHeight", 0},
        {"Expand", 1},
    }};
};

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height (MatchWidthOrHeight)
    int sortOrder = 0;                // higher canvases draw and take touches above lower ones

    static void describe(TypeBuilder<Canvas>& t);

    // Screen pixels per reference unit for a screen of `screenSize` pixels.
    float scaleFactor(glm::vec2 screenSize) const;
    // The canvas's own rectangle in reference units, origin bottom left.
    UiRect rect(glm::vec2 screenSize) const;

    void onEnable() override;
    void onDisable() override;

private:
    int listSlot_ = -1;  // in the world's canvas list while enabled
};

}  // namespace engine
