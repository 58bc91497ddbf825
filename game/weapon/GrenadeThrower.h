#pragma once
// The throw attachment the gun shows on "ThrowGrenade": on "throwstuff" it plays its clip
// "throwAnim" and, part-way through, lets a live grenade go from `releasePoint` along its
// forward axis. Each throw takes one of the player's grenades.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class GrenadeThrower : public engine::Component {
public:
    engine::Handle<engine::GameObject> grenade;  // template
    engine::Handle<engine::GameObject> releasePoint;
    float throwSpeed = 12.0f;  // metres per second along the release point's forward axis
    float throwLift = 3.0f;    // metres per second upwards on top
    float releaseAt = 0.55f;   // fraction of the clip at which the hand opens

    static void describe(engine::TypeBuilder<GrenadeThrower>& t);

    void throwstuff();
    // The hand opens. A timed call, so it happens even when the attachment was hidden first.
    void Release();
};

}  // namespace game
