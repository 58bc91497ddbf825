/*
 * Makes one throw for a thrower that calls it on a timer, then moves the thrower on to its next
 * bottle or stops the timer. The bundle t is passed by value but holds references, so changes to
 * currValue and currentBottle land in the thrower's own fields and carry over to its next call.
 */
#include "game/props/BottleThrow.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/GameManager.h"

namespace game {

void throwNextBottle(engine::Component& thrower, BottleThrow t) {
    GameManager* level = GameManager::Instance.get();
    if (level == nullptr || level->Check_GameState != GameManager::GameStates::InGame) return;
    const int count = static_cast<int>(t.bottles.size());
    // Also catches an empty list: with count 0, currValue 0 is already out of range.
    if (t.currValue < 0 || t.currValue >= count) {
        engine::log::warn("BottlesThrow:: no bottle to throw on " + thrower.gameObject().name());
        thrower.cancelInvoke("JumpOver");
        return;
    }
    if (engine::GameObject* bottle = t.bottles[static_cast<std::size_t>(t.currValue)].get()) {
        bottle->setActive(true);
        t.currentBottle = bottle;
        engine::Rigidbody* body = bottle->getComponent<engine::Rigidbody>();
        if (body == nullptr) body = &bottle->addComponent<engine::Rigidbody>();
        body->addRelativeForce(t.lift);
        body->addRelativeForce(t.side);
    } else {
        engine::log::warn("BottlesThrow:: bottle " + std::to_string(t.currValue) + " is missing");
    }
    // A missing bottle still uses up its turn. With three bottles currValue goes 0, 1, 2 and stays
    // at 2 once the timer is cancelled.
    if (t.currValue == count - 1) {
        thrower.cancelInvoke("JumpOver");
        engine::log::debug(" CancelINvoke :: Out of Bottles");
    } else {
        ++t.currValue;
        engine::log::debug("currValue:" + std::to_string(t.currValue) +
                           " :: Bottles:" + std::to_string(count));
    }
}

}  // namespace game
