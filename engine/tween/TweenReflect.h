/*
 * Specialises EnumTraits for Ease and LoopType, giving each enum a type name and a constexpr list
 * of name and number pairs. The names are spelt as in Ease.cpp and TweenParams.cpp, so both ways
 * of reading a name agree. The numbers repeat the enumerators' values by hand, so a change to
 * either enum has to be made here too.
 */
#pragma once
// Lets components keep eases and loop types as authored fields: scene files name them
// ("easeOutBack", "pingPong") or give their numbers.

#include <array>
#include <string_view>

#include "engine/core/Reflect.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenParams.h"

template <>
struct engine::EnumTraits<engine::Ease> {
    static constexpr std::string_view name = "Ease";
    // 33 rows, numbered 0 to 32 like Ease itself; a new ease needs a row here and its name at the
    // same position in Ease.cpp.
    static constexpr std::array<engine::EnumEntry, 33> entries{{
        {"easeInQuad", 0},      {"easeOutQuad", 1},       {"easeInOutQuad", 2},
        {"easeInCubic", 3},     {"easeOutCubic", 4},      {"easeInOutCubic", 5},
        {"easeInQuart", 6},     {"easeOutQuart", 7},      {"easeInOutQuart", 8},
        {"easeInQuint", 9},     {"easeOutQuint", 10},     {"easeInOutQuint", 11},
        {"easeInSine", 12},     {"easeOutSine", 13},      {"easeInOutSine", 14},
        {"easeInExpo", 15},     {"easeOutExpo", 16},      {"easeInOutExpo", 17},
        {"easeInCirc", 18},     {"easeOutCirc", 19},      {"easeInOutCirc", 20},
        {"linear", 21},         {"spring", 22},           {"easeInBounce", 23},
        {"easeOutBounce", 24},  {"easeInOutBounce", 25},  {"easeInBack", 26},
        {"easeOutBack", 27},    {"easeInOutBack", 28},    {"easeInElastic", 29},
        {"easeOutElastic", 30}, {"easeInOutElastic", 31}, {"punch", 32},
    }};
};

template <>
struct engine::EnumTraits<engine::LoopType> {
    static constexpr std::string_view name = "LoopType";
    static constexpr std::array<engine::EnumEntry, 3> entries{{
        {"none", 0},
        {"loop", 1},
        {"pingPong", 2},
    }};
};
