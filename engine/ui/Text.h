#pragma once
// A text label.

#include <array>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumTraits<TextAnchor> {
    static constexpr std::string_view name = "TextAnchor";
    static constexpr std::array<EnumEntry, 9> entries{{
        {"UpperLeft", 0},
        {"UpperCenter", 1},
        {"UpperRight", 2},
        {"MiddleLeft", 3},
        {"MiddleCenter", 4},
        {"MiddleRight", 5},
        {"LowerLeft", 6},
        {"LowerCenter", 7},
        {"LowerRight", 8},
    }};
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // A line wider than the label is cut between characters and ends in "…" (text from outside,
    // which must not spill over its card). Otherwise it spills out of the label.
    bool ellipsis = false;
    // Broken into lines at the label's width; lines below its bottom edge are not drawn.
    bool wrap = false;

    Text() { raycastTarget = false; }  // labels rarely take touches; their buttons do

    static void describe(TypeBuilder<Text>& t);
};

}  // namespace engine
