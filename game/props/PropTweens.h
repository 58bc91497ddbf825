#pragma once
// What the prop motions share: the world's tween service, looked up once per leg.

namespace engine {
class Component;
class Tweens;
}  // namespace engine

namespace game {

// The tween service of the component's world, or null (logged) in a world without one: the
// prop then stands still.
engine::Tweens* propTweens(engine::Component& c, const char* who);

}  // namespace game
