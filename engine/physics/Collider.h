#pragma once
// The collision shapes an object can carry. A collider on an object (or below it) with a live
// Rigidbody is part of that body; any other collider is static and follows its transform (see
// Physics.h). Dimensions are in the object's local units and scale with it: boxes and convex
// meshes per axis, spheres by the largest axis, capsules and cylinders along their axis by
// that axis and across it by the larger of the other two.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

class btCollisionShape;

namespace engine {

class Rigidbody;

namespace physics_detail {
struct Impl;
struct Node;
}  // namespace physics_detail

// The axis a capsule or cylinder lies along, in the object's local axes.
enum class ColliderAxis { X = 0, Y = 1, Z = 2 };

template <>
struct EnumTraits<ColliderAxis> {
    static constexpr std::string_view name = "ColliderAxis";
    static constexpr std::array<EnumEntry, 3> entries{{{"X", 0}, {"Y", 1}, {"Z", 2}}};
};

class Collider : public Component {
public:
    static void describe(TypeBuilder<Collider>& t);

    Collider();
    ~Collider() override;

    void onEnable() override;
    void onDisable() override;

    // Offset of the shape's centre from the object's origin, in local units.
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);
    // Triggers are seen by queries but nothing bumps into them. (A body counts as a trigger
    // only when all its colliders are.)
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    int layer() const { return layer_; }
    void setLayer(int layer);

    // The body this collider is part of, or null (static, or not simulated).
    Rigidbody* attachedRigidbody() const;
    // In the simulation now (live, physics installed, not scaled to zero).
    bool isSimulated() const;

    // Rough volume at a world scale, which weighs colliders in a body's centre of mass.
    virtual float volume(const glm::vec3& worldScale) const = 0;
    // Character capsules stand alone, upright, whatever the object's rotation.
    virtual bool standsAlone() const { return false; }

protected:
    // A new shape for the current dimensions at `worldScale` (absolute values, none zero).
    virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& worldScale) const = 0;
    // Subclasses call it when a dimension changes.
    void shapeChanged();
    // A dimension that must be positive; a bad authored one is logged and replaced.
    float positive(float value, const char* what) const;
    // Logs an authoring problem, once per collider.
    void warnOnce(const std::string& message) const;
    physics_detail::Node* node() const { return node_; }

private:
    friend struct physics_detail::Impl;

    // The shape for a world scale, rebuilt when it or a dimension changed (the old one goes to
    // `retired`, freed once Bullet no longer uses it); null when it collapses to nothing.
    btCollisionShape* shapeFor(const glm::vec3& worldScale,
                               std::vector<std::unique_ptr<btCollisionShape>>& retired);

    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;
    int layer_ = 0;

    physics_detail::Node* node_ = nullptr;  // standalone node or the body it is part of
    std::unique_ptr<btCollisionShape> shape_;
    glm::vec3 shapeScale_{0.0f};
    bool shapeStale_ = true;
    bool collapsed_ = false;       // scaled to nothing: no shape
    mutable bool warned_ = false;  // bad dimensions are logged once
};

class BoxCollider : public Collider {
public:
    static void describe(TypeBuilder<BoxCollider>& t);
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size);
    float volume(const glm::vec3& worldScale) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& worldScale) const override;

private:
    glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
public:
    static void describe(TypeBuilder<SphereCollider>& t);
    float radius() const { return radius_; }
    void setRadius(float radius);
    float volume(const glm::vec3& worldScale) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& worldScale) const override;

private:
    float radius_ = 0.5f;
};

// Shared by capsules and cylinders: a radius and a full height along an axis.
class RoundCollider : public Collider {
public:
    static void describe(TypeBuilder<RoundCollider>& t);
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    ColliderAxis direction() const { return direction_; }
    void setDirection(ColliderAxis axis);

protected:
    // Radius and height at a world scale.
    void scaled(const glm::vec3& worldScale, float& radius, float& height) const;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    ColliderAxis direction_ = ColliderAxis::Y;
};

// The height includes the two caps; a height below twice the radius gives a sphere.
class CapsuleCollider : public RoundCollider {
public:
    static void describe(TypeBuilder<CapsuleCollider>& t);
    float volume(const glm::vec3& worldScale) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& worldScale) const override;
};

class CylinderCollider : public RoundCollider {
public:
    static void describe(TypeBuilder<CylinderCollider>& t);
    float volume(const glm::vec3& worldScale) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& worldScale) const override;
};

// The convex hull of authored points (local units). Fewer than four points is an authoring
// error: the collider has no shape and a warning is logged.
class MeshCollider : public Collider {
public:
    static void describe(TypeBuilder<MeshCollider>& t);
    const std::vector<glm::vec3>& points() const { return points_; }
    void setPoints(std::vector<glm::vec3> points);
    float volume(const glm::vec3& worldScale) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& worldScale) const override;

private:
    std::vector<glm::vec3> points_;
};

}  // namespace engine
