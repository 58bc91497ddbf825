#pragma once
// Removes its object on its own: `seconds` after it starts, and, with `afterSound`, as soon as
// the object's audio source has nothing left to play (a one-off sound effect that cleans up
// after itself). Either condition is enough.

#include "engine/core/Component.h"

namespace engine {

class DestroyAfter : public Component {
public:
    float seconds = 0.0f;  // 0 or less: no time limit
    bool afterSound = false;

    static void describe(TypeBuilder<DestroyAfter>& t);

    void onStart() override;
    void onUpdate() override;

    void Expire();
};

}  // namespace engine
