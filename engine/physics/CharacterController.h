#pragma once
// An upright capsule moved by code, not by forces: move() goes as far as it can and slides
// along what it meets. It is a collider too (rays, overlaps and bodies see it) and never part
// of a rigid body. The capsule stays vertical whatever the object's rotation; its centre is
// the object's position plus the rotated, scaled `center`.

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// Where the last move touched something, as bits.
enum CollisionFlags : std::uint32_t {
    kCollidedNone = 0,
    kCollidedSides = 1u << 0,
    kCollidedAbove = 1u << 1,
    kCollidedBelow = 1u << 2,
};

class CharacterController : public Collider {
public:
    static void describe(TypeBuilder<CharacterController>& t);

    // Moves by `motion` (world units): blocked by solid colliders, sliding along walls and
    // floors; ground flatter than slopeLimit carries it, steeper ground acts as a wall.
    // Without physics the object just moves. Returns the collision flags of this move.
    std::uint32_t move(const glm::vec3& motion);

    // The last move touched ground below.
    bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }
    std::uint32_t collisionFlags() const { return flags_; }
    // The distance the last move covered, over the frame time it ran in (0 while paused).
    const glm::vec3& velocity() const { return velocity_; }

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    float slopeLimit() const { return slopeLimit_; }
    void setSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float offset) { stepOffset_ = offset; }
    // The gap kept between the capsule and what it rests against.
    float skinWidth() const { return skinWidth_; }
    void setSkinWidth(float width) { skinWidth_ = width; }

    float volume(const glm::vec3& worldScale) const override;
    bool standsAlone() const override { return true; }

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& worldScale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;  // kept for scenes that author it; steps are not climbed
    float skinWidth_ = 0.02f;
    std::uint32_t flags_ = kCollidedNone;
    glm::vec3 velocity_{0.0f};
};

}  // namespace engine
