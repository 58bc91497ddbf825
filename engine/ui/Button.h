#pragma once
// A pressable element. Touches reach it through the graphics of its object and its children;
// a press that is released over the same button clicks it: the authored handlers run in order,
// then the runtime listeners, and a "button" trace event names the button. With a target image
// and sprites set, the image shows the pressed sprite while pressed and the disabled sprite
// while not interactable (set through setInteractable).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Image;

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    Event onClick;
    Handle<Image> targetGraphic;
    std::string pressedSprite;
    std::string disabledSprite;

    static void describe(TypeBuilder<Button>& t);

    // Runs the click as a release over the button would. Does nothing when not interactable or
    // not active and enabled.
    void click();
    // Also swaps to or from the disabled sprite.
    void setInteractable(bool value);
    bool isPressed() const { return pressed_; }

    void onDisable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerClick(const PointerEvent& e) override;

private:
    void release();
    std::string savedSprite_;  // what the image showed before a swap
    bool swapped_ = false;
    bool pressed_ = false;
};

}  // namespace engine
