#pragma once
// A picture: a sprite (a path inside the asset folder; empty draws a plain rectangle) tinted by
// its colour, drawn up to `fillAmount` of its extent.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    std::string sprite;
    float fillAmount = 1.0f;  // 0 to 1

    static void describe(TypeBuilder<Image>& t);
};

}  // namespace engine
