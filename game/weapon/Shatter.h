#pragma once
// On a broken copy: when it starts, every rigid body below it flies out from its centre with a
// little lift and a tumble, so the pieces burst apart wherever the copy was turned.

#include "engine/core/Component.h"

namespace game {

class Shatter : public engine::Component {
public:
    float speed = 2.5f;  // metres per second outwards, varied by up to 40 % per piece
    float lift = 1.5f;   // metres per second upwards on top
    float spin = 12.0f;  // radians per second at most, about a random axis

    static void describe(engine::TypeBuilder<Shatter>& t);

    void onStart() override;
};

}  // namespace game
