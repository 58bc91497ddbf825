/*
 * Starts linear tweens for props that shuttle along x. legAlongX resolves the object first and
 * then asks propTweens for the world's tween service; either one missing ends the call before a
 * tween exists, so `next` is not called.
 */
#include "game/props/PropTweens.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"

namespace game {

engine::Tweens* propTweens(engine::Component& c, const char* who) {
    engine::Tweens* tweens = engine::Tweens::find(c.world());
    if (tweens == nullptr) engine::log::debug(std::string(who) + ":: no tweens in this world");
    return tweens;
}

void legAlongX(engine::Component& mover, const engine::Handle<engine::GameObject>& obj, float x,
               float seconds, const char* next, const char* who) {
    engine::GameObject* moved = obj.get();
    if (moved == nullptr) {
        engine::log::warn(std::string(who) + ":: no object to move on " +
                          mover.gameObject().name());
        return;
    }
    engine::Tweens* tweens = propTweens(mover, who);
    if (tweens == nullptr) return;
    // Completion goes to the mover's object, not to the moved one, so `next` has to name a method
    // found there.
    tweens->moveTo(*moved, {{"x", x},
                            {"time", seconds},
                            {"easetype", "linear"},
                            {"oncomplete", next},
                            {"oncompletetarget", &mover.gameObject()}});
}

}  // namespace game
