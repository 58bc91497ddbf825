#include "game/ui/ButtonClickEffect.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace game {

void ButtonClickEffect::describe(engine::TypeBuilder<ButtonClickEffect>& t) {
    t.field("_img", &ButtonClickEffect::_img);
}

void ButtonClickEffect::onStart() {
    _obj = engine::Handle<engine::GameObject>(&gameObject());
}

void ButtonClickEffect::onPointerDown(const engine::PointerEvent& /*e*/) {
    engine::GameObject* o = _obj.get();
    engine::Tweens* tweens = engine::Tweens::find(world());
    if (o == nullptr || tweens == nullptr) return;
    // Two scale tweens: the bounce waits out the shrink, then replaces it as it starts.
    // In real time: the pause page's buttons answer while the game stands still.
    engine::TweenParams shrink;
    shrink.time = kShrinkSeconds;
    shrink.ease = engine::Ease::Linear;
    shrink.unscaled = true;
    tweens->scaleTo(*o, glm::vec3(kPressedScale), shrink);
    engine::TweenParams back;
    back.time = kReturnSeconds;
    back.delay = kShrinkSeconds;
    back.ease = engine::Ease::EaseOutBounce;
    back.unscaled = true;
    tweens->scaleTo(*o, glm::vec3(1.0f), back);
}

}  // namespace game
