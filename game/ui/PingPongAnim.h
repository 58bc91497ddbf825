#pragma once
// A pulse: `delay` seconds after the element becomes active, it scales up to ScaleVal and back
// for ever at AnimSpeed. Still when the player asked for reduced motion.

#include "engine/core/Component.h"

namespace game {

class PingPongAnim : public engine::Component {
public:
    float AnimSpeed = 1.0f;  // scale units per second
    float ScaleVal = 1.1f;   // the scale at the top of each pulse
    float delay = 0.0f;      // seconds before the pulsing starts

    static void describe(engine::TypeBuilder<PingPongAnim>& t);

    void onEnable() override;
    void TweenButton();
};

}  // namespace game
