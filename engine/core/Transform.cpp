/*
 * Works out world position, rotation and scale from local values along the parent chain, on
 * demand. A change marks a transform and its descendants stale; the next read of a world value
 * runs refresh(), which pulls from the parent first. Setters of world values convert into the
 * parent's space and store local ones. Euler angles are in degrees and turn about z first, then x,
 * then y.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Brings an angle into [0, 360): -90 becomes 270, 720 becomes 0.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod can leave 360 - epsilon that prints as 360; keep the range half-open.
    if (d >= 359.9999f) d = 0.0f;
    return d;
}

}  // namespace

glm::quat eulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first; quatToEuler relies on this same order.
    return qy * qx * qz;
}

glm::vec3 quatToEuler(const glm::quat& q) {
    // For R = Ry * Rx * Rz: m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x,
    // m10 = cos x sin z, m11 = cos x cos z (row, column).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the sine just past 1, where asin would give NaN.
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    // 0.99999 is a pitch of about 89.7 degrees; beyond it cos x is too near 0 for the atan2 terms
    // to be reliable.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: roll and yaw turn about the same axis; keep roll 0.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)),
            wrapDegrees(glm::degrees(z))};
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

thread_local std::uint64_t Transform::changeSerial_ = 0;

void Transform::markStale() {
    // Below a stale transform everything is stale already, because refresh() cleans the parent
    // before the child. The walk can therefore stop here, and several changes between two reads
    // raise worldVersion_ once.
    if (stale_) return;
    stale_ = true;
    ++worldVersion_;
    for (std::size_t i = 0; i < owner_->childCount(); ++i)
        owner_->child(i).transform().markStale();
}

void Transform::refresh() const {
    // Translation * rotation * scale, written out: the columns of the rotation times the scale.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    glm::mat4 local(1.0f);
    local[0] = glm::vec4(r[0] * localScale_.x, 0.0f);
    local[1] = glm::vec4(r[1] * localScale_.y, 0.0f);
    local[2] = glm::vec4(r[2] * localScale_.z, 0.0f);
    local[3] = glm::vec4(localPosition_, 1.0f);
    if (const Transform* p = parent()) {
        // Must come before the reads of the parent's worldRotation_ and worldScale_ below, which
        // do not check for staleness themselves.
        const glm::mat4& above = p->worldMatrix();
        world_ = above * local;
        worldRotation_ = p->worldRotation_ * localRotation_;
        // Multiplied axis by axis, ignoring rotation: under a parent scaled (2, 1, 1), a child
        // rolled 90 degrees still reports x as 2, though its x axis is not stretched.
        worldScale_ = p->worldScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    stale_ = false;
}

glm::mat4 Transform::worldToLocal() const {
    // Inverted anew on each call; needs a non-zero scale on every axis, here and in all parents.
    return glm::inverse(worldMatrix());
}

glm::vec3 Transform::position() const {
    return glm::vec3(worldMatrix()[3]);
}

void Transform::setPosition(const glm::vec3& pos) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(pos) : pos);
}

glm::quat Transform::rotation() const {
    if (stale_) refresh();
    return worldRotation_;
}

void Transform::setRotation(const glm::quat& q) {
    const Transform* p = parent();
    // World is parent * local, so the parent's turn is taken off on the left: yaw 120 under a
    // parent at yaw 90 stores yaw 30.
    setLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

glm::vec3 Transform::lossyScale() const {
    if (stale_) refresh();
    return worldScale_;
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}

glm::vec3 Transform::transformPoint(const glm::vec3& point) const {
    return glm::vec3(worldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(worldToLocal() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& d) const {
    return rotation() * d;
}

void Transform::translate(const glm::vec3& delta, Space space) {
    if (space == Space::Self) {
        // The delta is turned but not scaled: (0, 0, 2) at yaw 90 moves 2 world units along +x.
        setPosition(position() + transformDirection(delta));
    } else {
        setPosition(position() + delta);
    }
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat r = eulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left (below) about
        // the world's.
        setLocalRotation(localRotation_ * r);
    } else {
        setRotation(r * rotation());
    }
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // A target within about 1e-6 units gives no direction, so the rotation stays as it was.
    if (glm::dot(dir, dir) < 1e-12f) return;
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 r = glm::cross(worldUp, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Looking along the up vector: any right will do, as long as it is not along forward.
        const glm::vec3 other = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
        r = glm::cross(other, f);
    }
    r = glm::normalize(r);
    // Already unit length, as f and r are perpendicular unit vectors.
    const glm::vec3 u = glm::cross(f, r);
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

}  // namespace engine
