#pragma once
// Base class of every behaviour attached to a GameObject. See Lifecycle.h for when each callback
// runs. Callbacks are public so the engine can see which ones a class overrides; only the world
// calls them.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public HandleTarget {
public:
    Component() = default;
    virtual ~Component() = default;

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onFixedUpdate() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationFocus(bool focused) { (void)focused; }

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const ComponentType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    // Disabling stops per-frame callbacks but not timed calls; routines keep running too.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isCreated() const { return created_; }
    bool isStarted() const { return started_; }

    // Timed calls by method name, in scaled time. They belong to this component and are dropped
    // with it; they keep firing while it is disabled or its object inactive.
    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float delay, float interval);
    void cancelInvoke();
    void cancelInvoke(std::string_view method);
    bool isInvoking(std::string_view method) const;
    bool isInvoking() const;

    // Routines run from the next routine pass after their first suspension; the first leg runs
    // inside this call. They stop when the object is deactivated or the component destroyed.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    template <class T>
    Handle<T> handle() {
        return Handle<T>(static_cast<T*>(this));
    }

private:
    friend class GameObject;
    friend class World;
    friend class RoutineRunner;

    GameObject* object_ = nullptr;  // owner; it outlives its components
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;  // between a delivered onEnable and its onDisable
    bool started_ = false;
    bool destroyed_ = false;  // destroy requested
    bool pendingStart_ = false;
    std::int32_t listSlot_[3] = {-1, -1, -1};  // update, late update, fixed update
    std::int32_t focusSlot_ = -1;
    std::uint64_t visitedWalk_[3] = {0, 0, 0};  // serial of the last walk that called it
    std::uint32_t routines_ = 0;  // running routines, so deactivation can skip the search
};

}  // namespace engine
