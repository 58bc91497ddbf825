#pragma once
// Ray casts over Bullet's broadphase with exact tests for the shapes colliders are made of.
// Bullet's own ray test runs a general convex cast on every candidate: the fast flavour reports
// hits beside thin shapes (a bottle missed by centimetres counts as hit) and off-axis normals,
// the exact flavour is four times slower. Boxes, spheres, capsules and cylinders have closed
// forms that are both exact and cheaper; other shapes still go through Bullet's exact cast.
// Physics sources only.

#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

struct RayShapeHit {
    float fraction = 1.0f;      // along from..to
    btVector3 normal{0, 0, 0};  // world, unit, facing the ray
    int part = -1;              // the child of a compound
};

// The first entry of the ray into `shape` placed at `xf`, before `limit`. A ray that starts
// inside a shape does not hit it.
bool rayShape(const btCollisionObject* co, const btCollisionShape* shape, const btTransform& xf,
              const btVector3& from, const btVector3& delta, float limit, RayShapeHit& out);

class RayCast : public btBroadphaseRayCallback {
public:
    struct Hit {
        const btCollisionObject* co;
        RayShapeHit at;
    };

    // With `all`, every hit goes to `hits` (unsorted); otherwise only the nearest is kept.
    RayCast(const btVector3& from, const btVector3& to, int mask, std::vector<Hit>* all);
    void run(btBroadphaseInterface& broadphase) { broadphase.rayTest(from_, to_, *this); }
    bool process(const btBroadphaseProxy* proxy) override;

    bool hasHit() const { return nearest.co != nullptr; }
    Hit nearest{nullptr, {}};

private:
    btVector3 from_;
    btVector3 to_;
    btVector3 delta_;
    int mask_;
    std::vector<Hit>* all_;
};

}  // namespace engine::physics_detail
