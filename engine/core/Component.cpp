/*
 * Passes a component's requests on to its world: timed calls to the scheduler, routines to the
 * routine runner, and enabling to the world itself. These requests reach the world through
 * object_, which starts null and is not checked, so a constructor cannot make them.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

Transform& Component::transform() const {
    return object_->transform();
}

World& Component::world() const {
    return object_->world();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the refresh, which is given only the component and so has to find the new
    // value in it.
    enabled_ = enabled;
    world().refreshComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    // Follows the callbacks delivered, not the enabled flag, so it can differ from enabled() on an
    // inactive object.
    return live_;
}

void Component::invoke(std::string_view method, float delay) {
    const MethodInfo* m = type_->findMethod(method);
    if (m == nullptr || m->param != ValueKind::None) {
        log::warn("invoke:: " + type_->name() + " has no method " + std::string(method) +
                  " without arguments; ignored");
        return;
    }
    World& w = world();
    // The due time is absolute: a delay of 2 at time 12.5 is due at 14.5. The final 0.0 stands
    // where invokeRepeating() passes its interval.
    w.scheduler().schedule(*this, *m, w.time().time + static_cast<double>(delay), 0.0);
}

void Component::invokeRepeating(std::string_view method, float delay, float interval) {
    if (interval <= 0.0f) {
        log::warn("invoke:: repeating " + std::string(method) +
                  " needs an interval above 0; calling it once");
        invoke(method, delay);
        return;
    }
    const MethodInfo* m = type_->findMethod(method);
    if (m == nullptr || m->param != ValueKind::None) {
        log::warn("invoke:: " + type_->name() + " has no method " + std::string(method) +
                  " without arguments; ignored");
        return;
    }
    World& w = world();
    w.scheduler().schedule(*this, *m, w.time().time + static_cast<double>(delay), interval);
}

void Component::cancelInvoke() {
    world().scheduler().cancelAll(*this);
}

void Component::cancelInvoke(std::string_view method) {
    world().scheduler().cancel(*this, method);
}

bool Component::isInvoking(std::string_view method) const {
    return world().scheduler().pending(*this, method);
}

bool Component::isInvoking() const {
    return world().scheduler().pending(*this);
}

RoutineId Component::startRoutine(Routine routine) {
    // Only the object's activity counts, so a disabled component can still start routines. The 0
    // returned is an id that stopRoutine() ignores.
    if (!object_->activeInHierarchy()) {
        log::warn("routine:: '" + object_->name() + "' is inactive; the routine was not started");
        return 0;
    }
    World& w = world();
    return w.routines().start(*this, std::move(routine), w.time().time, w.time().unscaledTime,
                              w.currentFrame());
}

void Component::stopRoutine(RoutineId id) {
    if (id != 0) world().routines().stop(id);
}

void Component::stopAllRoutines() {
    if (routines_ > 0) world().routines().stopAll(*this);
}

}  // namespace engine
