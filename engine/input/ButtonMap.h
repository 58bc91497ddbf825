#pragma once
// The one table that maps the game's named virtual buttons and axes to keys and mouse buttons.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ButtonBinding {
    std::string name;               // "Fire1"
    std::vector<std::string> keys;  // key names ("Space", "R"); "Mouse0".."Mouse2" for the mouse
};

// An axis reads -1 while a negative key is held, +1 for a positive one, 0 for both or neither.
// A mouse axis ("Mouse X", "Mouse Y") reads the pointer's movement this frame instead.
struct AxisBinding {
    std::string name;
    std::vector<std::string> negative;
    std::vector<std::string> positive;
    bool mouseX = false;
    bool mouseY = false;
};

struct ButtonMap {
    std::vector<ButtonBinding> buttons;
    std::vector<AxisBinding> axes;

    const ButtonBinding* findButton(std::string_view name) const;
    const AxisBinding* findAxis(std::string_view name) const;

    // The desktop layout: Fire1 on the left mouse button and Left Ctrl, Aim and Fire2 on the
    // right mouse button, WASD for Horizontal/Vertical, and so on.
    static ButtonMap defaults();
};

}  // namespace engine
