#pragma once
// Something drawn on a canvas. A graphic with raycastTarget set takes touches over its
// rectangle and hides whatever lies under it from them.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    static void describe(TypeBuilder<Graphic>& t);

    // Shown: enabled, active and not fully transparent.
    bool isVisible() const { return isActiveAndEnabled() && color.a > 0.0f; }
};

}  // namespace engine
