/*
 * Keeps a body's settings and passes them, with velocities and forces, to its Bullet body while it
 * is simulated. node_ is the link: when it is null, setters only store their values and pushes are
 * dropped. The public force methods turn their input into world axes and go through applyLinear()
 * or applyAngular(), which convert the mode into a Bullet force or impulse. Changes of mass or
 * kinematic state rebuild the body, while the others adjust it in place or are just stored.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/detail/PhysicsDetail.h"

namespace engine {

using physics_detail::toBt;
using physics_detail::toGlm;

// These point straight at the members and bypass the setters, which is why onEnable() checks the
// mass again.
void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass_);
    t.field("drag", &Rigidbody::drag_);
    t.field("angularDrag", &Rigidbody::angularDrag_);
    t.field("useGravity", &Rigidbody::useGravity_);
    t.field("isKinematic", &Rigidbody::isKinematic_);
    t.field("freezeRotation", &Rigidbody::freezeRotation_);
}

// Covers a body destroyed while still in the simulation, so removal does not depend on onDisable()
// having run.
Rigidbody::~Rigidbody() {
    if (node_ != nullptr) node_->impl->removeBody(*this);
}

void Rigidbody::onEnable() {
    // Written as a negated test so that NaN is caught along with zero and negative values. Bullet
    // treats a mass of 0 as a static body.
    if (!(mass_ > 0.0f)) {
        log::warn("physics:: '" + gameObject().name() + "' has a rigid body mass of " +
                  std::to_string(mass_) + "; using 1");
        mass_ = 1.0f;
    }
    if (Physics* p = Physics::find(world())) p->impl_->addBody(*this);
}

void Rigidbody::onDisable() {
    if (node_ != nullptr) node_->impl->removeBody(*this);
}

void Rigidbody::setMass(float mass) {
    assert(mass > 0.0f && "a rigid body's mass must be above 0");
    // With asserts compiled out, a zero or negative mass becomes 0.0001 rather than making the
    // body static.
    mass_ = std::max(mass, 1e-4f);
    if (node_ != nullptr) node_->impl->rebuildBody(node_);
}

void Rigidbody::setDrag(float drag) {
    // A negative drag would speed the body up: -1 at a step of 0.02 gives a factor of 1 / 0.98
    // each step.
    drag_ = std::max(drag, 0.0f);
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    if (node_ != nullptr) node_->impl->applyGravityFlag(node_);
}

void Rigidbody::setKinematic(bool kinematic) {
    // Setting the same value again must not cost a rebuild.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (node_ != nullptr) node_->impl->rebuildBody(node_);
}

void Rigidbody::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (node_ == nullptr) return;
    btRigidBody* b = node_->rigid();
    b->setAngularFactor(freeze ? 0.0f : 1.0f);
    // The angular factor scales only new changes to spin, so spin the body already has must be
    // cleared or it would keep turning.
    if (freeze) b->setAngularVelocity(btVector3(0, 0, 0));
}

void Rigidbody::setMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = std::max(radiansPerSecond, 0.0f);
}

glm::vec3 Rigidbody::velocity() const {
    return node_ != nullptr ? toGlm(node_->rigid()->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const glm::vec3& velocity) {
    // Stored before the check so that a body not simulated yet keeps it. Reading it back during
    // simulation gives Bullet's current value, not this one.
    velocity_ = velocity;
    if (node_ == nullptr || isKinematic_) return;
    node_->rigid()->setLinearVelocity(toBt(velocity));
    // A sleeping body is not moved by Bullet, so it has to be woken for the new velocity to show.
    node_->rigid()->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return node_ != nullptr ? toGlm(node_->rigid()->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& velocity) {
    angularVelocity_ = velocity;
    if (node_ == nullptr || isKinematic_) return;
    node_->rigid()->setAngularVelocity(toBt(velocity));
    node_->rigid()->activate(true);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (node_ != nullptr) return toGlm(node_->rigid()->getCenterOfMassPosition());
    return transform().position();
}

void Rigidbody::applyLinear(const glm::vec3& force, ForceMode mode, const glm::vec3* at) {
    if (node_ == nullptr || isKinematic_) return;
    btRigidBody* b = node_->rigid();
    btVector3 f = toBt(force);
    const bool ignoresMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    // Bullet divides by the mass, so multiplying first cancels it: a VelocityChange of 3 on a mass
    // of 2 becomes an impulse of 6, and 6 / 2 = 3.
    if (ignoresMass) f *= b->getMass();
    const bool atOnce = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    if (at != nullptr) {
        // Bullet expects the offset from the centre of mass, not a world point.
        const btVector3 arm = toBt(*at) - b->getCenterOfMassPosition();
        if (atOnce) {
            b->applyImpulse(f, arm);
        } else {
            b->applyForce(f, arm);
        }
    } else if (atOnce) {
        b->applyCentralImpulse(f);
    } else {
        b->applyCentralForce(f);
    }
    b->activate(true);
}

void Rigidbody::applyAngular(const glm::vec3& torque, ForceMode mode) {
    if (node_ == nullptr || isKinematic_) return;
    btRigidBody* b = node_->rigid();
    btVector3 t = toBt(torque);
    const bool ignoresMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    if (ignoresMass) {
        // A torque that gives this angular acceleration: the world inertia times it.
        const btMatrix3x3& inv = b->getInvInertiaTensorWorld();
        if (std::abs(inv.determinant()) < 1e-12f) return;  // rotation frozen
        // With an inverse inertia of 0.5 about an axis, a wanted change of 4 needs a torque of 8,
        // which Bullet scales back to 4.
        t = inv.inverse() * t;
    }
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) {
        b->applyTorqueImpulse(t);
    } else {
        b->applyTorque(t);
    }
    b->activate(true);
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    applyLinear(force, mode, nullptr);
}

void Rigidbody::addRelativeForce(const glm::vec3& force, ForceMode mode) {
    applyLinear(transform().rotation() * force, mode, nullptr);
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    applyAngular(torque, mode);
}

void Rigidbody::addRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    applyAngular(transform().rotation() * torque, mode);
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                                   ForceMode mode) {
    applyLinear(force, mode, &position);
}

void Rigidbody::addExplosionForce(float force, const glm::vec3& center, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (node_ == nullptr || isKinematic_) return;
    btRigidBody* b = node_->rigid();
    btVector3 lo;
    btVector3 hi;
    b->getAabb(lo, hi);
    // A blast centre inside the bounds clamps to itself, so the distance is 0 and the push has
    // full strength. The bounds are an axis-aligned box, so distance is to that box, not to the
    // exact shape.
    const glm::vec3 nearest = glm::clamp(center, toGlm(lo), toGlm(hi));
    const float distance = glm::length(nearest - center);
    if (radius > 0.0f && distance > radius) return;
    // At distance 4 with radius 10 the factor is 0.6, so a force of 50 pushes with 30.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    const glm::vec3 com = toGlm(b->getCenterOfMassPosition());
    // With the body at (3, 0, 0), the blast at the origin and a modifier of 4, this is (3, 4, 0),
    // or (0.6, 0.8, 0) once normalized.
    glm::vec3 dir = com - (center - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float len = glm::length(dir);
    // When the lowered centre coincides with the centre of mass there is no direction to
    // normalize, so the push goes straight up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    applyLinear(dir * (force * falloff), mode, nullptr);
}

bool Rigidbody::isSleeping() const {
    // False for a body outside the simulation, and for one that is slowing down but not yet put to
    // sleep.
    return node_ != nullptr && node_->rigid()->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    if (node_ != nullptr) node_->rigid()->activate(true);
}

}  // namespace engine
