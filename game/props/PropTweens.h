#pragma once
// What the prop motions share: the world's tween service, looked up once per leg, and the
// linear leg along x that the carts roll to and fro with.

#include "engine/core/Handle.h"

namespace engine {
class Component;
class GameObject;
class Tweens;
}  // namespace engine

namespace game {

// The tween service of the component's world, or null (logged) in a world without one: the
// prop then stands still.
engine::Tweens* propTweens(engine::Component& c, const char* who);

// Moves `obj` along the world x to `x` in `seconds` at an even speed, then calls `next` on the
// mover's object. A missing object is logged and nothing moves.
void legAlongX(engine::Component& mover, const engine::Handle<engine::GameObject>& obj, float x,
               float seconds, const char* next, const char* who);

}  // namespace game
