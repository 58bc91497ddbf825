#include "game/weapon/raycastfire.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/GameManager.h"
#include "game/rewards/Records.h"
#include "game/state/GameEnumsManager.h"
#include "game/weapon/VirusManager.h"

namespace game {
namespace {

// The levels whose bottles hang on ropes that go down with them.
bool ropeLevel(int level) {
    return level == 16 || level == 17;
}

}  // namespace

void raycastfire::describe(engine::TypeBuilder<raycastfire>& t) {
    t.field("force", &raycastfire::force);
    t.field("damage", &raycastfire::damage);
    t.field("range", &raycastfire::range);
    t.field("projectilecount", &raycastfire::projectilecount);
    t.field("inaccuracy", &raycastfire::inaccuracy);
    t.method("fire", &raycastfire::fire);
    t.method("firebullet", &raycastfire::firebullet);
}

void raycastfire::fire() {
    bool broke = false;
    for (int i = 0; i < projectilecount; ++i) {
        // A bottle broken by an earlier ray is scaled to nothing, but the physics scene only
        // sees that at its next sync: without one the next ray would break it again.
        if (broke) {
            if (engine::Physics* physics = engine::Physics::find(world()))
                physics->syncTransforms();
        }
        broke = castOne() || broke;
    }
}

void raycastfire::firebullet() {
    castOne();
}

bool raycastfire::castOne() {
    engine::Physics* physics = engine::Physics::find(world());
    if (physics == nullptr) return false;
    const engine::Transform& t = transform();
    const glm::vec3 forward = t.forward();
    engine::Random& random = world().random();
    const float up = random.range(-inaccuracy, inaccuracy);
    const float right = random.range(-inaccuracy, inaccuracy);
    // Not normalised: the spread is a square around the forward axis at unit distance.
    const glm::vec3 direction = forward + t.up() * up + t.right() * right;

    engine::RaycastHit hit;
    if (!physics->raycast(t.position(), direction, hit, range)) return false;
    if (engine::Rigidbody* body = hit.rigidbody.get()) {
        body->addForceAtPosition(forward * force, hit.point);
    }
    engine::GameObject* target = hit.gameObject();
    if (target == nullptr) return false;
    target->sendMessageUpwards("Damage", damage);

    if (target->compareTag("Untagged")) {
        engine::log::debug("not hit to bottle... " + target->name());
        if (GameManager* level = GameManager::Instance.get()) level->EnableVirusMissSound();
        return false;
    }
    if (!target->compareTag("Bottle")) return false;

    target->transform().setLocalScale(glm::vec3(0.0f));
    if (ropeLevel(GameEnumsManager::currentLevelNumber)) {
        engine::GameObject* rope = target->parent();
        if (rope != nullptr && rope->name() == "HangRope") world().destroy(*rope);
    }
    const VirusManager* virus = target->getComponent<VirusManager>();
    const engine::GameObject* broken = virus != nullptr ? virus->breakableObj.get() : nullptr;
    if (broken != nullptr) {
        // The broken copy is turned by the hit point's coordinates read as Euler degrees: an
        // arbitrary but repeatable tumble for every hit.
        world().instantiate(*broken, hit.point, engine::eulerToQuat(hit.point));
    } else {
        // It still counts: the player saw it go.
        engine::log::warn("raycastfire:: bottle '" + target->name() +
                          "' has no VirusManager with a broken copy");
    }
    if (GameManager* level = GameManager::Instance.get()) {
        level->ShotBottlesCount += 1;
        level->Check_Targets();
    }
    records::bottleBroken(world());
    return true;
}

}  // namespace game
