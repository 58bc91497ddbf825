#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Linear RGBA, each channel 0..1. Authored as [r, g, b, a] or "#rrggbb[aa]".
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

// "#rrggbb" or "#rrggbbaa" (hex digits in either case); nothing for anything else.
std::optional<Color> colorFromHex(std::string_view text);

}  // namespace engine
