/*
 * Starts an endless scale pulse a set delay after the element is enabled; onEnable schedules
 * TweenButton by its registered name, and TweenButton starts the tween.
 */
#include "game/ui/PingPongAnim.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/state/MotionChoice.h"

namespace game {

void PingPongAnim::describe(engine::TypeBuilder<PingPongAnim>& t) {
    t.field("AnimSpeed", &PingPongAnim::AnimSpeed);
    t.field("ScaleVal", &PingPongAnim::ScaleVal);
    t.field("delay", &PingPongAnim::delay);
    t.method("TweenButton", &PingPongAnim::TweenButton);
}

void PingPongAnim::onEnable() {
    if (gameObject().activeInHierarchy()) invoke("TweenButton", delay);
}

void PingPongAnim::TweenButton() {
    engine::Tweens* tweens = engine::Tweens::find(world());
    // The motion preference is read once the delay has run out, so this check has no effect on a
    // pulse already running.
    if (tweens == nullptr || MotionChoice::reduced(world())) return;
    engine::TweenParams params;
    params.speed = AnimSpeed;
    params.loop = engine::LoopType::PingPong;
    tweens->scaleTo(gameObject(), engine::Axes::x(ScaleVal).withY(ScaleVal), params);
}

}  // namespace game
