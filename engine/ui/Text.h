#pragma once
// A text label.

#include <array>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// The order matters: UiOverlay takes value % 3 as the column and value / 3 as the row, so
// LowerCenter (7) becomes column 1, row 2.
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
    // A word id of the text store: the label then shows that word in the current language, from
    // its start and whenever the language is set. Empty for text the game writes itself.
    std::string word;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;

    Text() { raycastTarget = false; }  // labels rarely take touches; their buttons do

    static void describe(TypeBuilder<Text>& t);
    void onStart() override { retext(); }

    // Shows `word` in the current language; nothing without a word or a store of words.
    void retext();
};

}  // namespace engine
