/*
 * Gives each rigid body found below the object one starting velocity and spin, then leaves the
 * motion to physics.
 */
#include "game/weapon/Shatter.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void Shatter::describe(engine::TypeBuilder<Shatter>& t) {
    t.field("speed", &Shatter::speed);
    t.field("lift", &Shatter::lift);
    t.field("spin", &Shatter::spin);
}

void Shatter::onStart() {
    engine::Random& random = world().random();
    const glm::vec3 centre = transform().position();
    for (engine::Rigidbody* body : gameObject().getComponentsInChildren<engine::Rigidbody>()) {
        glm::vec3 out = body->transform().position() - centre;
        // A piece at the centre goes straight up.
        out = glm::length(out) > 1e-4f ? glm::normalize(out) : glm::vec3(0.0f, 1.0f, 0.0f);
        // At the default speed of 2.5 a piece leaves at 1.5 to 3.5 metres per second, before the
        // lift is added.
        const float pace = speed * random.range(0.6f, 1.4f);
        body->setVelocity(out * pace + glm::vec3(0.0f, lift, 0.0f));
        // The axis is not normalised, so its length varies the rate of the tumble as well as its
        // direction.
        const glm::vec3 axis{random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f),
                             random.range(-1.0f, 1.0f)};
        body->setAngularVelocity(axis * spin);
    }
}

}  // namespace game
