#pragma once
// Removes its object `time` seconds of game time after it starts.

#include "engine/core/Component.h"

namespace game {

class SelfDestroy : public engine::Component {
public:
    float time = 0.0f;  // seconds from start until the object goes

    static void describe(engine::TypeBuilder<SelfDestroy>& t);

    void onStart() override;

    // The end of `time`.
    void DestroyObj();
};

}  // namespace game
