/*
 * Keeps the authored dimensions of each collider kind and turns them into Bullet shapes on demand.
 * Enabling registers the collider with the world's physics, if there is one; from then on setters
 * store the value and tell the physics side through node_. Shapes are not rebuilt in the setters:
 * shapeChanged() marks the cached one stale, and the next shapeFor() call asks the subclass's
 * makeShape() for a new one at the current scale. volume() is worked out separately from the
 * dimensions and does not need a shape.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsDetail.h"

namespace engine {

using physics_detail::toBt;

namespace {

// Below this on any axis there is nothing left to hit.
constexpr float kMinScale = 1e-5f;
constexpr float kPi = 3.14159265358979f;
// Stand-in for a dimension authored as zero or less.
constexpr float kTiny = 1e-3f;

float largest(const glm::vec3& v) {
    return std::max({v.x, v.y, v.z});
}

float sphereVolume(float r) {
    return 4.0f / 3.0f * kPi * r * r * r;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Collider

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("center", &Collider::center_);
    t.field("isTrigger", &Collider::isTrigger_);
    t.field("layer", &Collider::layer_);
}

Collider::Collider() = default;

// A collider destroyed while still registered has to be taken out first, since it was registered
// by reference.
Collider::~Collider() {
    if (node_ != nullptr) node_->impl->removeCollider(*this);
}

// The layer is checked again here because describe() binds the field directly, so it can hold a
// value that never went through setLayer(). In a world without physics nothing is registered and
// the collider stays passive.
void Collider::onEnable() {
    if (layer_ < 0 || layer_ > 31) {
        log::warn("physics:: '" + gameObject().name() + "' has collider layer " +
                  std::to_string(layer_) + ", outside 0..31; using " +
                  std::to_string(std::clamp(layer_, 0, 31)));
        layer_ = std::clamp(layer_, 0, 31);
    }
    if (Physics* p = Physics::find(world())) p->impl_->addCollider(*this);
}

void Collider::onDisable() {
    if (node_ != nullptr) node_->impl->removeCollider(*this);
}

// The centre is not part of the shape, as makeShape() is given only the scale, so the cached shape
// stays valid and is not marked stale.
void Collider::setCenter(const glm::vec3& center) {
    center_ = center;
    if (node_ != nullptr) node_->impl->colliderChanged(*this);
}

void Collider::setTrigger(bool trigger) {
    isTrigger_ = trigger;
    if (node_ != nullptr) node_->impl->colliderChanged(*this);
}

// A wrong layer stops a build with asserts on; with asserts off it is clamped, so 40 becomes 31.
void Collider::setLayer(int layer) {
    assert(layer >= 0 && layer <= 31 && "collider layers are 0..31");
    layer_ = std::clamp(layer, 0, 31);
    if (node_ != nullptr) node_->impl->colliderChanged(*this);
}

// Null when the collider is not registered, and also when its node is of another kind than a body.
Rigidbody* Collider::attachedRigidbody() const {
    return node_ != nullptr && node_->kind == physics_detail::Node::Kind::Body ? node_->body
                                                                               : nullptr;
}

// Being registered is not enough: the node must be in the world, and the last shapeFor() call must
// have produced a shape.
bool Collider::isSimulated() const {
    return node_ != nullptr && node_->inWorld && shape_ != nullptr && !collapsed_;
}

void Collider::shapeChanged() {
    shapeStale_ = true;
    if (node_ != nullptr) node_->impl->colliderChanged(*this);
}

// One flag covers all messages of this collider: after a warning about its radius, a bad height is
// no longer reported.
void Collider::warnOnce(const std::string& message) const {
    if (warned_) return;
    warned_ = true;
    log::warn("physics:: '" + gameObject().name() + "' " + message);
}

float Collider::positive(float value, const char* what) const {
    if (value > 0.0f && std::isfinite(value)) return value;
    warnOnce("has a collider " + std::string(what) + " of " + std::to_string(value) +
             "; it must be above 0");
    return kTiny;
}

// Returns the cached shape, rebuilt if it is stale or the scale changed, or null when there is
// nothing to collide with. The collider keeps ownership of the result. A replaced shape goes into
// retired instead of being destroyed, because a collision object may still point to it; the caller
// must keep that list alive until the new shape is in use. Mirrored scales count as their absolute
// value, so -2 and 2 share a shape.
btCollisionShape* Collider::shapeFor(const glm::vec3& worldScale,
                                     std::vector<std::unique_ptr<btCollisionShape>>& retired) {
    const glm::vec3 s = glm::abs(worldScale);
    // Written so that a NaN scale collapses too.
    if (!(std::min({s.x, s.y, s.z}) >= kMinScale)) {
        // The cached shape is kept, so returning to the earlier scale needs no rebuild.
        collapsed_ = true;
        return nullptr;
    }
    if (shape_ == nullptr || shapeStale_ || s != shapeScale_) {
        // makeShape() may return null. The old shape is retired all the same, and as shape_ is
        // then empty the next call tries again.
        std::unique_ptr<btCollisionShape> fresh = makeShape(s);
        if (shape_ != nullptr) retired.push_back(std::move(shape_));
        shape_ = std::move(fresh);
        shapeScale_ = s;
        shapeStale_ = false;
    }
    collapsed_ = shape_ == nullptr;
    return shape_.get();
}

// ---------------------------------------------------------------------------------------------
// Shapes

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.base<Collider>();
    t.field("size", &BoxCollider::size_);
}

void BoxCollider::setSize(const glm::vec3& size) {
    size_ = size;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& s) const {
    const glm::vec3 half(positive(std::abs(size_.x), "size") * s.x * 0.5f,
                         positive(std::abs(size_.y), "size") * s.y * 0.5f,
                         positive(std::abs(size_.z), "size") * s.z * 0.5f);
    return std::make_unique<btBoxShape>(toBt(half));
}

float BoxCollider::volume(const glm::vec3& s) const {
    return std::abs(size_.x * size_.y * size_.z) * s.x * s.y * s.z;
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    t.base<Collider>();
    t.field("radius", &SphereCollider::radius_);
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

// A sphere cannot be stretched, so the largest axis scale is used: radius 1 at scale (1,2,3)
// becomes 3.
std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& s) const {
    return std::make_unique<btSphereShape>(positive(radius_, "radius") * largest(s));
}

float SphereCollider::volume(const glm::vec3& s) const {
    return sphereVolume(std::abs(radius_) * largest(s));
}

void RoundCollider::describe(TypeBuilder<RoundCollider>& t) {
    t.base<Collider>();
    t.field("radius", &RoundCollider::radius_);
    t.field("height", &RoundCollider::height_);
    t.field("direction", &RoundCollider::direction_);
}

void RoundCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void RoundCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void RoundCollider::setDirection(ColliderAxis axis) {
    direction_ = axis;
    shapeChanged();
}

// The height follows the scale of the chosen axis, the radius the larger of the other two. For
// axis index 1 and scale (1,2,3) the height is multiplied by 2 and the radius by 3. The clamp
// keeps the index within the vector.
void RoundCollider::scaled(const glm::vec3& s, float& radius, float& height) const {
    const int a = std::clamp(static_cast<int>(direction_), 0, 2);
    radius = positive(radius_, "radius") * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    height = positive(height_, "height") * s[a];
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.base<RoundCollider>();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& s) const {
    float r = 0;
    float h = 0;
    scaled(s, r, h);
    // Length without the caps, as Bullet expects. Radius 1 and height 1.5 give 0, so the result is
    // a sphere 2 high, taller than authored.
    const float between = std::max(0.0f, h - 2.0f * r);
    switch (direction()) {
        case ColliderAxis::X:
            return std::make_unique<btCapsuleShapeX>(r, between);
        case ColliderAxis::Z:
            return std::make_unique<btCapsuleShapeZ>(r, between);
        case ColliderAxis::Y:
            break;
    }
    return std::make_unique<btCapsuleShape>(r, between);
}

float CapsuleCollider::volume(const glm::vec3& s) const {
    float r = 0;
    float h = 0;
    scaled(s, r, h);
    return kPi * r * r * std::max(0.0f, h - 2.0f * r) + sphereVolume(r);
}

void CylinderCollider::describe(TypeBuilder<CylinderCollider>& t) {
    t.base<RoundCollider>();
}

std::unique_ptr<btCollisionShape> CylinderCollider::makeShape(const glm::vec3& s) const {
    float r = 0;
    float h = 0;
    scaled(s, r, h);
    // Cylinders take half extents, so half the height goes on the cylinder's own axis and the
    // radius on the other two.
    switch (direction()) {
        case ColliderAxis::X:
            return std::make_unique<btCylinderShapeX>(btVector3(h * 0.5f, r, r));
        case ColliderAxis::Z:
            return std::make_unique<btCylinderShapeZ>(btVector3(r, r, h * 0.5f));
        case ColliderAxis::Y:
            break;
    }
    return std::make_unique<btCylinderShape>(btVector3(r, h * 0.5f, r));
}

float CylinderCollider::volume(const glm::vec3& s) const {
    float r = 0;
    float h = 0;
    scaled(s, r, h);
    return kPi * r * r * h;
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
    t.base<Collider>();
    t.field("points", &MeshCollider::points_);
}

void MeshCollider::setPoints(std::vector<glm::vec3> points) {
    points_ = std::move(points);
    shapeChanged();
}

// Builds a convex hull, so hollows between the points are filled. With too few points it returns
// null, which shapeFor() records as collapsed, and isSimulated() is then false.
std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const glm::vec3& s) const {
    if (points_.size() < 4) {
        warnOnce("has a mesh collider with " + std::to_string(points_.size()) +
                 " points; a hull needs 4 or more");
        return nullptr;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    glm::vec3 lo = points_.front();
    glm::vec3 hi = points_.front();
    for (const glm::vec3& p : points_) {
        // Passing false puts off the bounds update, which would otherwise run for every point;
        // recalcLocalAabb() does it once after the loop.
        hull->addPoint(toBt(p), false);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    hull->recalcLocalAabb();
    hull->setLocalScaling(toBt(s));
    // Hull margins sit outside the points: keep them thin, thinner still for small hulls.
    const glm::vec3 half = (hi - lo) * s * 0.5f;
    // A tenth of the smallest half extent, within limits: 0.05 gives 0.005, 1 gives the upper
    // limit of 0.01, and a flat set of points gives 0.0001.
    hull->setMargin(std::clamp(0.1f * std::min({half.x, half.y, half.z}), 1e-4f, 0.01f));
    return hull;
}

// This is the volume of the scaled bounding box, which is at least that of the hull. A tetrahedron
// with corners at the origin and one unit along each axis counts as 1, although its hull holds a
// sixth of that.
float MeshCollider::volume(const glm::vec3& s) const {
    if (points_.empty()) return 0.0f;
    glm::vec3 lo = points_.front();
    glm::vec3 hi = points_.front();
    for (const glm::vec3& p : points_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec3 d = (hi - lo) * s;
    return d.x * d.y * d.z;
}

}  // namespace engine
