/*
 * Moves an upright capsule through the Bullet world by sweeping it, stopping short of what it hits
 * and sliding the rest of the motion along that surface. move() first pushes the capsule out of
 * anything it overlaps, then runs a few sweep-and-slide passes, pushes out once more and writes
 * the result back to the transform. Sweep and Penetration are the query callbacks for those two
 * steps, and both ignore the controller's own collision object. The flags and velocity of the last
 * move stay stored until the next one.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/physics/detail/PhysicsDetail.h"

namespace engine {

using physics_detail::Impl;
using physics_detail::Node;
using physics_detail::toBt;
using physics_detail::toGlm;

namespace {

constexpr float kPi = 3.14159265358979f;
// Wall, floor, and what is left after both.
constexpr int kMaxSlides = 4;
// Freeing the capsule from one object can press it into another, so the push is repeated, up to
// this many times.
constexpr int kMaxPushes = 4;
// Penetration shallower than this is left alone.
constexpr float kPenetrationSlop = 1e-4f;

// The controller's own object sits in the same world and would otherwise be hit at the start of
// every sweep. Objects without contact response are passed through.
bool blocks(const btCollisionObject* o, const btCollisionObject* self) {
    return o != self && o->hasContactResponse();
}

// Finds the nearest hit that opposes the motion. from and to must differ, since their difference
// is normalized; the length test in move()'s loop ensures that.
struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
    Sweep(const btCollisionObject* self, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self_(self), dir_((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self_) &&
               ClosestConvexResultCallback::needsCollision(proxy);
    }

    // Returning the current closest fraction leaves the best hit so far in place and lets the
    // sweep go on looking. Without the filter, a floor the capsule rests on could stop a move that
    // runs parallel to it.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface it is moving away from (or along) does not stop it.
        if (n.dot(dir_) > -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    const btCollisionObject* self_;
    btVector3 dir_;
};

// The deepest penetration of the capsule, as the direction that frees it and the depth.
struct Penetration : btCollisionWorld::ContactResultCallback {
    Penetration(const btCollisionObject* probe, const btCollisionObject* self)
        : probe_(probe), self_(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self_) &&
               ContactResultCallback::needsCollision(proxy);
    }

    // Keeps only the deepest contact: after one 0.01 deep, one of 0.03 replaces it and one of 0.02
    // is ignored. Bullet's distance is negative when shapes overlap. The probe can be on either
    // side of the pair, so the sign of the normal depends on which side it is.
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const float d = cp.getDistance();
        if (d >= -kPenetrationSlop || -d <= depth) return 0;
        depth = -d;
        // The normal on B points from B towards A.
        push = w1->getCollisionObject() == probe_ ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB;
        return 0;
    }

    const btCollisionObject* probe_;
    const btCollisionObject* self_;
    btVector3 push{0, 0, 0};
    float depth = 0.0f;
};

// Each pass puts the probe at the current centre, finds the deepest overlap and moves out by that
// depth plus the slop: a depth of 0.05 moves it 0.0501. It stops early once nothing is deeper than
// the slop; after the last pass some overlap may remain.
glm::vec3 pushOut(Impl& m, btCollisionObject& probe, const btCollisionObject* self,
                  glm::vec3 centre) {
    for (int i = 0; i < kMaxPushes; ++i) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(toBt(centre));
        probe.setWorldTransform(t);
        Penetration cb(&probe, self);
        m.bt.contactTest(&probe, cb);
        if (cb.depth <= 0.0f) break;
        centre += toGlm(cb.push) * (cb.depth + kPenetrationSlop);
    }
    return centre;
}

}  // namespace

void CharacterController::describe(TypeBuilder<CharacterController>& t) {
    t.base<Collider>();
    t.field("radius", &CharacterController::radius_);
    t.field("height", &CharacterController::height_);
    t.field("slopeLimit", &CharacterController::slopeLimit_);
    t.field("stepOffset", &CharacterController::stepOffset_);
    t.field("skinWidth", &CharacterController::skinWidth_);
}

void CharacterController::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CharacterController::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

// Bullet wants the distance between the cap centres, not the full height: radius 0.5 and height 2
// give 1. A height below twice the radius gives 0, which is a sphere. The wider horizontal scale
// sets the radius, as a capsule cannot be elliptical.
std::unique_ptr<btCollisionShape> CharacterController::makeShape(const glm::vec3& s) const {
    const float r = positive(radius_, "radius") * std::max(s.x, s.z);
    const float h = positive(height_, "height") * s.y;
    return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
}

// Cylinder part plus the two caps as one sphere. It uses absolute values where makeShape() uses
// positive(), so it neither warns nor replaces a zero size.
float CharacterController::volume(const glm::vec3& s) const {
    const float r = std::abs(radius_) * std::max(s.x, s.z);
    const float h = std::abs(height_) * s.y;
    return kPi * r * r * std::max(0.0f, h - 2.0f * r) + 4.0f / 3.0f * kPi * r * r * r;
}

std::uint32_t CharacterController::move(const glm::vec3& motion) {
    Transform& tr = transform();
    const glm::vec3 start = tr.position();
    const float dt = world().time().deltaTime;
    std::uint32_t flags = kCollidedNone;
    Node* n = node();
    // Brings everything up to date, this capsule's shape and pose included.
    if (n != nullptr) n->impl->prepareQuery();
    // A node that exists but is not in the world has nothing to sweep against, so the full motion
    // is applied and the flags stay empty.
    if (n == nullptr || !n->inWorld) {
        tr.setPosition(start + motion);
        if (n != nullptr) n->impl->moved(n);
    } else {
        Impl& m = *n->impl;
        const btCollisionObject* self = n->co.get();
        auto* shape = static_cast<btConvexShape*>(n->co->getCollisionShape());
        glm::vec3 centre = toGlm(self->getWorldTransform().getOrigin());
        // Offset from the object's position to the capsule's centre. The sweeps work on the
        // centre, and this is taken off again before the position is written.
        const glm::vec3 lift = centre - start;
        const float skin = std::max(skinWidth_, 0.0f);
        // The limit is compared as a cosine: 45 degrees gives about 0.707, and a surface whose
        // normal has at least that y counts as ground.
        const float floorCos = std::cos(glm::radians(std::clamp(slopeLimit_, 0.0f, 90.0f)));
        // A separate object that borrows the shape, so trial positions never disturb the
        // controller's registered object.
        btCollisionObject probe;
        probe.setCollisionShape(shape);
        centre = pushOut(m, probe, self, centre);

        glm::vec3 remaining = motion;
        // Ends when the motion is used up or after the last pass; whatever is left then is
        // dropped.
        for (int i = 0; i < kMaxSlides && glm::dot(remaining, remaining) > 1e-12f; ++i) {
            const float len = glm::length(remaining);
            const glm::vec3 dir = remaining / len;
            const btTransform from(btQuaternion::getIdentity(), toBt(centre));
            const btTransform to(btQuaternion::getIdentity(), toBt(centre + remaining));
            Sweep cb(self, from.getOrigin(), to.getOrigin());
            m.bt.convexSweepTest(shape, from, to, cb);
            if (!cb.hasHit()) {
                centre += remaining;
                break;
            }
            // The skin is taken off along the path: a motion of 1 that hits at fraction 0.5 with a
            // skin of 0.02 travels 0.48. A hit nearer than the skin gives 0, never a step
            // backwards.
            const float travel = std::max(0.0f, cb.m_closestHitFraction * len - skin);
            centre += dir * travel;
            glm::vec3 normal = toGlm(cb.m_hitNormalWorld);
            const float nl = glm::length(normal);
            // A degenerate normal is replaced by the reverse of the motion, which stops the move
            // in that direction.
            normal = nl > 1e-6f ? normal / nl : -dir;
            glm::vec3 plane = normal;
            // Ground is tested first. A normal pointing down by 0.5 or more, within 60 degrees of
            // straight down, is a ceiling; everything between the two is a side.
            if (normal.y >= floorCos) {
                flags |= kCollidedBelow;
            } else if (normal.y <= -0.5f) {
                flags |= kCollidedAbove;
            } else {
                flags |= kCollidedSides;
                // Slide sideways only: walls and steep slopes are not climbed.
                const glm::vec3 flat(normal.x, 0.0f, normal.z);
                // With a slope limit near 0 an almost level surface can land here. Its flattened
                // normal has no usable length, so the full normal is kept.
                const float fl = glm::length(flat);
                if (fl > 1e-6f) plane = flat / fl;
            }
            // Removes the part of the unused motion that points into the surface. With a wall
            // normal of (0,0,1), a rest of (0.5,0,-0.5) becomes (0.5,0,0).
            const glm::vec3 rest = dir * (len - travel);
            remaining = rest - plane * glm::dot(rest, plane);
        }
        // The skin is kept along the path and not along the normal, so slides can still end in a
        // slight overlap; it is cleared before the position is stored.
        centre = pushOut(m, probe, self, centre);
        tr.setPosition(centre - lift);
        m.moved(n);
    }
    const glm::vec3 end = tr.position();
    // Measured from the real positions, so it includes blocking and push-outs and can differ from
    // the requested motion.
    velocity_ = dt > 0.0f ? (end - start) / dt : glm::vec3(0.0f);
    flags_ = flags;
    return flags;
}

}  // namespace engine
