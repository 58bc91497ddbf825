#pragma once
// Throws the bottles of _Bottes one by one while the level is in play: the first 2 s after it
// starts, then one every 3 s. Each bottle is shown, given a rigid body and pushed by the
// thrower's up axis × Thrust and its right axis × RightForce, both taken in the
// bottle's own axes. A call that comes due out of play throws nothing.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class BottlesThrowRight : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> _Bottes;
    // Newtons up and rightwards on each bottle, for one physics step.
    float Thrust = 0.0f;
    float RightForce = 0.0f;
    engine::Handle<engine::GameObject> CurrentBottle;
    int currValue = 0;  // the next bottle to throw

    static constexpr float kFirstThrow = 2.0f;
    static constexpr float kInterval = 3.0f;

    static void describe(engine::TypeBuilder<BottlesThrowRight>& t);

    void onStart() override;

    // One due throw (repeated by a timed call).
    void JumpOver();
};

}  // namespace game
