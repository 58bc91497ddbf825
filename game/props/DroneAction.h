#pragma once
// A hovering drone: its local y rises to 0.5 in 5 s and sinks back to 0 in 5 s, forever. The
// easing is asked for under a key the tweens do not know, so it is their default (ease-out
// exponential): the drone darts and then settles.

#include "engine/core/Component.h"

namespace game {

class DroneAction : public engine::Component {
public:
    static void describe(engine::TypeBuilder<DroneAction>& t);

    void onStart() override;

    // The rise to 0.5; its end starts DownMove.
    void UpMove();
    // The sink to 0; its end starts UpMove.
    void DownMove();

private:
    void leg(float y, const char* next);
};

}  // namespace game
