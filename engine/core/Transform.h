#pragma once
// Position, rotation and scale of a GameObject relative to its parent.
//
// Axes: +x right, +y up, +z forward. Euler angles are degrees, applied about z, then x, then y
// (so yaw is y, pitch x, roll z); read back, each lies in [0, 360).
//
// World values are cached: a change to a transform marks it and everything below it stale,
// and the next read recomputes only the stale chain. A stale transform has only stale
// transforms below it, so marking stops at the first one already marked.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

enum class Space { World, Self };

glm::quat eulerToQuat(const glm::vec3& degrees);
glm::vec3 quatToEuler(const glm::quat& q);

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    // The parent's transform, or null for a root.
    Transform* parent() const;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        changed();
    }
    void setLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        changed();
    }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        changed();
    }
    glm::vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& degrees) {
        localRotation_ = eulerToQuat(degrees);
        changed();
    }

    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(eulerToQuat(degrees)); }
    // World scale, ignoring any shear a rotated parent would add.
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;

    glm::mat4 localToWorld() const { return worldMatrix(); }
    // The cached local-to-world matrix; valid until this transform or an ancestor changes.
    const glm::mat4& worldMatrix() const {
        if (stale_) refresh();
        return world_;
    }
    glm::mat4 worldToLocal() const;
    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 transformDirection(const glm::vec3& d) const;

    void translate(const glm::vec3& delta, Space space = Space::Self);
    void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    // Turn so forward points at `target` (world), keeping `worldUp` up as far as possible.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Differs from a value read earlier whenever the world pose may have changed since (its
    // own values, an ancestor's or its parent changed), provided the world pose was read after
    // that earlier value: a reader compares it to skip unchanged transforms.
    std::uint32_t worldVersion() const { return worldVersion_; }
    // Counts changes to every transform of this thread: equal to a value read earlier, nothing
    // anywhere has moved since.
    static std::uint64_t changeSerial() { return changeSerial_; }

    // The owner moved to another parent: the world values below it are stale.
    void parentChanged() {
        ++changeSerial_;
        markStale();
    }

private:
    void changed() {
        ++changeSerial_;
        if (!stale_) markStale();
    }
    void markStale();
    void refresh() const;

    GameObject* owner_;  // the transform is a member of its owner
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable bool stale_ = true;
    std::uint32_t worldVersion_ = 0;
    // The world values as of the last refresh.
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable glm::mat4 world_{1.0f};

    static thread_local std::uint64_t changeSerial_;
};

}  // namespace engine
