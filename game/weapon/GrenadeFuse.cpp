/*
 * A timed call, set when the grenade starts, puts an unrotated copy of the explosion template at
 * its position and destroys it.
 */
#include "game/weapon/GrenadeFuse.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void GrenadeFuse::describe(engine::TypeBuilder<GrenadeFuse>& t) {
    t.field("fuse", &GrenadeFuse::fuse);
    t.field("explosion", &GrenadeFuse::explosion);
    t.method("Burst", &GrenadeFuse::Burst);
}

void GrenadeFuse::onStart() {
    invoke("Burst", fuse);
}

void GrenadeFuse::Burst() {
    // Burst can be reached by name too, so a repeated call must not spawn a second blast.
    if (gameObject().isDestroying()) return;
    if (const engine::GameObject* blast = explosion.get()) {
        world().instantiate(*blast, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    world().destroy(gameObject());
}

}  // namespace game
