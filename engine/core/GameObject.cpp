/*
 * Keeps the scene tree linked and carries named messages through it. Each object owns its children
 * and components, while roots are handed to the world, so reparenting passes ownership through the
 * world's detach step. Whatever can change whether an object or component is live ends in a
 * refresh call on the world, made after the links and flags are set. Lookups return the first
 * match in tree order.
 */
#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), transform_(*this), name_(std::move(name)) {}

// Members die in reverse order of declaration, which would drop components_ before children_; the
// explicit clears turn that round.
GameObject::~GameObject() {
    // Children first, then components, so no component outlives an object it may point into.
    children_.clear();
    components_.clear();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->refreshActivation(*this);
}

// Only the root's flag counts; one set on a child has no effect while it has a parent.
bool GameObject::isPersistent() const {
    const GameObject* o = this;
    while (o->parent_ != nullptr)
        o = o->parent_;
    return o->persistent_;
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_ != nullptr)
        o = o->parent_;
    return *o;
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    assert(parent != this && (parent == nullptr || !parent->isDescendantOf(*this)) &&
           "an object cannot become its own descendant");
    const glm::vec3 position = transform_.position();
    const glm::quat rotation = transform_.rotation();
    const glm::vec3 scale = transform_.lossyScale();
    // Read before detaching: only a root's inWorld_ is meaningful, and an object that becomes a
    // root must inherit it to stay in the live scene or remain a template.
    const bool wasLive = root().inWorld_;
    std::unique_ptr<GameObject> self = world_->detach(*this);
    if (parent != nullptr) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        inWorld_ = wasLive;
        if (inWorld_) {
            world_->roots_.push_back(std::move(self));
        } else {
            world_->putDetached(std::move(self));
        }
    }
    transform_.parentChanged();
    if (worldPositionStays) {
        transform_.setPosition(position);
        transform_.setRotation(rotation);
        const Transform* p = transform_.parent();
        const glm::vec3 parentScale = p ? p->lossyScale() : glm::vec3(1.0f);
        // Divides out the new parent's scale: world scale 2 under a parent of scale 4 gives local
        // 0.5. The floor keeps a parent scale of zero from dividing by zero.
        transform_.setLocalScale(scale / glm::max(parentScale, glm::vec3(1e-6f)));
    }
    world_->refreshActivation(*this);
}

// "Panel/OkBtn" first matches "Panel", then searches that child for "OkBtn". There is no
// backtracking, so of two siblings named "Panel" only the first is entered. An empty path gives
// null.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : at->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        if (next == nullptr) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

// Each child's subtree is searched before its next sibling, so a match deep in the first child
// beats a direct second child.
GameObject* GameObject::findDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (GameObject* found = c->findDescendant(name)) return found;
    }
    return nullptr;
}

bool GameObject::isDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o != nullptr; o = o->parent_) {
        if (o == &ancestor) return true;
    }
    return false;
}

Component& GameObject::addComponent(const ComponentType& type) {
    auto c = type.create();
    assert(c && "component type has no default constructor");
    Component& ref = *c;
    attach(std::move(c), type);
    return ref;
}

void GameObject::attach(std::unique_ptr<Component> component, const ComponentType& type) {
    // The reference stays good after the move, since only the owning pointer changes hands.
    Component& c = *component;
    c.object_ = this;
    c.type_ = &type;
    components_.push_back(std::move(component));
    world_->refreshComponent(c);
}

// Matches the exact registered type by address, whereas the template overload also accepts derived
// classes.
Component* GameObject::getComponent(const ComponentType& type) const {
    for (const auto& c : components_) {
        if (c->type_ == &type) return c.get();
    }
    return nullptr;
}

bool GameObject::deliverMessage(std::string_view method, const Value& arg) {
    bool handled = false;
    // Index loop: a handler may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_ || c.type_->findMethod(method) == nullptr) continue;
        handled = true;
        callMethod(c, method, arg);
    }
    return handled;
}

void GameObject::sendMessage(std::string_view method, const Value& arg) {
    if (activeInHierarchy_) deliverMessage(method, arg);
}

void GameObject::sendMessageUpwards(std::string_view method, const Value& arg) {
    // Handles, because a handler may reparent or destroy what is above it.
    std::vector<Handle<GameObject>> chain;
    for (GameObject* o = this; o != nullptr; o = o->parent_)
        chain.emplace_back(o);
    for (const auto& h : chain) {
        if (GameObject* o = h.get(); o && o->activeInHierarchy_) o->deliverMessage(method, arg);
    }
}

void GameObject::broadcastMessage(std::string_view method, const Value& arg) {
    if (!activeInHierarchy_) return;
    std::vector<Handle<GameObject>> all;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        all.emplace_back(o);
        // Pushed in reverse so the first child is popped first. The list is complete before any
        // handler runs, so objects added by one miss this broadcast.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    for (const auto& h : all) {
        // Activity is checked again here, as an earlier handler may have deactivated the object.
        if (GameObject* o = h.get(); o && o->activeInHierarchy_) o->deliverMessage(method, arg);
    }
}

}  // namespace engine
