#pragma once
// An authored list of method calls, such as a button's click handlers. Each binding names a
// target object, optionally a component class on it, a method and its argument.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Value.h"

namespace engine {

class GameObject;

struct EventBinding {
    Handle<GameObject> target;
    std::string component;  // class name; empty: every component of the target with the method
    std::string method;
    Value argument;
};

class Event {
public:
    std::vector<EventBinding> bindings;

    // Runtime listeners run after the authored bindings. Not copied to spawned copies.
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }

    // Calls every binding whose target still exists, in order. A missing method is logged and
    // skipped; the others still run.
    void invoke() const;

    Event() = default;
    Event(const Event& other) : bindings(other.bindings) {}
    Event& operator=(const Event& other) {
        bindings = other.bindings;
        return *this;
    }

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
