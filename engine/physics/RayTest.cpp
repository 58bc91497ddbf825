/*
 * Casts rays against Bullet collision shapes. RayCast is handed to the broadphase walk; for each
 * candidate, process() filters by layer mask and calls rayShape(), which descends into compounds,
 * moves the ray into the shape's local space where needed and picks an analytic test or Bullet's
 * convex cast. Hit positions are fractions of the unnormalized ray vector, 0 at its start and 1 at
 * its end, so they compare directly between shapes and spaces. A limit passed down the calls
 * discards hits beyond the nearest one already found.
 */
#include "engine/physics/detail/RayTest.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::physics_detail {
namespace {

constexpr float kNoHit = BT_LARGE_FLOAT;

// Ray o + d t against an axis-aligned box of half extents h, all local.
bool rayBox(const btVector3& o, const btVector3& d, const btVector3& h, float limit, float& t,
            btVector3& n) {
    // Slab method: tin is the latest entry and tout the earliest exit over the axes, and the ray
    // meets the box only while tin <= tout. With o.x = -3, d.x = 4 and h.x = 1, the x slab is
    // entered at 0.5 and left at 1.
    float tin = -kNoHit;
    float tout = kNoHit;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so it can hit only if it
        // already lies between them. Skipping the axis also avoids dividing by almost zero.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv;
        float t2 = (h[i] - o[i]) * inv;
        float s = -1.0f;  // moving up the axis, it comes in through the low face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        // The axis entered last is the face actually struck, so its index and sign are kept for
        // the normal. On an exact tie the lower axis keeps it.
        if (t1 > tin) {
            tin = t1;
            axis = i;
            sign = s;
        }
        tout = std::min(tout, t2);
        if (tin > tout) return false;
    }
    // A negative tin means the box is behind the origin or around it; neither counts as a hit. The
    // axis stays -1 when the direction is near zero on all three axes.
    if (axis < 0 || tin < 0.0f || tin > limit) return false;
    t = tin;
    n.setValue(0, 0, 0);
    n[axis] = sign;
    return true;
}

// Ray against a sphere at c; from inside there is no hit.
bool raySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r, float limit,
               float& t, btVector3& n) {
    // Solves a t² + 2 b t + cc = 0 for the smaller root. From 3 units away with r = 1 and d = 4
    // towards the centre: cc = 8, b = -12, a = 16, disc = 16, so t = (12 - 4) / 16 = 0.5.
    const btVector3 oc = o - c;
    const float cc = oc.length2() - r * r;
    const float b = oc.dot(d);
    // cc <= 0 puts the origin in or on the sphere, and b >= 0 means the ray is not approaching.
    // Past this line d cannot be zero, so dividing by a is valid.
    if (cc <= 0.0f || b >= 0.0f) return false;
    const float a = d.length2();
    const float disc = b * b - a * cc;
    if (disc < 0.0f) return false;
    const float hitT = (-b - std::sqrt(disc)) / a;
    if (hitT > limit) return false;
    t = hitT;
    n = (oc + d * hitT) / r;
    return true;
}

// The round side of a cylinder of radius r about `axis`, between -hh and hh along it.
bool raySide(const btVector3& o, const btVector3& d, int axis, float r, float hh, float limit,
             float& t, btVector3& n) {
    // The two axes across the cylinder; the problem becomes a ray against a circle in the u-v
    // plane.
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    const float a = d[u] * d[u] + d[v] * d[v];
    const float b = o[u] * d[u] + o[v] * d[v];
    const float c = o[u] * o[u] + o[v] * o[v] - r * r;
    // A ray along the axis, or one starting within the radius, cannot enter through the round
    // side. The callers test the ends separately for those cases.
    if (a < 1e-12f || c <= 0.0f || b >= 0.0f) return false;
    const float disc = b * b - a * c;
    if (disc < 0.0f) return false;
    const float hitT = (-b - std::sqrt(disc)) / a;
    if (hitT > limit || std::abs(o[axis] + d[axis] * hitT) > hh) return false;
    t = hitT;
    n.setValue(0, 0, 0);
    n[u] = (o[u] + d[u] * hitT) / r;
    n[v] = (o[v] + d[v] * hitT) / r;
    return true;
}

