#pragma once
// A button's answer to a touch: on the press it shrinks to 90 % in 0.1 s and bounces back to
// full size over the next 0.25 s, whether or not the finger is still down. It runs in real time,
// so the buttons of the pause page answer too.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class ButtonClickEffect : public engine::Component, public engine::PointerHandler {
public:
    static constexpr float kPressedScale = 0.9f;
    static constexpr float kShrinkSeconds = 0.1f;
    static constexpr float kReturnSeconds = 0.25f;

    engine::Handle<engine::GameObject> _obj;
    engine::Handle<engine::Image> _img;  // authored with the button; not read

    static void describe(engine::TypeBuilder<ButtonClickEffect>& t);

    void onStart() override;
    void onPointerDown(const engine::PointerEvent& e) override;
};

}  // namespace game
