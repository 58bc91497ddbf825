/*
 * Runs a button's clicks and swaps the sprite of its target image. Pointer down swaps in the
 * pressed sprite; pointer up, disabling the component and setInteractable() all end a press
 * through release(). One saved sprite and one flag serve both the pressed and the disabled swap,
 * so a single swap is in force at a time.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/log/Trace.h"
#include "engine/ui/Image.h"

namespace engine {

void Button::describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable);
    t.field("onClick", &Button::onClick);
    t.field("targetGraphic", &Button::targetGraphic);
    t.field("pressedSprite", &Button::pressedSprite);
    t.field("disabledSprite", &Button::disabledSprite);
    t.method("Click", &Button::click);
}

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    trace::emit("button", {{"name", gameObject().name()}});
    // Destroys and scene loads wait for the end of the frame, so the button outlives its handlers.
    onClick.invoke();
}

void Button::setInteractable(bool value) {
    if (value == interactable) return;
    // Must come before interactable changes: release() restores the image only while interactable
    // is still true, and the disabled swap below would otherwise save the pressed sprite as the
    // one to bring back.
    if (pressed_) release();
    interactable = value;
    Image* image = targetGraphic.get();
    if (image == nullptr || disabledSprite.empty()) return;
    if (!interactable) {
        savedSprite_ = image->sprite;
        image->sprite = disabledSprite;
        swapped_ = true;
    } else if (swapped_) {
        image->sprite = savedSprite_;
        swapped_ = false;
    }
}

void Button::onDisable() {
    if (pressed_) release();
}

void Button::onPointerDown(const PointerEvent&) {
    if (!interactable) return;
    pressed_ = true;
    Image* image = targetGraphic.get();
    // A swap already in force keeps its saved sprite; a second finger going down would otherwise
    // save the pressed sprite as the original.
    if (image == nullptr || pressedSprite.empty() || swapped_) return;
    // Whatever the image shows now comes back on release, so code may change it freely.
    savedSprite_ = image->sprite;
    image->sprite = pressedSprite;
    swapped_ = true;
}

void Button::onPointerUp(const PointerEvent&) {
    if (pressed_) release();
}

void Button::onPointerClick(const PointerEvent&) {
    click();
}

void Button::release() {
    pressed_ = false;
    Image* image = targetGraphic.get();
    if (image != nullptr && swapped_ && interactable) {
        image->sprite = savedSprite_;
        swapped_ = false;
    }
}

}  // namespace engine
