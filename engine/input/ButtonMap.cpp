/*
 * Finds bindings by exact, case-sensitive name with a linear scan and builds the desktop layout. A
 * returned pointer aims into the map's own vectors, so it holds only until they change; an unknown
 * name gives null.
 */
#include "engine/input/ButtonMap.h"

namespace engine {

const ButtonBinding* ButtonMap::findButton(std::string_view name) const {
    for (const ButtonBinding& b : buttons) {
        if (b.name == name) return &b;
    }
    return nullptr;
}

const AxisBinding* ButtonMap::findAxis(std::string_view name) const {
    for (const AxisBinding& a : axes) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

ButtonMap ButtonMap::defaults() {
    ButtonMap map;
    map.buttons = {
        {"Fire1", {"Mouse0", "LeftControl"}},
        {"Fire2", {"Mouse1", "LeftAlt"}},
        {"Aim", {"Mouse1"}},
        {"Reload", {"R"}},
        {"ThrowGrenade", {"G"}},
        {"Melee", {"V"}},
        {"Special", {"F"}},
        {"Crouch", {"C"}},
        {"Jump", {"Space"}},
    };
    // Field order is name, negative keys, positive keys, mouseX, mouseY; swapping the key lists
    // would flip the axis.
    map.axes = {
        {"Horizontal", {"A", "Left"}, {"D", "Right"}, false, false},
        {"Vertical", {"S", "Down"}, {"W", "Up"}, false, false},
        {"Mouse X", {}, {}, true, false},
        {"Mouse Y", {}, {}, false, true},
    };
    return map;
}

}  // namespace engine
