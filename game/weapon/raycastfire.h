#pragma once
// The bullet: a ray cast, not a flying projectile. Sits at the gun's muzzle end and casts one ray
// per projectile along its forward axis with a random spread. What it hits is pushed and sent
// "Damage"; a bottle breaks into its broken copy and counts towards the level's quota, and a
// hit on something untagged plays the level's miss sound.

#include "engine/core/Component.h"

namespace game {

class raycastfire : public engine::Component {
public:
    // The gun writes the first five whenever it readies, and the spread every frame.
    float force = 500.0f;     // newtons at the hit point, along the forward axis
    float damage = 50.0f;     // sent with the "Damage" message
    float range = 100.0f;     // metres
    int projectilecount = 1;  // rays per shot
    float inaccuracy = 0.1f;  // half-width of the spread square, metres at one metre ahead

    static void describe(engine::TypeBuilder<raycastfire>& t);

    // `projectilecount` rays in this frame. A bottle broken by one ray is out of the way of the
    // next, so a shotgun blast breaks and counts it once.
    void fire();
    // One ray.
    void firebullet();

private:
    // Returns whether the ray broke a bottle.
    bool castOne();
};

}  // namespace game
