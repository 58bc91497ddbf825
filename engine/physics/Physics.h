#pragma once
// Rigid-body physics of the live scene, on Bullet: colliders on objects, rigid bodies that fall
// and are pushed, ray casts, sphere overlaps and a character capsule. One service per world:
//     Physics::install(world);   // hooks the fixed steps
//     RaycastHit hit;
//     if (Physics::of(world).raycast(origin, direction, hit, 100.0f)) hit.gameObject()...
//
// Who moves what. Dynamic bodies are simulated: each fixed step (world.time().fixedDeltaTime
// of scaled time, so a time scale of 0 stops them) writes their pose to their transform.
// Everything else follows its transform: colliders without a body, kinematic bodies and
// character capsules. Their Bullet poses are brought up to date lazily, by comparing each
// transform's world version with the one last seen, and only the ones that moved touch Bullet:
//   - before every fixed step,
//   - at the first query after each frame phase (frame start, each fixed step, the tween pass,
//     the end of the frame), so a query sees every collider where its object is in that phase,
//   - at a query after any transform changed, for colliders that moved in the last two frames:
//     props that move every frame are seen where they are even mid-phase, and a query with
//     nothing moved since the last one checks nothing,
//   - whenever syncTransforms() is called, or at every query with setAutoSyncTransforms(true).
// So a still object teleported and ray-cast in the same callback needs syncTransforms() (or a
// frame phase in between).
//
// A collider joins the body above it (or stands alone) when it is enabled; moving its object
// under a body, or out from under one, takes effect when it is next enabled.
//
// The scale of an object scales its colliders; an object scaled to zero on any axis has no
// collision. Colliders and bodies leave the simulation when their object is deactivated or
// destroyed and come back when it is reactivated.
//
// Layers: every collider has a layer 0..31; queries take a mask of the layers they see.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Handle.h"

class btDiscreteDynamicsWorld;

namespace engine {

class World;
class GameObject;
class Collider;
class Rigidbody;

namespace physics_detail {
struct Impl;
}

using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask layerBit(int layer) {
    return LayerMask{1} << layer;
}

// Rays longer than this are cut to it: Bullet works in single precision, and hit distances on
// a longer ray lose their millimetres.
inline constexpr float kMaxRayDistance = 10000.0f;

// How addForce and its relatives apply their vector, as in most engines:
//   Force           newtons, over the next fixed step (mass matters)
//   Acceleration    metres per second squared, over the next fixed step (mass ignored)
//   Impulse         newton-seconds, at once
//   VelocityChange  metres per second, at once (mass ignored)
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};     // unit, facing the ray
    float distance = 0.0f;      // from the ray's origin to `point`
    Handle<GameObject> object;  // the object of the collider hit
    Handle<Collider> collider;
    Handle<Rigidbody> rigidbody;  // the body the collider belongs to; empty for a static one

    GameObject* gameObject() const;
    // The tag of the object hit, read from it (no copy); empty when it is gone.
    std::string_view tag() const;
};

class Physics {
public:
    // Installs the physics of `world` (replacing an earlier one) and hooks its frames. Colliders
    // and bodies already live join at once.
    static Physics& install(World& world);
    static Physics* find(World& world);
    static Physics& of(World& world);

    explicit Physics(World& world);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    World& world() const;

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& gravity);

    // The nearest collider along the ray within maxDistance, on a layer of `mask`. The direction
    // need not be unit length. A ray that starts inside a collider does not hit that collider.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = kMaxRayDistance, LayerMask mask = kAllLayers);
    // Whether anything is hit at all.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction,
                 float maxDistance = kMaxRayDistance, LayerMask mask = kAllLayers);
    // Every collider along the ray, nearest first; `hits` is replaced. Returns the count.
    std::size_t raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                           std::vector<RaycastHit>& hits, float maxDistance = kMaxRayDistance,
                           LayerMask mask = kAllLayers);
    // The colliders that touch or lie inside the sphere, each once; `out` is replaced. The
    // pointers are for use at once (hold handles to keep them).
    std::size_t overlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                              LayerMask mask = kAllLayers);

    // Brings every collider that follows its transform up to date now.
    void syncTransforms();
    // When on, every query checks every collider first: exact, and slower with many colliders.
    void setAutoSyncTransforms(bool on);
    bool autoSyncTransforms() const;

    // Advances the simulation by one step of `dt` seconds. The fixed-step hook calls it.
    void step(float dt);

    // What is in the simulation (for tests and diagnostics).
    std::size_t colliderCount() const;  // colliders and character capsules, alone or in bodies
    std::size_t bodyCount() const;
    // The Bullet world underneath, for benchmarks that compare against it.
    btDiscreteDynamicsWorld& nativeWorld();

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;

    std::unique_ptr<physics_detail::Impl> impl_;
};

}  // namespace engine
