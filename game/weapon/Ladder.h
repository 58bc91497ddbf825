#pragma once
// A ladder the player's body can climb: a box (its `size`, centred on the object, in the
// object's axes) in which the body climbs along the object's up axis, facing its forward axis,
// pulled onto the ladder's middle line. The body starts to climb once it leaves the ground in
// the box (a jump onto the ladder) and stops when it leaves the box.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class Ladder : public engine::Component {
public:
    glm::vec3 size{1.0f, 4.0f, 0.6f};  // metres

    static void describe(engine::TypeBuilder<Ladder>& t);

    void onUpdate() override;
    void onDisable() override;

    // Whether `point` (world) lies in the ladder's box.
    bool contains(const glm::vec3& point) const;

private:
    void release();
    bool holding_ = false;
};

}  // namespace game
