#include "game/props/PropTweens.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"

namespace game {

engine::Tweens* propTweens(engine::Component& c, const char* who) {
    engine::Tweens* tweens = engine::Tweens::find(c.world());
    if (tweens == nullptr) engine::log::debug(std::string(who) + ":: no tweens in this world");
    return tweens;
}

}  // namespace game