bool rayCylinder(const btVector3& o, const btVector3& d, int axis, float r, float hh, float limit,
                 float& t, btVector3& n) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    const float radial = o[u] * o[u] + o[v] * o[v];
    // Both conditions are needed: an origin within the radius but beyond an end can still come in
    // through a cap.
    if (std::abs(o[axis]) <= hh && radial <= r * r) return false;  // inside
    bool hit = raySide(o, d, axis, r, hh, limit, t, n);
    // Only the cap on the origin's side can be where it comes in.
    if (std::abs(d[axis]) > 1e-12f && std::abs(o[axis]) > hh) {
        const float cap = o[axis] > 0.0f ? hh : -hh;
        // Where the ray meets the cap's plane: from 3 down to a cap at 1 with a step of -4, capT =
        // (1 - 3) / -4 = 0.5. It counts only within the radius and no later than a side hit
        // already found.
        const float capT = (cap - o[axis]) / d[axis];
        const float pu = o[u] + d[u] * capT;
        const float pv = o[v] + d[v] * capT;
        if (capT >= 0.0f && capT <= (hit ? t : limit) && pu * pu + pv * pv <= r * r) {
            t = capT;
            n.setValue(0, 0, 0);
            n[axis] = cap > 0.0f ? 1.0f : -1.0f;
            hit = true;
        }
    }
    return hit;
}

bool rayCapsule(const btVector3& o, const btVector3& d, int axis, float r, float hh, float limit,
                float& t, btVector3& n) {
    // The closest point to the origin on the capsule's core segment. With hh = 1 and r = 1, an
    // origin 2.5 up the axis clamps to 1, leaving a distance of 1.5, so it is outside.
    btVector3 nearest(0, 0, 0);
    nearest[axis] = std::clamp(o[axis], -hh, hh);
    if ((o - nearest).length2() <= r * r) return false;  // inside
    bool hit = raySide(o, d, axis, r, hh, limit, t, n);
    // Whole spheres can stand in for the half-sphere ends: a ray reaching the part buried in the
    // cylinder has already crossed the capsule's surface earlier, and the shrinking limit drops
    // the later hit.
    for (const float end : {hh, -hh}) {
        btVector3 c(0, 0, 0);
        c[axis] = end;
        float capT = 0.0f;
        btVector3 capN;
        if (raySphere(o, d, c, r, hit ? t : limit, capT, capN)) {
            t = capT;
            n = capN;
            hit = true;
        }
    }
    return hit;
}

// Everything else: Bullet's exact convex cast.
struct SingleResult : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 0, 0};
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // Lowering the closest fraction makes Bullet pass over farther hits, and setting the
        // object is what makes hasHit() true.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

bool rayGeneral(const btCollisionObject* co, const btCollisionShape* shape, const btTransform& xf,
                const btVector3& from, const btVector3& delta, float limit, RayShapeHit& out) {
    SingleResult cb;
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    cb.m_closestHitFraction = std::min(limit, 1.0f);
    btTransform a;
    a.setIdentity();
    a.setOrigin(from);
    btTransform b;
    b.setIdentity();
    b.setOrigin(from + delta);
    btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(co), shape, xf, cb);
    if (!cb.hasHit()) return false;
    out.fraction = cb.m_closestHitFraction;
    const float n2 = cb.normal.length2();
    // Some casts can report a zero normal; facing back along the ray then gives a usable unit
    // vector.
    out.normal = n2 > 0.0f ? cb.normal / std::sqrt(n2) : -delta.normalized();
    return true;
}

}  // namespace

