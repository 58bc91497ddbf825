/*
 * Keeps the tree of game objects alive and drives it one frame at a time. Whatever places an
 * object ends in refreshActivation, which turns the active flags of the tree into onCreate,
 * onEnable and onDisable and moves components in and out of the start queue, the update lists and
 * the focus list. A step then drains those in a fixed order: starts, fixed steps, updates, timed
 * work, late updates, destruction. Callbacks may change the tree at nearly every point, so lists
 * are walked by index, leavers are nulled rather than erased, and pending work is held by handles.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "engine/core/Event.h"
#include "engine/log/Trace.h"

namespace engine {
namespace {

// Set by the constructor and cleared by the destructor, so it is null before the first world and
// between two worlds.
World* gCurrent = nullptr;

}  // namespace

World::World() {
    assert(gCurrent == nullptr && "only one world at a time");
    gCurrent = this;
    trace::setFrame(0);  // a new world's events start from its own first frame
}

World::~World() {
    tearingDown_ = true;
    // Objects go first: their onDestroy may still use services and timed calls.
    while (!roots_.empty())
        destroyNow(*roots_.back());
    // This also takes the detached objects that an onDestroy made while the roots were going.
    while (!detached_.empty())
        destroyNow(*detached_.back());
    routines_.clear();
    services_.clear();
    // With asserts compiled out a second world can have replaced the pointer; the older one must
    // then leave it alone.
    if (gCurrent == this) gCurrent = nullptr;
}

World& World::current() {
    assert(gCurrent != nullptr && "no world");
    return *gCurrent;
}

World* World::tryCurrent() {
    return gCurrent;
}

// ---------------------------------------------------------------------------------------------
// Creation and placement

GameObject& World::createObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    // Moving the unique_ptr leaves the object at its heap address, so this reference holds after
    // ownership passes to the parent or to roots_.
    GameObject& ref = *object;
    if (parent != nullptr) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        ref.inWorld_ = true;
        roots_.push_back(std::move(object));
    }
    // Must follow placement, because the result is read from parent_ or, for a root, from
    // inWorld_.
    refreshActivation(ref);
    return ref;
}

GameObject& World::createDetached(std::string name) {
    return putDetached(std::make_unique<GameObject>(*this, std::move(name)));
}

GameObject& World::putDetached(std::unique_ptr<GameObject> object) {
    GameObject& ref = *object;
    // The size before the push is the slot the object is about to get. takeDetached relies on this
    // index to find it without a search.
    detachedAt_[&ref] = detached_.size();
    detached_.push_back(std::move(object));
    return ref;
}

// Hands ownership to the caller. Taking A from [A, B, C] moves C into slot 0, records 0 for C and
// leaves [C, B].
std::unique_ptr<GameObject> World::takeDetached(GameObject& object) {
    const auto known = detachedAt_.find(&object);
    assert(known != detachedAt_.end() && "object is not among the detached roots");
    const std::size_t at = known->second;
    detachedAt_.erase(known);
    assert(detached_[at].get() == &object);
    // Swap with the last and pop: the order of detached roots means nothing.
    std::unique_ptr<GameObject> owned = std::move(detached_[at]);
    // When the object is itself the last entry its slot is already empty, and the move would
    // record a null key in detachedAt_.
    if (at + 1 != detached_.size()) {
        detached_[at] = std::move(detached_.back());
        detachedAt_[detached_[at].get()] = at;
    }
    detached_.pop_back();
    return owned;
}

void World::attach(GameObject& root) {
    assert(root.parent_ == nullptr && !root.inWorld_ && "attach takes a detached root");
    std::unique_ptr<GameObject> owned = takeDetached(root);
    // A root is active only through inWorld_, so the flag goes up before refreshActivation, which
    // may then run the tree's first onCreate and onEnable.
    owned->inWorld_ = true;
    roots_.push_back(std::move(owned));
    refreshActivation(root);
}

// Only takes the object out of the list that owns it. parent_, inWorld_ and the active flags stay
// as they were, so a caller that keeps the object must set them for its new place.
std::unique_ptr<GameObject> World::detach(GameObject& object) {
    if (object.parent_ == nullptr && !object.inWorld_) return takeDetached(object);
    auto& siblings = object.parent_ != nullptr ? object.parent_->children_ : roots_;
    // From the back: teardown and unloads detach the last objects first, and new objects are
    // the ones most often moved, so this stays linear where a forward search went quadratic.
    auto it = std::find_if(siblings.rbegin(), siblings.rend(),
                           [&](const auto& p) { return p.get() == &object; });
    assert(it != siblings.rend() && "object is not where its parent says");
    std::unique_ptr<GameObject> owned = std::move(*it);
    // base() of a reverse iterator points one past its element, hence the extra step: in [A, B, C]
    // with `it` on B, it.base() is C and std::next(it).base() is B. Erasing keeps the order of the
    // siblings.
    siblings.erase(std::next(it).base());
    return owned;
}

void World::markPersistent(GameObject& object) {
    // unloadSceneObjects looks at persistent_ on roots only; left below a parent, the object would
    // go down with that parent's tree.
    if (object.parent_ != nullptr) object.setParent(nullptr, true);
    object.persistent_ = true;
}

// ---------------------------------------------------------------------------------------------
// Copies

namespace {

using CopyMap = std::unordered_map<const HandleTarget*, HandleTarget*>;

// Redirects references in a copied field from an original to its copy. A target outside the copied
// tree is not in the map, so the field keeps it: a cloned panel points at its own cloned label but
// still at the shared camera.
void remapField(void* field, const TypeDesc& type, const CopyMap& map) {
    switch (type.kind) {
        case FieldKind::ObjectRef: {
            auto& h = *static_cast<Handle<GameObject>*>(field);
            if (GameObject* o = h.get()) {
                auto it = map.find(o);
                // The downcast holds because cloneTree pairs objects with objects and components
                // with components.
                if (it != map.end()) h = Handle<GameObject>(static_cast<GameObject*>(it->second));
            }
            break;
        }
        case FieldKind::ComponentRef: {
            // Read and written through the type description, since the field's exact handle type
            // is not known here.
            if (Component* c = type.getComponent(field)) {
                auto it = map.find(c);
                if (it != map.end()) type.setComponent(field, static_cast<Component*>(it->second));
            }
            break;
        }
        case FieldKind::Event: {
            // Only the target of a binding changes; the rest stays as copied.
            for (EventBinding& b : static_cast<Event*>(field)->bindings) {
                if (GameObject* o = b.target.get()) {
                    auto it = map.find(o);
                    if (it != map.end())
                        b.target = Handle<GameObject>(static_cast<GameObject*>(it->second));
                }
            }
            break;
        }
        case FieldKind::Array: {
            // Recursing per element also reaches references in arrays of arrays.
            const std::size_t n = type.arraySize(field);
            for (std::size_t i = 0; i < n; ++i)
                remapField(type.arrayAt(field, i), *type.element, map);
            break;
        }
        default:
            break;
    }
}

}  // namespace

// Copies parent before children and records each original with its copy. Fields are copied as they
// are, so references still lead to the originals; they can only be redirected once the whole tree
// exists, since a field may name an object that is copied later.
GameObject& World::cloneTree(const GameObject& original, GameObject* parent,
                             std::vector<std::pair<const HandleTarget*, HandleTarget*>>& map,
                             std::vector<Component*>& components) {
    // A child goes straight into children_ without refreshActivation, so it is not activated while
    // its fields are half filled. Only the top call has no parent and makes a detached root.
    GameObject& copy = parent != nullptr ? *[&] {
        auto o = std::make_unique<GameObject>(*this, original.name_);
        o->parent_ = parent;
        GameObject* raw = o.get();
        parent->children_.push_back(std::move(o));
        return raw;
    }()
                                         : createDetached(original.name_);
    copy.tag_ = original.tag_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.setLocalPosition(original.transform_.localPosition());
    copy.transform_.setLocalRotation(original.transform_.localRotation());
    copy.transform_.setLocalScale(original.transform_.localScale());
    map.emplace_back(&original, &copy);
    for (const auto& src : original.components_) {
        // A component awaiting destruction gets no copy and no map entry, so a copied reference to
        // it keeps leading to the original.
        if (src->destroyed_) continue;
        Component& dst = copy.addComponent(*src->type_);
        dst.enabled_ = src->enabled_;
        for (const FieldInfo& f : src->type_->fields()) {
            f.type->copy(f.address(dst), f.address(*src));
        }
        map.emplace_back(src.get(), &dst);
        components.push_back(&dst);
    }
    for (const auto& child : original.children_) {
        if (!child->destroying_) cloneTree(*child, &copy, map, components);
    }
    return copy;
}

// Returns a detached root, fully wired but not yet activated; the instantiate functions decide
// where it goes.
GameObject& World::cloneAndWire(const GameObject& original) {
    std::vector<std::pair<const HandleTarget*, HandleTarget*>> pairs;
    std::vector<Component*> components;
    GameObject& copy = cloneTree(original, nullptr, pairs, components);
    const CopyMap map(pairs.begin(), pairs.end());
    for (Component* c : components) {
        for (const FieldInfo& f : c->type_->fields())
            remapField(f.address(*c), *f.type, map);
    }
    return copy;
}

GameObject& World::instantiate(const GameObject& original, GameObject* parent) {
    GameObject& copy = cloneAndWire(original);
    // Everything is copied and wired before the copy's first onCreate.
    if (parent != nullptr) {
        copy.setParent(parent, false);
    } else {
        attach(copy);
    }
    return copy;
}

GameObject& World::instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, GameObject* parent) {
    GameObject& copy = cloneAndWire(original);
    // Placed before activation, so onCreate already sees the final pose.
    if (parent != nullptr) {
        // Does the placement by hand instead of through setParent, so that activation can wait
        // until the pose is set.
        std::unique_ptr<GameObject> owned = detach(copy);
        copy.parent_ = parent;
        parent->children_.push_back(std::move(owned));
        // Marks the cached world values stale, so the pose set next is worked out against the new
        // parent.
        copy.transform_.parentChanged();
    }
    copy.transform_.setPosition(position);
    copy.transform_.setRotation(rotation);
    if (parent != nullptr) {
        refreshActivation(copy);
    } else {
        attach(copy);
    }
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void World::refreshActivation(GameObject& object) {
    // The parent's flag has to be current already, which is why the walk runs from the top down.
    // An object with activeSelf_ true under an inactive parent comes out inactive.
    const bool parentActive =
        object.parent_ != nullptr ? object.parent_->activeInHierarchy_ : object.inWorld_;
    const bool active = object.activeSelf_ && parentActive;
    const bool was = object.activeInHierarchy_;
    object.activeInHierarchy_ = active;
    // Routines end when the object goes inactive, before any onDisable. leaveLive itself stops
    // none, so merely disabling a component does not end them there.
    if (was && !active) {
        for (const auto& c : object.components_) {
            if (c->routines_ > 0) routines_.stopAll(*c);
        }
    }
    // Index loops re-read the state at every step: a callback may change it under us, and each
    // step only delivers what the current state still calls for.
    for (std::size_t i = 0; i < object.components_.size(); ++i)
        refreshComponent(*object.components_[i]);
    if (object.children_.empty()) return;
    // A callback may destroy or move a child during the loop. The handle then reads null, or the
    // parent test skips a child that now belongs elsewhere.
    std::vector<Handle<GameObject>> children;
    children.reserve(object.children_.size());
    for (const auto& c : object.children_)
        children.emplace_back(c.get());
    for (const auto& h : children) {
        GameObject* child = h.get();
        if (child != nullptr && child->parent_ == &object) refreshActivation(*child);
    }
}

void World::refreshComponent(Component& c) {
    GameObject& o = *c.object_;
    if (!o.activeInHierarchy_) {
        if (c.live_) leaveLive(c);
        return;
    }
    // onCreate waits for the object's first activation but not for enabled_, so a disabled
    // component is still created. The flag is set before the call, so a nested refresh cannot
    // create it twice.
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
        if (!o.activeInHierarchy_) return;  // onCreate deactivated its own object
    }
    // Read afresh because onCreate may have changed enabled_, or a nested refresh may already have
    // made the component live.
    const bool want = c.enabled_ && o.activeInHierarchy_;
    if (want && !c.live_) {
        enterLive(c);
    } else if (!want && c.live_) {
        leaveLive(c);
    }
}

void World::enterLive(Component& c) {
    // Set before onEnable, so a nested refresh sees a live component: it does not enable it again,
    // and it can disable it.
    c.live_ = true;
    c.onEnable();
    if (!c.live_) return;  // onEnable turned itself off again; onDisable has run
    // Focus goes to every live component, started or not: the window can change focus between
    // a scene load and its first frame.
    if ((c.type_->callbacks() & kCallsFocus) != 0 && c.focusSlot_ < 0) {
        c.focusSlot_ = static_cast<std::int32_t>(focusList_.size());
        focusList_.push_back(&c);
    }
    // A component that has not started joins the update lists only after onStart. pendingStart_
    // keeps it to one queue entry however often it is toggled before then.
    if (c.started_) {
        registerLists(c);
    } else if (!c.pendingStart_) {
        c.pendingStart_ = true;
        pendingStart_.emplace_back(&c);
    }
}

void World::leaveLive(Component& c) {
    // The flag and the list slots are cleared before onDisable. If that callback enables the
    // component again, it gets new slots that nothing here wipes afterwards.
    c.live_ = false;
    unregisterLists(c);
    c.onDisable();
}

void World::registerLists(Component& c) {
    const std::uint32_t calls = c.type_->callbacks();
    // The order must match the values of List, because `l` indexes the same lists_ that walkList
    // reads by its list.
    const std::uint32_t bits[3] = {kCallsUpdate, kCallsLateUpdate, kCallsFixedUpdate};
    for (int l = 0; l < 3; ++l) {
        // A slot of -1 means not listed; a component that is already in the list keeps its one
        // entry.
        if ((calls & bits[l]) == 0 || c.listSlot_[l] >= 0) continue;
        c.listSlot_[l] = static_cast<std::int32_t>(lists_[l].size());
        lists_[l].push_back(&c);
    }
}

void World::unregisterLists(Component& c) {
    for (int l = 0; l < 3; ++l) {
        if (c.listSlot_[l] < 0) continue;
        // Nulled, not erased: erasing during a walk would shift later entries down, and the walk
        // would skip one. compact closes the gaps afterwards.
        lists_[l][static_cast<std::size_t>(c.listSlot_[l])] = nullptr;
        c.listSlot_[l] = -1;
        listDirty_[l] = true;
    }
    if (c.focusSlot_ >= 0) {
        focusList_[static_cast<std::size_t>(c.focusSlot_)] = nullptr;
        c.focusSlot_ = -1;
    }
}

void World::compact(List list) {
    auto& entries = lists_[list];
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (Component* c = entries[i]) {
            // [A, null, C] becomes [A, C] and C's slot goes from 2 to 1. The stored slot must
            // follow the move, or unregisterLists would null another component's entry.
            c->listSlot_[list] = static_cast<std::int32_t>(out);
            entries[out++] = c;
        }
    }
    entries.resize(out);
    listDirty_[list] = false;
}

void World::runStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Handle<Component>> batch;
    // Components that become live during these onStart calls queue in the emptied list and start
    // in the next step.
    batch.swap(pendingStart_);
    // While walking_ is above zero destroyImmediate asserts, so a callback cannot free the
    // component whose method is running.
    ++walking_;
    for (const auto& h : batch) {
        Component* c = h.get();
        if (c == nullptr) continue;
        // Cleared even if the start is skipped below, so a component disabled for now can queue
        // again when it is re-enabled.
        c->pendingStart_ = false;
        if (!c->live_ || c->started_) continue;
        c->started_ = true;
        c->onStart();
        if (c->live_) registerLists(*c);
    }
    --walking_;
}

template <World::List L>
void World::walkList() {
    // Done before the loop only, as closing gaps during it would move entries under the index.
    if (listDirty_[L]) compact(L);
    auto& entries = lists_[L];
    ++walking_;
    // Entries added during the walk (a re-enabled component) are reached too; one that left is
    // nulled. Each live component is called at most once per walk, since a leave and re-join
    // within the walk gives it a second entry. The serial counts walks rather than frames: the
    // fixed-step list is walked several times in a frame.
    const std::uint64_t serial = ++walkSerial_[L];
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Component* c = entries[i];
        if (c == nullptr || c->visitedWalk_[L] == serial) continue;
        c->visitedWalk_[L] = serial;
        if constexpr (L == kUpdate) {
            c->onUpdate();
        } else if constexpr (L == kLateUpdate) {
            c->onLateUpdate();
        } else {
            c->onFixedUpdate();
        }
    }
    --walking_;
}

void World::walk(List list) {
    // One loop per list: the callback and the mark's offset are fixed in each.
    switch (list) {
        case kUpdate:
            walkList<kUpdate>();
            break;
        case kLateUpdate:
            walkList<kLateUpdate>();
            break;
        case kFixedUpdate:
            walkList<kFixedUpdate>();
            break;
    }
}

void World::runHooks(FramePhase phase, float dt) {
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        // Hooks are held by pointer, so one that adds another may grow the vector without moving
        // the running hook. An added hook of the same phase still runs in this pass.
        Hook& h = *hooks_[i];
        if (h.phase == phase && !h.removed && h.fn) h.fn(dt);
    }
}

int World::addHook(FramePhase phase, std::function<void(float)> hook) {
    const int id = nextHookId_++;
    hooks_.push_back(std::make_unique<Hook>(Hook{id, phase, std::move(hook)}));
    return id;
}

void World::removeHook(int id) {
    for (auto& h : hooks_) {
        if (h->id == id) h->removed = true;  // erased between frames, never under a running hook
    }
}

void World::render() {
    // Passes the real time of the latest step, since drawing is called apart from step.
    runHooks(FramePhase::Render, time_.unscaledDeltaTime);
}

void World::step(float deltaTime) {
    std::erase_if(hooks_, [](const std::unique_ptr<Hook>& h) { return h->removed; });
    inStep_ = true;
    trace::setFrame(time_.frameCount);
    const float real = std::max(0.0f, deltaTime);
    // The cap comes before the scale: 0.5 s real, a maximum of 0.1 and a scale of 2 give 0.2.
    // unscaledTime still gains the full 0.5, and a negative scale counts as 0, so time does not
    // run backwards.
    const float scaled = std::min(real, time_.maximumDeltaTime) * std::max(0.0f, time_.timeScale);
    time_.unscaledDeltaTime = real;
    time_.deltaTime = scaled;
    time_.time += scaled;
    time_.unscaledTime += real;

    runHooks(FramePhase::Input, real);
    runStarts();

    // What is left over carries to the next frame: 0.05 s with steps of 0.02 runs two and keeps
    // 0.01.
    fixedAccumulator_ += scaled;
    const double fixed = time_.fixedDeltaTime;
    // The small tolerance keeps 0.02 s steps from slipping a frame through rounding.
    while (fixed > 0.0 && fixedAccumulator_ + 1e-9 >= fixed) {
        fixedAccumulator_ -= fixed;
        time_.inFixedStep = true;
        // Code in a fixed step reads the step length as deltaTime; the frame's value is put back
        // before onUpdate.
        time_.deltaTime = time_.fixedDeltaTime;
        walk(kFixedUpdate);
        runHooks(FramePhase::FixedStep, time_.fixedDeltaTime);
        time_.inFixedStep = false;
        time_.deltaTime = scaled;
    }

    walk(kUpdate);
    // Timed calls, routines and tweens run game code too, so they count as a walk. They come after
    // onUpdate and before onLateUpdate, which therefore sees their results.
    ++walking_;
    scheduler_.update(time_.time);
    routines_.update(time_.time, time_.unscaledTime, time_.frameCount);
    runHooks(FramePhase::Tweens, scaled);
    --walking_;
    walk(kLateUpdate);

    // The first pass removes what the frame destroyed, so EndOfFrame hooks do not meet it; the
    // second removes what those hooks destroyed.
    processDestroys();
    runHooks(FramePhase::EndOfFrame, real);
    processDestroys();
    ++time_.frameCount;
    inStep_ = false;
}

void World::setFocus(bool focused) {
    ++walking_;
    for (std::size_t i = 0; i < focusList_.size(); ++i) {
        if (Component* c = focusList_[i]) c->onApplicationFocus(focused);
    }
    --walking_;
    // Gaps are dropped only after the loop, and each survivor then gets its new index, which
    // unregisterLists depends on.
    std::erase(focusList_, nullptr);
    for (std::size_t i = 0; i < focusList_.size(); ++i)
        focusList_[i]->focusSlot_ = static_cast<std::int32_t>(i);
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::destroy(GameObject& object) {
    // The flag keeps a second request out of the queue. The object stays in the tree and still
    // gets callbacks until processDestroys.
    if (object.destroying_) return;
    object.destroying_ = true;
    destroyObjects_.emplace_back(&object);
}

void World::destroy(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    destroyComponents_.emplace_back(&component);
}

void World::destroyImmediate(GameObject& object) {
    assert(walking_ == 0 && "destroyImmediate during a walk; use destroy");
    destroyNow(object);
}

void World::processDestroys() {
    // Repeats because onDisable and onDestroy may queue more. Each batch is swapped out first, so
    // new requests do not disturb the loop over it. With a parent and then its child queued, the
    // child's handle is null by its turn.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Handle<Component>> components;
        components.swap(destroyComponents_);
        for (const auto& h : components) {
            if (Component* c = h.get()) destroyComponentNow(*c);
        }
        std::vector<Handle<GameObject>> objects;
        objects.swap(destroyObjects_);
        for (const auto& h : objects) {
            if (GameObject* o = h.get()) destroyNow(*o);
        }
    }
}

void World::finalizeTree(GameObject& object) {
    // Deactivate the whole subtree first (onDisable everywhere), then onDestroy everywhere.
    object.destroying_ = true;
    if (object.activeInHierarchy_) {
        object.activeSelf_ = false;
        refreshActivation(object);
    }
    // Only components that had onCreate get onDestroy. They are collected before the first call,
    // as handles, because an onDestroy may remove others.
    std::vector<Handle<Component>> created;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components_) {
            if (c->routines_ > 0) routines_.stopAll(*c);
            if (c->created_) created.emplace_back(c.get());
        }
        for (const auto& child : o->children_)
            stack.push_back(child.get());
    }
    for (const auto& h : created) {
        if (Component* c = h.get()) {
            // Cleared first, so a destroy nested in the callback does not call onDestroy again.
            c->created_ = false;
            c->onDestroy();
        }
    }
}

void World::destroyNow(GameObject& object) {
    Handle<GameObject> handle(&object);
    finalizeTree(object);
    GameObject* o = handle.get();
    if (o == nullptr) return;  // an onDestroy already took it
    std::unique_ptr<GameObject> owned = detach(*o);
    // Frees the whole subtree, since each object owns its children; by now it is out of its
    // owner's list.
    owned.reset();
}

void World::destroyComponentNow(Component& c) {
    if (c.live_) leaveLive(c);
    if (c.routines_ > 0) routines_.stopAll(c);
    if (c.created_) {
        c.created_ = false;
        c.onDestroy();
    }
    // Searched for after the callbacks, which may have added or removed components. The erase
    // frees `c`, so nothing may touch it afterwards.
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::unloadSceneObjects() {
    // The scene's roots are moved behind the persistent ones, in reverse, so that each one
    // destroyed in turn (first to last, as they were made) is the last root: found and removed
    // at once, where finding it from the back and closing the gap at the front made a scene of
    // many roots quadratic to unload.
    const auto firstDoomed = std::stable_partition(roots_.begin(), roots_.end(),
                                                   [](const auto& r) { return r->persistent_; });
    // With persistent P and Q, roots [P, A, B, Q, C] are partitioned to [P, Q, A, B, C] and
    // reversed to [P, Q, C, B, A]. A, B and C are then destroyed in that order, each from the
    // back.
    std::reverse(firstDoomed, roots_.end());
    std::vector<Handle<GameObject>> doomed;
    doomed.reserve(static_cast<std::size_t>(roots_.end() - firstDoomed));
    for (auto it = roots_.rbegin(); it.base() != firstDoomed; ++it)
        doomed.emplace_back(it->get());
    for (const auto& h : doomed) {
        if (GameObject* o = h.get()) destroyNow(*o);
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

GameObject* World::find(std::string_view nameOrPath) const {
    // For "A/B/C" each active root named A is asked for "B/C". If one has no active match the
    // search goes on to the next root of that name.
    const auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view first = nameOrPath.substr(0, slash);
        for (const auto& r : roots_) {
            if (r->name_ != first || !r->activeInHierarchy_) continue;
            GameObject* o = r->findChild(nameOrPath.substr(slash + 1));
            if (o != nullptr && o->activeInHierarchy_) return o;
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        // forEachObject has no early exit, so the null test is what keeps the first match, parents
        // before children.
        if (found == nullptr && o.activeInHierarchy_ && o.name_ == nameOrPath) found = &o;
    });
    return found;
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (found == nullptr && o.activeInHierarchy_ && o.tag_ == tag) found = &o;
    });
    return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy_ && o.tag_ == tag) out.push_back(&o);
    });
    return out;
}

// Visits the tree depth first from roots_, so detached objects are left out. Pushing in reverse
// makes siblings come out in order: A with children A1 and A2, then B, gives A, A1, A2, B. The
// stack holds plain pointers, so `fn` must not destroy objects.
void World::forEachObject(const std::function<void(GameObject&)>& fn) const {
    std::vector<GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        fn(*o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
}

}  // namespace engine
