#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/log/Trace.h"

namespace engine {

void Button::describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable);
    t.field("onClick", &Button::onClick);
    t.method("Click", &Button::click);
}

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    trace::emit("button", {{"name", gameObject().name()}});
    // Destroys and scene loads wait for the end of the frame, so the button outlives its handlers.
    onClick.invoke();
}

}  // namespace engine
