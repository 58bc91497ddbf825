#pragma once
// Inside the physics service: what each simulated thing keeps in Bullet and how the service
// keeps Bullet in step with the scene. Only the physics sources include it (it pulls in
// Bullet, which the rest of the engine does not see).

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/RayTest.h"

namespace engine {

class Collider;
class Rigidbody;

namespace physics_detail {

inline btVector3 toBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion toBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::vec3 toGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline glm::quat toGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

// A world pose composed from local values, as Transform composes them, without matrices.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

inline bool samePose(const Pose& a, const Pose& b) {
    return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
}

inline void composeUnder(const Transform& parent, Pose& p) {
    const glm::quat& r = parent.localRotation();
    const glm::vec3& s = parent.localScale();
    // Most parents (level roots, groups) neither turn nor scale.
    if (r.x == 0.0f && r.y == 0.0f && r.z == 0.0f && s == glm::vec3(1.0f)) {
        p.position += parent.localPosition();
        return;
    }
    p.position = parent.localPosition() + r * (s * p.position);
    p.rotation = r * p.rotation;
    p.scale = s * p.scale;
}

// The object's world pose, from the values its transform caches.
inline Pose worldPose(const GameObject& object) {
    const Transform& t = object.transform();
    return Pose{t.position(), t.rotation(), t.lossyScale()};
}

// The pose of `object` in the space of its ancestor `top` (identity when they are the same).
inline Pose poseUnder(const GameObject& object, const GameObject& top) {
    Pose p;
    if (&object == &top) return p;
    const Transform& t = object.transform();
    p = Pose{t.localPosition(), t.localRotation(), t.localScale()};
    for (const GameObject* o = object.parent(); o != nullptr && o != &top; o = o->parent()) {
        composeUnder(o->transform(), p);
    }
    return p;
}

// Bullet's world, able to drop the contacts it predicts for fast bodies during a step. They
// stay in the dispatcher until the next step and are tied to no cached pair, so removing an
// object leaves them naming it; they must go first.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void dropPredictiveContacts() { releasePredictiveContacts(); }
};

struct Impl;

// One thing in the Bullet world: a collider on its own (a static collider or a character
// capsule) or a rigid body with the colliders it is made of.
struct Node {
    enum class Kind : std::uint8_t { Collider, Body };

    // What every sync reads comes first, to keep it on few cache lines.
    GameObject* object = nullptr;
    std::unique_ptr<btCollisionObject> co;  // a btRigidBody for bodies
    Pose pose;                              // the object's world pose as last seen
    // From the object's origin to the Bullet object's origin, in the object's scaled axes.
    glm::vec3 offset{0.0f};
    Kind kind = Kind::Collider;
    bool inWorld = false;      // added to the Bullet world
    bool upright = false;      // the Bullet object keeps world axes (character capsules)
    bool dirty = false;        // to rebuild before the next query or step
    bool awake = false;        // a dynamic body that was awake after the last step
    bool boundsKnown = false;  // boundsLo/Hi match the shape and rotation in the broadphase
    int mobileSlot = -1;
    // The transform's world version when `pose` was read: equal, the object has not moved.
    std::uint32_t versionSeen = 0;
    // The broadphase bounds around the Bullet origin, so a move that does not turn it only
    // shifts them.
    btVector3 boundsLo{0, 0, 0};
    btVector3 boundsHi{0, 0, 0};
    std::uint64_t movedAt = ~std::uint64_t{0};  // the step it last moved before

    Impl* impl = nullptr;
    int group = 0;                 // layer bits
    Collider* collider = nullptr;  // the collider, for a standalone one
    Rigidbody* body = nullptr;
    std::vector<Collider*> members;  // a body's colliders
    std::vector<Collider*> parts;    // the members with a shape, in compound child order
    std::unique_ptr<btCompoundShape> compound;
    int slot = -1;
    int moverSlot = -1;
    int dynamicSlot = -1;

    btRigidBody* rigid() const { return static_cast<btRigidBody*>(co.get()); }
};

// Pairs of things that only follow their transforms never need contacts.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0) return false;
        if ((b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) return false;
        const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        return !(oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject());
    }
};

struct Impl {
    explicit Impl(World& world);
    ~Impl();

    // --- Membership, called from the components' enable and disable ---
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    // A collider's shape, centre, layer or trigger flag changed.
    void colliderChanged(Collider& c);
    // Mass, kinematic or rotation freeze changed: the body is rebuilt at once.
    void rebuildBody(Node* n);
    void applyGravityFlag(Node* n);

    // --- Keeping Bullet up to date ---
    void prepareQuery() {
        if (!dirty.empty()) rebuildDirty();
        if (stale || autoSync) {
            syncAll();
        } else if (!mobiles.empty() && Transform::changeSerial() != serialSeen) {
            syncMobiles();
        }
        serialSeen = Transform::changeSerial();
    }
    void rebuildDirty();
    void syncAll();
    void syncMobiles();
    void observe(Node* n);
    void follow(Node* n);
    void place(Node* n, bool turned);
    void markMobile(Node* n);
    void dropMobile(Node* n);
    // A character capsule moved itself to where its transform now is.
    void moved(Node* n);
    void step(float dt);

    // --- Queries ---
    void fillHit(RaycastHit& hit, const btCollisionObject* co, int part, const btVector3& from,
                 const btVector3& to, float fraction, float length, const btVector3& normal) const;
    Collider* colliderOf(const btCollisionObject* co, int part) const;

    // --- Plumbing ---
    Node* newNode(Node::Kind kind, GameObject& object);
    void destroyNode(Node* n);
    void refreshShape(Node* n);
    void takeOut(Node* n);
    void wakeTouching(const btCollisionObject* co);
    btTransform bulletPose(const Node& n) const;
    Rigidbody* nearestBody(GameObject& object) const;
    void join(Node* body, Collider& c);
    void markDirty(Node* n);

    World& world;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld bt{&dispatcher, &broadphase, &solver, &config};
    PairFilter pairFilter;
    btEmptyShape emptyShape;

    std::vector<std::unique_ptr<Node>> nodes;
    std::vector<Node*> movers;               // follow their transforms
    std::vector<Node*> dynamicNodes;         // simulated
    std::vector<Node*> mobiles;              // movers that moved lately
    std::vector<std::int64_t> mobileFrames;  // the frame each of them last moved in
    std::vector<Node*> dirty;
    std::vector<Node*> dirtyScratch;
    std::vector<std::unique_ptr<btCollisionShape>> retired;  // freed once Bullet lets go

    bool stale = true;             // a frame phase passed since the last full sync
    std::uint64_t serialSeen = 0;  // Transform::changeSerial() at the last query's sync
    bool autoSync = false;
    bool movedSinceStep = false;
    std::uint64_t stepSerial = 0;
    std::size_t colliders = 0;
    std::size_t bodies = 0;
    std::vector<int> hooks;

    std::vector<RayCast::Hit> rawHits;  // reused by raycastAll
    struct Touch {
        const btCollisionObject* co;
        int part;
    };
    std::vector<Touch> touches;  // reused by overlapSphere
};

}  // namespace physics_detail
}  // namespace engine
