#pragma once
// The level's popups and cards appear by growing from nothing to their authored size.

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

// Grows `object` from zero size to its current scale in 0.5 s with a spring. A popup that is
// still growing is left to finish, so showing it twice never shrinks it. Without the tween
// service the object simply appears at its size.
void popIn(engine::GameObject& object);

}  // namespace game
