#pragma once
// Component classes by the name scene files use. Registration is explicit (the engine's and the
// game's register functions list their classes), so nothing depends on static initialisation.

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Reflect.h"

namespace engine {

class ComponentRegistry {
public:
    template <class T>
    void add(const std::string& name) {
        addType(ComponentType::of<T>(), name);
    }
    const ComponentType* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    void addType(const ComponentType& type, std::string name);
    StringMap<const ComponentType*> byName_;
};

// The process-wide registry.
ComponentRegistry& componentRegistry();

}  // namespace engine
