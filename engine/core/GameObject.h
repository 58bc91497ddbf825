#pragma once
// A named node of the scene tree: a transform, components and children. Objects are owned by the
// world (roots) or by their parent; everything else refers to them through Handle<GameObject>.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"

namespace engine {

class World;

// Aligned to a cache line: what per-frame walks read (flags, parent, local position) then sits
// in the first one.
class alignas(64) GameObject : public HandleTarget {
public:
    GameObject(World& world, std::string name);
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself, under active parents, and part of the live scene (not a template).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Delivers onCreate/onEnable/onDisable to the subtree at once (see Lifecycle.h).
    void setActive(bool active);
    bool isPersistent() const;
    // Destroy was requested; the object goes at the end of the frame.
    bool isDestroying() const { return destroying_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }

    GameObject* parent() const { return parent_; }
    GameObject& root();
    // Moves this object under `parent` (null: to the roots). With worldPositionStays the world
    // pose is kept; otherwise the local values are.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    GameObject& child(std::size_t index) const { return *children_[index]; }
    // A child by name, or a path of names "Panel/OkBtn" below this object.
    GameObject* findChild(std::string_view path) const;
    // The first object of that name in the subtree below (depth first, tree order).
    GameObject* findDescendant(std::string_view name) const;
    bool isDescendantOf(const GameObject& ancestor) const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c), ComponentType::of<T>());
        return ref;
    }
    // Adds a component made by its registered type (scene files). Asserts the type is creatable.
    Component& addComponent(const ComponentType& type);

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Depth first from this object; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_) {
            if (T* t = getComponent<T>()) return t;
        }
        for (const auto& child : children_) {
            if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->parent_) {
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    Component* getComponent(const ComponentType& type) const;
    std::size_t componentCount() const { return components_.size(); }
    Component& component(std::size_t index) const { return *components_[index]; }

    // Named messages: call `method` on every component of this object (enabled or not) that has
    // it. Upwards adds the ancestors, broadcast adds the whole subtree. Objects that are not
    // active in the hierarchy receive nothing; a name nobody handles is not an error.
    void sendMessage(std::string_view method, const Value& arg = {});
    void sendMessageUpwards(std::string_view method, const Value& arg = {});
    void broadcastMessage(std::string_view method, const Value& arg = {});

private:
    friend class World;
    friend class Component;

    void attach(std::unique_ptr<Component> component, const ComponentType& type);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy_) {
            for (const auto& c : components_) {
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            }
        }
        for (const auto& child : children_)
            child->collectInChildren<T>(out, includeInactive);
    }
    bool deliverMessage(std::string_view method, const Value& arg);

    // What per-frame walks over objects read (tweens, physics sync) comes first, so it shares
    // a cache line or two with the transform.
    World* world_;
    GameObject* parent_ = nullptr;  // owns this object, so it outlives it
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inWorld_ = false;  // roots only: part of the live scene rather than a template
    bool persistent_ = false;
    bool destroying_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string name_;
    std::string tag_ = "Untagged";
};

// Shows or hides a referenced object; a reference that was never set or whose object is gone
// is left alone, as authored references may be.
inline void setActive(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}

}  // namespace engine
