#include "game/level/PopIn.h"

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace game {

void popIn(engine::GameObject& object) {
    engine::Tweens* tweens = engine::Tweens::find(object.world());
    if (tweens == nullptr) return;
    // A second start mid-way would take the half-grown scale for the authored one.
    if (tweens->count(object, engine::TweenKind::Scale) > 0) return;
    engine::TweenParams params;
    params.time = 0.5f;
    params.ease = engine::Ease::Spring;
    tweens->scaleFrom(object, engine::Axes(glm::vec3(0.0f)), params);
}

}  // namespace game
