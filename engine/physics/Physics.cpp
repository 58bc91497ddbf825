/*
 * Keeps a Bullet world in step with the scene's colliders and rigid bodies, and answers ray and
 * sphere queries from it. Each stand-alone collider and each rigid body gets a Node holding its
 * Bullet object, the pose and transform version last seen, and its places in the work lists.
 * Changes of membership queue a node in dirty, and rebuildDirty builds it again. syncAll carries
 * transforms into Bullet; step simulates and writes dynamic poses back. Bullet objects point back
 * at their Node, so a node must leave the world and the lists before it is freed.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsDetail.h"
#include "engine/physics/detail/RayTest.h"

namespace engine {

using physics_detail::Impl;
using physics_detail::Node;
using physics_detail::toBt;
using physics_detail::toGlm;

namespace {

// How many frames a collider that moved stays on the per-query check list: props that move
// every frame never leave it, and one that stopped leaves soon.
constexpr std::int64_t kMobileFrames = 2;
// A contact this close counts as touching for overlap tests.
constexpr float kTouchSlop = 1e-4f;

// The node stores its own index in the list, in the member that Slot names; a negative index means
// it is not listed. Adding twice is therefore harmless, and removal needs no search.
template <int Node::*Slot>
void listAdd(std::vector<Node*>& list, Node* n) {
    if (n->*Slot >= 0) return;
    n->*Slot = static_cast<int>(list.size());
    list.push_back(n);
}

// Fills the gap with the last entry, so removal takes constant time but does not keep order:
// taking A out of [A, B, C] leaves [C, B], with C's slot now 0. A node that is not listed is left
// alone.
template <int Node::*Slot>
void listRemove(std::vector<Node*>& list, Node* n) {
    const int i = n->*Slot;
    if (i < 0) return;
    Node* last = list.back();
    list[static_cast<std::size_t>(i)] = last;
    last->*Slot = i;
    list.pop_back();
    // Comes last because n may itself be the last entry, in which case the line that renumbers
    // last has just given it a valid index again.
    n->*Slot = -1;
}

// A quaternion and its negative are the same turn, so w near -1 counts too. For a unit quaternion
// the tolerance lets through turns of up to roughly 0.16 degrees.
bool isIdentity(const glm::quat& q) {
    return std::abs(std::abs(q.w) - 1.0f) < 1e-6f;
}

Node* nodeOf(const btCollisionObject* co) {
    return static_cast<Node*>(co->getUserPointer());
}

// Gathers what contactTest finds around a probe object. It only records object and part index;
// overlapSphere turns them into colliders once the test is over.
struct TouchCallback : btCollisionWorld::ContactResultCallback {
    TouchCallback(const btCollisionObject* probe, std::vector<Impl::Touch>& out)
        : probe_(probe), out_(out) {}

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() > kTouchSlop) return 0;
        // Bullet may hand over the probe as either of the two objects, so the other one, and the
        // index that goes with it, is picked by comparing pointers.
        const bool probeFirst = w0->getCollisionObject() == probe_;
        out_.push_back({probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                        probeFirst ? i1 : i0});
        return 0;
    }

    const btCollisionObject* probe_;
    std::vector<Impl::Touch>& out_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// RaycastHit

GameObject* RaycastHit::gameObject() const {
    return object.get();
}

// The view points into the object's own tag, so it must not be kept beyond the life of that
// object.
std::string_view RaycastHit::tag() const {
    const GameObject* o = object.get();
    return o != nullptr ? std::string_view(o->tag()) : std::string_view{};
}

// ---------------------------------------------------------------------------------------------
// Impl: membership

namespace physics_detail {

Impl::Impl(World& w) : world(w) {
    bt.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Only awake things need their bounds refreshed every step; the sync refreshes the rest.
    bt.setForceUpdateAllAabbs(false);
    bt.getPairCache()->setOverlapFilterCallback(&pairFilter);
}

// Detaches each component before the nodes go, since their node_ pointers would dangle otherwise.
// Body velocities are copied back to the Rigidbody, from where addBody picks them up again.
Impl::~Impl() {
    // Components outlive the service only when it is replaced or removed: they forget it, and
    // keep their settings for the next one.
    for (const auto& n : nodes) {
        if (n->inWorld) bt.removeCollisionObject(n->co.get());
        n->inWorld = false;
        if (n->collider != nullptr) n->collider->node_ = nullptr;
        if (n->body != nullptr) {
            n->body->velocity_ = toGlm(n->rigid()->getLinearVelocity());
            n->body->angularVelocity_ = toGlm(n->rigid()->getAngularVelocity());
            n->body->node_ = nullptr;
        }
        for (Collider* c : n->members)
            c->node_ = nullptr;
    }
    nodes.clear();
}

// nodes owns the node and slot is its index there, which lets destroyNode find it without a
// search. The returned pointer stays valid while the vector grows, because the vector holds
// unique_ptrs.
Node* Impl::newNode(Node::Kind kind, GameObject& object) {
    auto owned = std::make_unique<Node>();
    Node* n = owned.get();
    n->impl = this;
    n->kind = kind;
    n->object = &object;
    n->slot = static_cast<int>(nodes.size());
    nodes.push_back(std::move(owned));
    return n;
}

// Takes the node out of the world and out of every list that holds a bare pointer to it, and only
// then frees it. Callers clear the node_ of its components themselves.
void Impl::destroyNode(Node* n) {
    takeOut(n);
    listRemove<&Node::moverSlot>(movers, n);
    listRemove<&Node::dynamicSlot>(dynamicNodes, n);
    dropMobile(n);
    if (n->dirty) std::erase(dirty, n);
    const auto i = static_cast<std::size_t>(n->slot);
    // The last node moves into the freed place and is renumbered: with five nodes, destroying slot
    // 1 puts the node from slot 4 there. If n is the last one, it swaps with itself and is simply
    // popped.
    std::swap(nodes[i], nodes.back());
    nodes[i]->slot = static_cast<int>(i);
    nodes.pop_back();  // frees n
}

// Waking the neighbours has to come before the removal, because they are found through the contact
// manifolds, which Bullet drops together with the object.
void Impl::takeOut(Node* n) {
    if (!n->inWorld) return;
    // A predicted contact would outlive the object it names (see DynamicsWorld).
    bt.dropPredictiveContacts();
    // What rested on it must not hang in the air asleep.
    wakeTouching(n->co.get());
    bt.removeCollisionObject(n->co.get());
    n->inWorld = false;
}

// Goes through all manifolds, so the cost grows with the number of touching pairs in the world,
// not with those of this object. A manifold can exist for a pair that is merely close, so a near
// neighbour may be woken as well.
void Impl::wakeTouching(const btCollisionObject* co) {
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (a == co) const_cast<btCollisionObject*>(b)->activate(true);
        if (b == co) const_cast<btCollisionObject*>(a)->activate(true);
    }
}

// The search starts at the object itself, so a body on the same object comes first. A body that
// has no node, or whose node belongs to another Impl, is passed over and the search goes on
// upwards.
Rigidbody* Impl::nearestBody(GameObject& object) const {
    for (GameObject* o = &object; o != nullptr; o = o->parent()) {
        Rigidbody* rb = o->getComponent<Rigidbody>();
        if (rb != nullptr && rb->node_ != nullptr && rb->node_->impl == this) return rb;
    }
    return nullptr;
}

// The flag mirrors membership of the dirty list, so a node is queued once however many changes
// come in before the next rebuild.
void Impl::markDirty(Node* n) {
    if (n->dirty) return;
    n->dirty = true;
    dirty.push_back(n);
}

// Expects a collider that no node holds. It is only listed here; its shape becomes part of the
// body when rebuildBody runs.
void Impl::join(Node* body, Collider& c) {
    c.node_ = body;
    body->members.push_back(&c);
    ++colliders;
    markDirty(body);
}

// Hands the collider to the nearest live body at or above its object, unless it stands alone by
// nature; otherwise it gets a node of its own. Does nothing for a collider that already has a
// node.
void Impl::addCollider(Collider& c) {
    if (c.node_ != nullptr) return;
    if (!c.standsAlone()) {
        if (Rigidbody* rb = nearestBody(c.gameObject())) {
            join(rb->node_, c);
            return;
        }
    }
    Node* n = newNode(Node::Kind::Collider, c.gameObject());
    n->collider = &c;
    n->upright = c.standsAlone();
    c.node_ = n;
    ++colliders;
    n->co = std::make_unique<btCollisionObject>();
    n->co->setUserPointer(n);
    listAdd<&Node::moverSlot>(movers, n);
    // Built at the next query or step: a collider added by code gets its dimensions set after
    // it is enabled, and one built from a scene is built once with the rest.
    markDirty(n);
    // Needs the collision object made above, since it sets its activation state.
    markMobile(n);
}

// A stand-alone collider takes its node with it. A collider in a body only leaves the members, and
// the body stays out of the world until it is rebuilt without it.
void Impl::removeCollider(Collider& c) {
    Node* n = c.node_;
    if (n == nullptr) return;
    c.node_ = nullptr;
    --colliders;
    if (n->kind == Node::Kind::Collider) {
        destroyNode(n);
        return;
    }
    std::erase(n->members, &c);
    // The body's shape may be this collider's; Bullet must not see it until the rebuild.
    takeOut(n);
    markDirty(n);
}

void Impl::colliderChanged(Collider& c) {
    if (c.node_ != nullptr) markDirty(c.node_);
}

// Creates the Bullet body, gathers the live colliders below it and builds it at once rather than
// at the next pass. The mass and inertia given to the constructor are placeholders that
// rebuildBody replaces.
void Impl::addBody(Rigidbody& rb) {
    if (rb.node_ != nullptr) return;
    GameObject& object = rb.gameObject();
    Node* n = newNode(Node::Kind::Body, object);
    n->body = &rb;
    // Must be set before the loop below: nearestBody skips a body without a node, so no collider
    // would be found to belong to this one.
    rb.node_ = n;
    ++bodies;
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &emptyShape, btVector3(1, 1, 1));
    n->co = std::make_unique<btRigidBody>(info);
    n->co->setUserPointer(n);
    // Colliders already live below join it, leaving whatever held them before.
    for (Collider* c : object.getComponentsInChildren<Collider>()) {
        if (!c->isActiveAndEnabled() || c->standsAlone()) continue;
        // A collider under another live body further down keeps that nearer body.
        if (nearestBody(c->gameObject()) != &rb) continue;
        removeCollider(*c);
        join(n, *c);
    }
    rebuildBody(n);
    // Set after the rebuild, which zeroes the velocities of a kinematic body.
    n->rigid()->setLinearVelocity(toBt(rb.velocity_));
    n->rigid()->setAngularVelocity(toBt(rb.angularVelocity_));
}

// Saves the velocities, frees the node and gives the colliders a new home: a body further up if
// there is one, or else nodes of their own.
void Impl::removeBody(Rigidbody& rb) {
    Node* n = rb.node_;
    if (n == nullptr) return;
    rb.velocity_ = toGlm(n->rigid()->getLinearVelocity());
    rb.angularVelocity_ = toGlm(n->rigid()->getAngularVelocity());
    // Cleared before the colliders are added again, so nearestBody no longer finds this body.
    // Their own node_ is cleared for a similar reason: addCollider returns early when it is set.
    rb.node_ = nullptr;
    --bodies;
    std::vector<Collider*> members = std::move(n->members);
    n->members.clear();
    n->parts.clear();
    for (Collider* c : members)
        c->node_ = nullptr;
    colliders -= members.size();
    // Deactivation: the colliders below go next, so they are not worth placing again.
    const bool goingDown = !n->object->activeInHierarchy();
    destroyNode(n);
    if (goingDown) return;
    for (Collider* c : members) {
        if (c->isActiveAndEnabled()) addCollider(*c);
    }
}

// ---------------------------------------------------------------------------------------------
// Impl: shapes and bodies

btTransform Impl::bulletPose(const Node& n) const {
    const Pose& p = n.pose;
    btTransform t;
    t.setOrigin(toBt(p.position + p.rotation * n.offset));
    t.setRotation(n.upright ? btQuaternion::getIdentity() : toBt(p.rotation));
    return t;
}

// Rebuilds a stand-alone collider from its current scale, centre, layer and trigger setting.
// observe comes first because the offset and the shape depend on the scale it reads.
void Impl::refreshShape(Node* n) {
    Collider& c = *n->collider;
    observe(n);
    n->offset = n->pose.scale * c.center();
    n->group = static_cast<int>(layerBit(c.layer()));
    btCollisionShape* shape = c.shapeFor(n->pose.scale, retired);
    // Going out and back in drops the pairs Bullet cached for the old shape and filter.
    takeOut(n);
    // Without a shape the node stays out of the world but remains in movers, so a later change of
    // scale brings it back through follow.
    if (shape == nullptr) return;
    btCollisionObject* co = n->co.get();
    co->setCollisionShape(shape);
    // Kinematic, because its pose comes from the transform and not from the simulation.
    int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    co->setCollisionFlags(flags);
    co->setWorldTransform(bulletPose(*n));
    bt.addCollisionObject(co, n->group, -1);
    n->inWorld = true;
    n->boundsKnown = false;
}

// Builds the body's shape, mass, flags and pose anew from its members and settings. It also moves
// the node between movers and dynamicNodes, so a change to or from kinematic takes effect here.
void Impl::rebuildBody(Node* n) {
    if (n->dirty) {
        n->dirty = false;
        std::erase(dirty, n);
    }
    Rigidbody& rb = *n->body;
    btRigidBody* b = n->rigid();
    takeOut(n);
    observe(n);
    const Pose& p = n->pose;

    struct Part {
        btCollisionShape* shape;
        glm::vec3 position;  // in the body's frame, scaled
        glm::quat rotation;
        float volume;
    };
    std::vector<Part> parts;
    parts.reserve(n->members.size());
    n->parts.clear();
    int group = 0;
    bool allTriggers = true;
    for (Collider* c : n->members) {
        const Pose rel = poseUnder(c->gameObject(), *n->object);
        const glm::vec3 scale = p.scale * rel.scale;
        btCollisionShape* s = c->shapeFor(scale, retired);
        if (s == nullptr) continue;
        // Positions are worked out in the body's frame and then scaled by the body. With a body
        // scale of 2 and an unturned child of scale 1 at x = 1 whose centre is at x = 0.5, the
        // part sits at 2 * (1 + 0.5) = 3. The volume uses the absolute scale, so a mirrored object
        // does not count as negative.
        parts.push_back({s, p.scale * (rel.position + rel.rotation * (rel.scale * c->center())),
                         rel.rotation, c->volume(glm::abs(scale))});
        // Grows together with the local parts, so index i here is child i of the compound.
        // colliderOf relies on this to turn a part index into a collider, which is why members
        // without a shape are skipped in both.
        n->parts.push_back(c);
        // The group is the union of the layers: colliders on layers 1 and 3 give 2 | 8 = 10, and a
        // mask holding either bit matches the whole body.
        group |= static_cast<int>(layerBit(c->layer()));
        allTriggers = allTriggers && c->isTrigger();
    }

    btCollisionShape* shape = &emptyShape;
    glm::vec3 offset(0.0f);
    std::unique_ptr<btCompoundShape> compound;
    // A single unturned part needs no compound: its shape is used directly and its position
    // becomes the offset. A turned one goes into a compound, which can hold its rotation.
    if (parts.size() == 1 && isIdentity(parts[0].rotation)) {
        shape = parts[0].shape;
        offset = parts[0].position;
    } else if (!parts.empty()) {
        float total = 0.0f;
        glm::vec3 weighted(0.0f);
        glm::vec3 plain(0.0f);
        for (const Part& part : parts) {
            total += part.volume;
            weighted += part.position * part.volume;
            plain += part.position;
        }
        // Bullet takes the body's origin as its centre of mass, so the origin moves to the mean
        // position weighted by volume. Volumes 1 and 3 at x = 0 and x = 4 give 3, and the children
        // then sit at -3 and 1. If the volumes add up to zero, the plain average avoids a division
        // by zero.
        offset = total > 0.0f ? weighted / total : plain / static_cast<float>(parts.size());
        compound = std::make_unique<btCompoundShape>();
        for (const Part& part : parts) {
            compound->addChildShape(btTransform(toBt(part.rotation), toBt(part.position - offset)),
                                    part.shape);
        }
        shape = compound.get();
    }
    n->offset = offset;
    n->group = group;
    b->setCollisionShape(shape);
    n->compound = std::move(compound);  // the old one, if any, is unused now

    // Starts without the flags that depend on settings, so a body that changes kind or loses its
    // triggers keeps nothing from its former state.
    int flags = b->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // The flag covers the whole body, so a single solid collider among triggers keeps contact
    // response on.
    if (!parts.empty() && allTriggers) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (rb.isKinematic_) {
        b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass is infinite mass to Bullet: contacts cannot push the body.
        b->setMassProps(0.0f, btVector3(0, 0, 0));
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        // Awake for good, so what it touches wakes up and gets pushed.
        b->forceActivationState(DISABLE_DEACTIVATION);
        listRemove<&Node::dynamicSlot>(dynamicNodes, n);
        listAdd<&Node::moverSlot>(movers, n);
    } else {
        b->setCollisionFlags(flags);
        // Bullet reads a mass of zero as static, so a dynamic body keeps at least a tiny one.
        const float mass = std::max(rb.mass_, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (parts.empty()) {
            // With no shape to compute it from, a small inertia is made up, 0.2 per axis for a
            // mass of 2. Zero would make Bullet ignore torque.
            inertia = btVector3(1, 1, 1) * (mass * 0.1f);
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
        b->setMassProps(mass, inertia);
        b->setAngularFactor(rb.freezeRotation_ ? 0.0f : 1.0f);
        // A plain activate does not leave DISABLE_DEACTIVATION, so a body that was kinematic would
        // never sleep.
        if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
        b->activate(true);
        b->setSleepingThresholds(0.1f, 0.1f);
        if (!parts.empty()) {
            // Small fast things would pass through thin walls between two steps.
            btVector3 centre;
            btScalar radius = 0;
            shape->getBoundingSphere(centre, radius);
            // With a bounding radius of 0.5, a body that moves more than 0.25 in one step is swept
            // along its path as a sphere of radius 0.2.
            b->setCcdMotionThreshold(radius * 0.5f);
            b->setCcdSweptSphereRadius(radius * 0.4f);
        }
        listRemove<&Node::moverSlot>(movers, n);
        listAdd<&Node::dynamicSlot>(dynamicNodes, n);
    }
    b->updateInertiaTensor();
    const btTransform t = bulletPose(*n);
    b->setWorldTransform(t);
    // Both transforms are set, so Bullet does not take the jump to the new pose for motion.
    b->setInterpolationWorldTransform(t);
    if (rb.useGravity_) {
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        // The flag has to be in place before addRigidBody, which gives the world's gravity to
        // dynamic bodies that lack it. The setGravity after that call clears any pull left from
        // earlier.
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    // A body without colliders touches nothing, and no query sees it.
    bt.addRigidBody(b, group, group == 0 ? 0 : -1);
    if (!rb.useGravity_) b->setGravity(btVector3(0, 0, 0));
    n->inWorld = true;
    n->boundsKnown = false;
    // Makes the next step write the pose to the transform, even if the body is asleep by then.
    n->awake = true;
}

// Applies the gravity setting to a live body without a rebuild. The body is woken, since a
// sleeping one would not respond to the change.
void Impl::applyGravityFlag(Node* n) {
    btRigidBody* b = n->rigid();
    if (n->body->useGravity_) {
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(bt.getGravity());
    } else {
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
    b->activate(true);
}

// ---------------------------------------------------------------------------------------------
// Impl: following transforms and stepping

void Impl::rebuildDirty() {
    // The pass works on a swapped-out list, so a node marked dirty during it lands on the other
    // list and waits for the next pass instead of disturbing this loop.
    dirtyScratch.swap(dirty);
    for (Node* n : dirtyScratch) {
        // A body rebuilt earlier in this pass (as a side effect) is already clean.
        if (!n->dirty) continue;
        // Cleared before the rebuild, so rebuildBody does not search the dirty list for it.
        n->dirty = false;
        if (n->kind == Node::Kind::Collider) {
            refreshShape(n);
        } else {
            rebuildBody(n);
        }
    }
    dirtyScratch.clear();
    retired.clear();
}

// Version and pose are taken together, so that follow and syncAll see a change only when something
// is written after this point.
void Impl::observe(Node* n) {
    const GameObject& o = *n->object;
    n->versionSeen = o.transform().worldVersion();
    n->pose = worldPose(o);
}

// Moves the Bullet object to the node's stored pose. Without a turn, the bounds are shifted rather
// than computed again from the shape, which is the common and cheaper path.
void Impl::place(Node* n, bool turned) {
    btCollisionObject* co = n->co.get();
    const Pose& p = n->pose;
    btTransform t = co->getWorldTransform();
    // Tweens mostly move things without turning them: the basis stays as it is, and so do the
    // bounds around the origin.
    const bool turns = turned && !n->upright;
    if (turns) t.setRotation(toBt(p.rotation));
    t.setOrigin(
        toBt(n->offset == glm::vec3(0.0f) ? p.position : p.position + p.rotation * n->offset));
    co->setWorldTransform(t);
    // Outside the world there is no broadphase proxy to update.
    if (!n->inWorld) return;
    if (turns || !n->boundsKnown) {
        bt.updateSingleAabb(co);
        const btBroadphaseProxy* proxy = co->getBroadphaseHandle();
        // Bounds are kept relative to the origin. With the origin at x = 5 and a lower bound at 4,
        // boundsLo is -1, and a move to x = 8 gives 7. They hold until the node turns or its shape
        // is rebuilt, which resets boundsKnown.
        n->boundsLo = proxy->m_aabbMin - t.getOrigin();
        n->boundsHi = proxy->m_aabbMax - t.getOrigin();
        n->boundsKnown = true;
    } else {
        broadphase.setAabb(co->getBroadphaseHandle(), t.getOrigin() + n->boundsLo,
                           t.getOrigin() + n->boundsHi, &dispatcher);
    }
}

// Stamps the node with the current step and frame. step uses the first to wake what rested on it,
// syncAll the second to decide when it leaves the list.
void Impl::markMobile(Node* n) {
    n->movedAt = stepSerial;
    movedSinceStep = true;
    if (n->mobileSlot >= 0) {
        mobileFrames[static_cast<std::size_t>(n->mobileSlot)] = world.time().frameCount;
    } else {
        n->mobileSlot = static_cast<int>(mobiles.size());
        mobiles.push_back(n);
        mobileFrames.push_back(world.time().frameCount);
        // Awake, so the bodies it touches wake up too.
        n->co->forceActivationState(ACTIVE_TAG);
    }
}

// mobiles and mobileFrames run in parallel, so both get the same swap with the last entry, and the
// moved node is renumbered.
void Impl::dropMobile(Node* n) {
    const int i = n->mobileSlot;
    if (i < 0) return;
    const auto at = static_cast<std::size_t>(i);
    mobiles[at] = mobiles.back();
    mobileFrames[at] = mobileFrames.back();
    mobiles[at]->mobileSlot = i;
    mobiles.pop_back();
    mobileFrames.pop_back();
    n->mobileSlot = -1;
}

// Gets more expensive in stages: an unchanged version ends it at once, then the world pose is
// computed, and Bullet is touched only if that pose differs. A new scale needs new shapes;
// anything else is just placed.
void Impl::follow(Node* n) {
    const GameObject& o = *n->object;
    const std::uint32_t version = o.transform().worldVersion();
    if (version == n->versionSeen) return;
    n->versionSeen = version;
    const Pose p = worldPose(o);
    if (samePose(p, n->pose)) return;
    const bool rescaled = p.scale != n->pose.scale;
    const bool turned = p.rotation != n->pose.rotation;
    n->pose = p;
    if (n->kind == Node::Kind::Body) {  // kinematic
        if (rescaled) {
            rebuildBody(n);
        } else {
            place(n, turned);
        }
        return;
    }
    if (rescaled) {
        refreshShape(n);
    } else {
        place(n, turned);
    }
    markMobile(n);
}

// For a node whose transform has just been written. observe records that write, so the next follow
// does not handle it a second time.
void Impl::moved(Node* n) {
    observe(n);
    place(n, true);
    markMobile(n);
}

// The full pass: followers take their transform's pose, dynamic bodies moved by code are
// teleported, and colliders at rest leave the mobile list.
void Impl::syncAll() {
    const std::size_t count = movers.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Nodes and objects lie all over the heap: ask for them a few entries ahead.
        if (i + 8 < count) __builtin_prefetch(movers[i + 8]);
        if (i + 4 < count) __builtin_prefetch(&movers[i + 4]->object->transform());
        follow(movers[i]);
    }
    // A dynamic body whose transform was set by code since it was written is teleported.
    for (std::size_t i = 0; i < dynamicNodes.size(); ++i) {
        Node* n = dynamicNodes[i];
        const std::uint32_t version = n->object->transform().worldVersion();
        // step stores the version after its own write, so a different one means that something
        // else changed the transform since.
        if (version == n->versionSeen) continue;
        n->versionSeen = version;
        const Pose p = worldPose(*n->object);
        if (samePose(p, n->pose)) continue;
        const bool rescaled = p.scale != n->pose.scale;
        n->pose = p;
        btRigidBody* b = n->rigid();
        if (rescaled) {
            rebuildBody(n);
        } else {
            const btTransform t = bulletPose(*n);
            b->setWorldTransform(t);
            b->setInterpolationWorldTransform(t);
            if (n->inWorld) bt.updateSingleAabb(b);
        }
        b->activate(true);
    }
    // Backwards, so the swap that removes an entry only brings in one already visited.
    const std::int64_t frame = world.time().frameCount;
    for (std::size_t i = mobiles.size(); i-- > 0;) {
        // A collider last moved in frame 10 stays in frame 11 (difference 1) and leaves in frame
        // 12 (difference 2).
        if (frame - mobileFrames[i] < kMobileFrames) continue;
        Node* n = mobiles[i];
        dropMobile(n);
        // Asleep, it no longer has its bounds refreshed by Bullet in each step.
        n->co->forceActivationState(ISLAND_SLEEPING);
    }
    stale = false;
    retired.clear();
}

void Impl::syncMobiles() {
    // Between full syncs only what moved lately is compared, by its transform's version.
    for (std::size_t i = 0; i < mobiles.size(); ++i)
        follow(mobiles[i]);
    retired.clear();
}

// Rebuilds and syncs first, so Bullet starts from the scene as it stands, then wakes, damps,
// simulates and writes back. The test is written so that a NaN dt is turned away along with zero
// and negative ones.
void Impl::step(float dt) {
    if (!(dt > 0.0f)) return;
    if (!dirty.empty()) rebuildDirty();
    syncAll();
    if (movedSinceStep) {
        // Bodies asleep on a collider that moved away would hang in the air.
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const Node* a = nodeOf(m->getBody0());
            const Node* b = nodeOf(m->getBody1());
            // Equal to stepSerial means it moved since the last step, because the serial goes up
            // at the end of each one.
            if (a != nullptr && a->kind == Node::Kind::Collider && a->movedAt == stepSerial) {
                const_cast<btCollisionObject*>(m->getBody1())->activate(true);
            }
            if (b != nullptr && b->kind == Node::Kind::Collider && b->movedAt == stepSerial) {
                const_cast<btCollisionObject*>(m->getBody0())->activate(true);
            }
        }
        movedSinceStep = false;
    }
    for (Node* n : dynamicNodes) {
        btRigidBody* b = n->rigid();
        if (!n->inWorld || !b->isActive()) continue;
        const Rigidbody& rb = *n->body;
        // Dividing slows the body without ever reversing it, however large the drag. A drag of 5
        // with dt 0.02 divides by 1.1, so a speed of 11 becomes 10.
        if (rb.drag_ > 0.0f) b->setLinearVelocity(b->getLinearVelocity() / (1.0f + rb.drag_ * dt));
        if (rb.angularDrag_ > 0.0f) {
            b->setAngularVelocity(b->getAngularVelocity() / (1.0f + rb.angularDrag_ * dt));
        }
    }
    // With zero substeps Bullet advances by exactly dt in one go, instead of saving up time for
    // fixed steps of its own.
    bt.stepSimulation(dt, 0);
    for (Node* n : dynamicNodes) {
        btRigidBody* b = n->rigid();
        if (!n->inWorld) continue;
        // One last write when it falls asleep, so the transform holds where it came to rest.
        const bool active = b->isActive();
        if (!active && !n->awake) continue;
        n->awake = active;
        const float cap = n->body->maxAngularVelocity_;
        const btVector3 w = b->getAngularVelocity();
        // Scales the spin down to the limit and keeps its axis: a speed of 10 with a cap of 7 is
        // multiplied by 0.7. A negative cap turns the limit off.
        if (cap >= 0.0f && w.length2() > cap * cap) b->setAngularVelocity(w * (cap / w.length()));
        const btTransform& t = b->getWorldTransform();
        const glm::quat r = toGlm(t.getRotation());
        Transform& tr = n->object->transform();
        // The reverse of bulletPose: taking the turned offset away leads from the centre of mass
        // back to the object's own position.
        tr.setPosition(toGlm(t.getOrigin()) - r * n->offset);
        tr.setRotation(r);
        // Read back as a sync reads it, so only a real change counts as a teleport.
        n->versionSeen = tr.worldVersion();
        n->pose = worldPose(*n->object);
    }
    ++stepSerial;
    stale = true;
}

// ---------------------------------------------------------------------------------------------
// Impl: queries

Collider* Impl::colliderOf(const btCollisionObject* co, int part) const {
    const Node* n = nodeOf(co);
    if (n->kind == Node::Kind::Collider) return n->collider;
    if (part >= 0 && static_cast<std::size_t>(part) < n->parts.size()) {
        return n->parts[static_cast<std::size_t>(part)];
    }
    return n->parts.empty() ? nullptr : n->parts.front();
}

// fraction runs from 0 at from to 1 at to, and length is the distance between them: 0.25 on a ray
// of 100 gives 25. A zero normal stays zero instead of being divided by its length.
void Impl::fillHit(RaycastHit& hit, const btCollisionObject* co, int part, const btVector3& from,
                   const btVector3& to, float fraction, float length,
                   const btVector3& normal) const {
    hit.point = toGlm(from.lerp(to, fraction));
    hit.distance = fraction * length;
    const float n2 = normal.length2();
    hit.normal = n2 > 0.0f ? toGlm(normal) / std::sqrt(n2) : glm::vec3(0.0f);
    const Node* n = nodeOf(co);
    Collider* c = colliderOf(co, part);
    hit.collider = Handle<Collider>(c);
    hit.object = Handle<GameObject>(c != nullptr ? &c->gameObject() : n->object);
    hit.rigidbody = Handle<Rigidbody>(n->kind == Node::Kind::Body ? n->body : nullptr);
}

}  // namespace physics_detail

// ---------------------------------------------------------------------------------------------
// Physics

Physics& Physics::install(World& world) {
    Physics& p = world.services().provide(std::make_unique<Physics>(world));
    Impl& m = *p.impl_;
    // The lambdas hold a reference to the Impl, which lives on the heap behind impl_. ~Physics
    // removes the hooks before it is freed.
    m.hooks.push_back(world.addHook(FramePhase::Input, [&m](float) { m.stale = true; }));
    m.hooks.push_back(world.addHook(FramePhase::FixedStep, [&m](float dt) { m.step(dt); }));
    m.hooks.push_back(world.addHook(FramePhase::Tweens, [&m](float) { m.stale = true; }));
    m.hooks.push_back(world.addHook(FramePhase::EndOfFrame, [&m](float) { m.stale = true; }));
    // Bodies first, so the colliders below them join them rather than standing alone.
    for (Rigidbody* rb : world.findObjectsOfType<Rigidbody>()) {
        if (rb->isActiveAndEnabled()) m.addBody(*rb);
    }
    for (Collider* c : world.findObjectsOfType<Collider>()) {
        if (c->isActiveAndEnabled()) m.addCollider(*c);
    }
    return p;
}

Physics* Physics::find(World& world) {
    return world.services().find<Physics>();
}

Physics& Physics::of(World& world) {
    return world.services().get<Physics>();
}

Physics::Physics(World& world) : impl_(std::make_unique<Impl>(world)) {}

Physics::~Physics() {
    for (int id : impl_->hooks)
        impl_->world.removeHook(id);
}

World& Physics::world() const {
    return impl_->world;
}

glm::vec3 Physics::gravity() const {
    return toGlm(impl_->bt.getGravity());
}

void Physics::setGravity(const glm::vec3& gravity) {
    Impl& m = *impl_;
    m.bt.setGravity(toBt(gravity));
    // Bullet only hands the new gravity to bodies that are awake.
    for (Node* n : m.dynamicNodes) {
        if (n->body->useGravity()) m.applyGravityFlag(n);
    }
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, LayerMask mask) {
    Impl& m = *impl_;
    m.prepareQuery();
    const float len2 = glm::dot(direction, direction);
    // Written so that NaN fails as well as zero or negative values. hit is left as it was on this
    // path, and also when the ray finds nothing.
    if (!(len2 > 0.0f) || !(maxDistance > 0.0f)) return false;
    const float length = std::min(maxDistance, kMaxRayDistance);
    // With a unit direction, length is the true length of the ray, which fillHit needs for the
    // distance: (0, 3, 4) becomes (0, 0.6, 0.8).
    const glm::vec3 dir = direction * (1.0f / std::sqrt(len2));
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * length);
    physics_detail::RayCast ray(from, to, static_cast<int>(mask), nullptr);
    ray.run(m.broadphase);
    if (!ray.hasHit()) return false;
    m.fillHit(hit, ray.nearest.co, ray.nearest.at.part, from, to, ray.nearest.at.fraction, length,
              ray.nearest.at.normal);
    return true;
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask mask) {
    RaycastHit hit;
    return raycast(origin, direction, hit, maxDistance, mask);
}

std::size_t Physics::raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                std::vector<RaycastHit>& hits, float maxDistance, LayerMask mask) {
    Impl& m = *impl_;
    hits.clear();
    m.prepareQuery();
    const float len2 = glm::dot(direction, direction);
    if (!(len2 > 0.0f) || !(maxDistance > 0.0f)) return 0;
    const float length = std::min(maxDistance, kMaxRayDistance);
    const glm::vec3 dir = direction * (1.0f / std::sqrt(len2));
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * length);
    m.rawHits.clear();
    physics_detail::RayCast ray(from, to, static_cast<int>(mask), &m.rawHits);
    ray.run(m.broadphase);
    // Hits arrive in the order the broadphase visits the objects, so they are sorted by fraction
    // to put the nearest first.
    std::sort(m.rawHits.begin(), m.rawHits.end(),
              [](const auto& a, const auto& b) { return a.at.fraction < b.at.fraction; });
    hits.resize(m.rawHits.size());
    for (std::size_t i = 0; i < m.rawHits.size(); ++i) {
        const auto& r = m.rawHits[i];
        m.fillHit(hits[i], r.co, r.at.part, from, to, r.at.fraction, length, r.at.normal);
    }
    return hits.size();
}

// Tests a temporary sphere, which is never added to the world, against the colliders in it. A
// negative or NaN radius finds nothing, and a radius of zero is raised to a tiny one, so it acts
// as a point test.
std::size_t Physics::overlapSphere(const glm::vec3& center, float radius,
                                   std::vector<Collider*>& out, LayerMask mask) {
    Impl& m = *impl_;
    out.clear();
    m.prepareQuery();
    if (!(radius >= 0.0f)) return 0;
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform t;
    t.setIdentity();
    t.setOrigin(toBt(center));
    probe.setWorldTransform(t);
    m.touches.clear();
    TouchCallback cb(&probe, m.touches);
    // The probe belongs to every group, so the choice is left to mask. A body without colliders
    // was added with a mask of 0 and is still passed over.
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = static_cast<int>(mask);
    m.bt.contactTest(&probe, cb);
    for (const Impl::Touch& touch : m.touches) {
        Collider* c = m.colliderOf(touch.co, touch.part);
        // One pair can report several contact points, so a collider may come up more than once.
        // The search is linear, which suits short result lists.
        if (c != nullptr && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out.size();
}

void Physics::syncTransforms() {
    Impl& m = *impl_;
    // Queued nodes are rebuilt first, so the pass after it compares transforms with poses that are
    // already current.
    if (!m.dirty.empty()) m.rebuildDirty();
    m.syncAll();
}

void Physics::setAutoSyncTransforms(bool on) {
    impl_->autoSync = on;
}

bool Physics::autoSyncTransforms() const {
    return impl_->autoSync;
}

void Physics::step(float dt) {
    impl_->step(dt);
}

std::size_t Physics::colliderCount() const {
    return impl_->colliders;
}

std::size_t Physics::bodyCount() const {
    return impl_->bodies;
}

btDiscreteDynamicsWorld& Physics::nativeWorld() {
    return impl_->bt;
}

}  // namespace engine