// Writes to `out` only on a hit. `limit` is a fraction of `delta`, and `xf` is the shape's own
// world pose, which differs from the object's pose inside a compound.
bool rayShape(const btCollisionObject* co, const btCollisionShape* shape, const btTransform& xf,
              const btVector3& from, const btVector3& delta, float limit, RayShapeHit& out) {
    const int type = shape->getShapeType();
    if (type == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        bool hit = false;
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            RayShapeHit child;
            // Each child gets its composed pose and must beat the best hit so far, so the nearest
            // child wins whatever the order.
            if (rayShape(co, compound->getChildShape(i), xf * compound->getChildTransform(i), from,
                         delta, hit ? out.fraction : limit, child)) {
                out = child;
                // Overwrites the child's own part, so with nested compounds the index is that of
                // the outermost compound's child.
                out.part = i;
                hit = true;
            }
        }
        return hit;
    }
    float t = 0.0f;
    btVector3 n(0, 0, 0);
    bool hit = false;
    bool local = true;
    switch (type) {
        case SPHERE_SHAPE_PROXYTYPE:
            // A sphere looks the same under any rotation, so it is tested in world space and its
            // normal needs no turning back.
            hit = raySphere(from, delta, xf.getOrigin(),
                            static_cast<const btSphereShape*>(shape)->getRadius(), limit, t, n);
            local = false;
            break;
        case BOX_SHAPE_PROXYTYPE:
        case CAPSULE_SHAPE_PROXYTYPE:
        case CYLINDER_SHAPE_PROXYTYPE: {
            const btVector3 o = xf.invXform(from);
            // Vector times matrix applies the transposed basis, which is the inverse rotation.
            // Rotation and translation keep lengths, so t found locally holds in world space too.
            const btVector3 d = delta * xf.getBasis();
            if (type == BOX_SHAPE_PROXYTYPE) {
                const auto* box = static_cast<const btBoxShape*>(shape);
                hit = rayBox(o, d, box->getHalfExtentsWithMargin(), limit, t, n);
            } else if (type == CAPSULE_SHAPE_PROXYTYPE) {
                const auto* cap = static_cast<const btCapsuleShape*>(shape);
                hit = rayCapsule(o, d, cap->getUpAxis(), cap->getRadius(), cap->getHalfHeight(),
                                 limit, t, n);
            } else {
                const auto* cyl = static_cast<const btCylinderShape*>(shape);
                const int axis = cyl->getUpAxis();
                hit = rayCylinder(o, d, axis, cyl->getRadius(),
                                  cyl->getHalfExtentsWithMargin()[axis], limit, t, n);
            }
            break;
        }
        default:
            return rayGeneral(co, shape, xf, from, delta, limit, out);
    }
    if (!hit) return false;
    out.fraction = t;
    out.normal = local ? xf.getBasis() * n : n;
    out.part = -1;
    return true;
}

RayCast::RayCast(const btVector3& from, const btVector3& to, int mask, std::vector<Hit>* all)
    : from_(from), to_(to), delta_(to - from), mask_(mask), all_(all) {
    // The same set-up as Bullet's own ray test gives its broadphase walk.
    const btVector3 dir = delta_.normalized();
    // Zero components get a huge inverse instead of a division by zero. The end points must
    // differ, since the direction is normalized first.
    for (int i = 0; i < 3; ++i) {
        m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    // The ray's length in world units, unlike the hit fractions: a delta of (3, 0, 4) gives 5.
    m_lambda_max = dir.dot(delta_);
}

bool RayCast::process(const btBroadphaseProxy* proxy) {
    if ((proxy->m_collisionFilterGroup & mask_) == 0) return true;
    const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // When only the nearest hit is wanted, a hit at 0.4 limits later candidates to 0.4. When
    // collecting all, each candidate is tested over the full ray.
    const float limit = all_ == nullptr && nearest.co != nullptr ? nearest.at.fraction : 1.0f;
    RayShapeHit h;
    if (!rayShape(co, co->getCollisionShape(), co->getWorldTransform(), from_, delta_, limit, h)) {
        return true;
    }
    if (all_ != nullptr) {
        // Hits arrive in the order the broadphase visits them, not by distance.
        all_->push_back({co, h});
    } else {
        nearest = {co, h};
    }
    // Carries on even after a hit, because a later candidate may be nearer.
    return true;
}

}  // namespace engine::physics_detail
