#pragma once
// Routes touches to UI elements and answers "what is under this point". Installed after the
// input service, it runs in the same input phase of every frame, right after input has applied
// its events.
//
// Draw order (DrawOrder.h), which is also touch order: canvases by sortOrder, then tree order; in a
// canvas, later elements (depth first, later siblings) lie above earlier ones. A touch goes to
// the topmost visible raycast-target graphic under it, then to the nearest object upwards from
// that graphic with a pointer handler (a button, a text input, ...; see PointerHandler.h).

#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Handle.h"
#include "engine/ui/UiRect.h"

namespace engine {

class World;
class GameObject;
class Component;
class Graphic;

class UiSystem {
public:
    // Installs the UI service in `world`; installs input first when it is missing.
    static UiSystem& install(World& world);
    static UiSystem* find(World& world);

    explicit UiSystem(World& world);

    // The topmost visible raycast-target graphic at a screen point (pixels, origin top left).
    Graphic* raycast(glm::vec2 screenPoint) const;
    // Every visible raycast-target graphic at a screen point, topmost first.
    std::vector<Graphic*> raycastAll(glm::vec2 screenPoint) const;
    // The object a touch at that point would press (the one with the pointer handlers), or null.
    GameObject* pressTargetAt(glm::vec2 screenPoint) const;
    // True when the touch of that finger is over a UI graphic that takes touches.
    bool isPointerOverUi(int fingerId = 0) const;

    // The topmost visible, active element named `name` (an object with a rectangle under a
    // canvas and a non-empty on-screen area), or null.
    GameObject* findVisibleElement(std::string_view name) const;
    // Its rectangle on the screen in pixels.
    UiRect screenRectOf(const GameObject& element) const;
    // The part of `rect` inside a screen of `screen` pixels; empty when none is.
    static UiRect visiblePart(const UiRect& rect, glm::vec2 screen);

    glm::vec2 screenSize() const;

    // Applies this frame's touches: the frame hook calls it.
    void processTouches();

private:
    // Calls `fn` for every UI element in draw order (bottom first).
    void forEachInDrawOrder(const std::function<void(GameObject&)>& fn) const;
    // Calls `fn` for every visible raycast-target graphic at the point, bottom first.
    void forEachHit(glm::vec2 screenPoint, const std::function<void(Graphic&)>& fn) const;

    World& world_;
    struct Press {
        Handle<GameObject> object;
        glm::vec2 at{0.0f};
    };
    std::unordered_map<int, Press> pressed_;  // by finger
};

}  // namespace engine
