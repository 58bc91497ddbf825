#pragma once
// A simulated body. Its shape is made of the colliders on its object and below it (down to
// any nested body); it may be added at run time to an object that already has colliders. Its
// centre of mass is the volume-weighted centre of those colliders. A body without colliders
// still falls but touches nothing.
//
// Dynamic bodies move by gravity, forces and contacts, and write their pose to the transform
// after each fixed step; moving their transform teleports them. Kinematic bodies follow their
// transform and push dynamic ones out of the way.
//
// Changes made while the object is inactive (or before physics is installed) keep the
// settings and velocities; forces added then are dropped.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace physics_detail {
struct Impl;
struct Node;
}  // namespace physics_detail

class Rigidbody : public Component {
public:
    static void describe(TypeBuilder<Rigidbody>& t);

    void onEnable() override;
    void onDisable() override;
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    // Linear and angular drag: velocities shrink by 1 / (1 + drag * dt) every step.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);
    // Spin is capped to this many radians per second (7 unless set).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radiansPerSecond);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    // Radians per second about each world axis.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& velocity);
    glm::vec3 worldCenterOfMass() const;

    // Forces in world axes, through the centre of mass.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Forces in the body's own axes.
    void addRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A force applied at a world point: it pushes and, off the centre of mass, spins.
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);
    // A blast at `center`: a push of `force` along the line from the centre (lowered by
    // `upwardsModifier`, which lifts what it pushes) to the centre of mass, fading linearly to
    // nothing at `radius` from the nearest point of the body's bounds. A radius of 0 pushes
    // with full force at any distance.
    void addExplosionForce(float force, const glm::vec3& center, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();
    // In the simulation now (live and physics installed).
    bool isSimulated() const { return node_ != nullptr; }

private:
    friend struct physics_detail::Impl;

    // The linear and angular velocity change a force or torque makes, by mode.
    void applyLinear(const glm::vec3& force, ForceMode mode, const glm::vec3* at);
    void applyAngular(const glm::vec3& torque, ForceMode mode);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    float maxAngularVelocity_ = 7.0f;
    // Kept while not simulated, and handed to the body when it joins.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};

    physics_detail::Node* node_ = nullptr;
};

}  // namespace engine
