#pragma once
// A pressable element. Touches reach it through the graphics of its object and its children;
// a press that is released over the same button clicks it: the authored handlers run in order,
// then the runtime listeners, and a "button" trace event names the button.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Button : public Component {
public:
    bool interactable = true;
    Event onClick;

    static void describe(TypeBuilder<Button>& t);

    // Runs the click as a release over the button would. Does nothing when not interactable or
    // not active and enabled.
    void click();
};

}  // namespace engine
