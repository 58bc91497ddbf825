#pragma once
// What a component answers when a pointer (a finger, or the mouse as finger 0) acts on its
// element. A touch goes to the nearest object, from the topmost graphic under it upwards, that
// has an active pointer handler; every handler on that object gets the events of that touch:
// down when it starts, drag while it moves, up when it ends wherever it ends, and click when it
// ends over the same object.

#include <glm/vec2.hpp>

namespace engine {

struct PointerEvent {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin top left
    glm::vec2 delta{0.0f};          // since the last frame
    glm::vec2 pressPosition{0.0f};  // where the touch started
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent& e) { (void)e; }
    virtual void onPointerDrag(const PointerEvent& e) { (void)e; }
    virtual void onPointerUp(const PointerEvent& e) { (void)e; }
    virtual void onPointerClick(const PointerEvent& e) { (void)e; }
};

}  // namespace engine
