#pragma once
// A live grenade: `fuse` seconds after it starts it bursts into a copy of `explosion` where it
// is and is gone.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class GrenadeFuse : public engine::Component {
public:
    float fuse = 1.6f;                             // seconds from start to the burst
    engine::Handle<engine::GameObject> explosion;  // template

    static void describe(engine::TypeBuilder<GrenadeFuse>& t);

    void onStart() override;
    void Burst();
};

}  // namespace game
