/*
 * Keeps only the pose relative to the parent and works out world values on demand by climbing the
 * parent chain, so a moved ancestor shows at once and there is no cache to refresh. World setters
 * turn the wanted value into the parent's space and write the local field. Points go through the
 * full matrices, scale included, while directions and rotations use quaternions alone.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// fmod keeps the sign of its input, hence the added turn: -90 becomes 270, and 725 becomes 5.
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
    // The rightmost factor acts first. quatToEuler takes apart exactly this product, so the two
    // must change together.
    return qy * qx * qz;
}

glm::vec3 quatToEuler(const glm::quat& q) {
    // For R = Ry * Rx * Rz: m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x,
    // m10 = cos x sin z, m11 = cos x cos z (row, column).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm stores columns first, so the indices are swapped here to read like the formulas above.
    auto at = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    // Near 90 degrees of pitch cos x vanishes and both atan2 calls would see only noise. The limit
    // is about 89.74 degrees.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: roll and yaw turn about the same axis; keep roll 0.
        y = std::atan2(-at(2, 0), at(0, 0));
        // With roll 0 the first column of R is (cos y, 0, -sin y), so the yaw read above carries
        // the whole turn.
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)),
            wrapDegrees(glm::degrees(z))};
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::localToWorld() const {
    // Scale acts first, then rotation, then translation; another order would scale or turn the
    // offset itself.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* p = parent();
    return p ? p->localToWorld() * local : local;
}

glm::mat4 Transform::worldToLocal() const {
    // Needs a non-zero scale on each axis up the chain, or the matrix has no inverse.
    return glm::inverse(localToWorld());
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    // The local position is a point in the parent's space, so the parent's matrix applies, not
    // this object's own.
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const glm::vec3& pos) {
    const Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(pos) : pos;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const glm::quat& q) {
    const Transform* p = parent();
    // Normalizing keeps rounding from building up over repeated turns.
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * q : q);
}

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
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
    return glm::vec3(localToWorld() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(worldToLocal() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& d) const {
    // Scale is left out, so the result keeps the length of `d`.
    return rotation() * d;
}

void Transform::translate(const glm::vec3& delta, Space space) {
    if (space == Space::Self) {
        setPosition(position() + transformDirection(delta));
    } else {
        setPosition(position() + delta);
    }
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat r = eulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        setLocalRotation(localRotation_ * r);
    } else {
        setRotation(r * rotation());
    }
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // A target closer than a millionth of a unit gives no direction, so the rotation stays as it
    // is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 r = glm::cross(worldUp, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Looking along the up vector: any right will do, as long as it is not along forward.
        const glm::vec3 other = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
        r = glm::cross(other, f);
    }
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    // The columns are where x, y and z end up: right, up and forward.
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

}  // namespace engine
