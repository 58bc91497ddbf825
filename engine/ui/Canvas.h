#pragma once
// The root of a UI: everything below it is laid out in reference units (1920x1080 by default)
// and scaled to the screen, blending between matching its width and its height.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
    int sortOrder = 0;                // higher canvases draw and take touches above lower ones

    static void describe(TypeBuilder<Canvas>& t);

    // Screen pixels per reference unit for a screen of `screenSize` pixels.
    float scaleFactor(glm::vec2 screenSize) const;
    // The canvas's own rectangle in reference units, origin bottom left.
    UiRect rect(glm::vec2 screenSize) const;
};

}  // namespace engine
