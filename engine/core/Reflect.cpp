/*
 * Turns names into types, methods and calls at run time. ComponentRegistry maps a scene file's
 * class name to its ComponentType, which creates instances and looks up fields and methods.
 * callMethod joins a method name to a component and converts the argument, and Event::invoke runs
 * an authored list of such calls before the runtime listeners.
 */
#include "engine/core/Reflect.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

const EnumEntry* EnumDesc::find(std::string_view name) const {
    for (const EnumEntry& e : entries) {
        if (name == e.name) return &e;
    }
    return nullptr;
}

// When two names share a value, the first one listed is returned.
const EnumEntry* EnumDesc::find(int value) const {
    for (const EnumEntry& e : entries) {
        if (e.value == value) return &e;
    }
    return nullptr;
}

std::unique_ptr<Component> ComponentType::create() const {
    return factory_ ? factory_() : nullptr;
}

const FieldInfo* ComponentType::findField(std::string_view name) const {
    for (const FieldInfo& f : fields_) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

const MethodInfo* ComponentType::findMethod(std::string_view name) const {
    auto it = methods_.find(name);
    return it == methods_.end() ? nullptr : &it->second;
}

std::string detail::readableTypeName(const std::type_info& info) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
    // the raw name is used.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
    std::string s = status == 0 && name ? name.get() : info.name();
    // Scene files name classes without their namespace.
    const auto colon = s.rfind("::");
    return colon == std::string::npos ? s : s.substr(colon + 2);
}

bool callMethod(Component& c, std::string_view method, const Value& arg) {
    const MethodInfo* m = c.type().findMethod(method);
    if (m == nullptr) {
        log::warn("call:: " + c.type().name() + " on '" + c.gameObject().name() +
                  "' has no method " + std::string(method));
        return false;
    }
    Value converted;
    // A method without a parameter ignores whatever argument was passed.
    if (m->param == ValueKind::None) {
        m->call(c, converted);
        return true;
    }
    // The stored call reads its argument with std::get, which throws on another kind, so the value
    // must hold exactly m->param by then.
    if (!convertValue(arg, m->param, converted)) {
        log::warn("call:: " + c.type().name() + "." + std::string(method) + " takes a " +
                  valueKindName(m->param) + ", not a " + valueKindName(kindOf(arg)));
        return false;
    }
    m->call(c, converted);
    return true;
}

void startRoutineFromCall(Component& c, Routine&& routine) {
    c.startRoutine(std::move(routine));
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : byName_)
        out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

// A name registered again points to the newer type. A type registered under two names is found by
// both, but its name() gives the last.
void ComponentRegistry::addType(const ComponentType& type, std::string name) {
    // The description is shared by every world; giving it its registered name once is enough.
    const_cast<ComponentType&>(type).name_ = name;
    byName_[std::move(name)] = &type;
}

ComponentRegistry& componentRegistry() {
    // Never deleted, so it can still be used while statics are destroyed at exit.
    static ComponentRegistry* r = new ComponentRegistry;
    return *r;
}

void Event::invoke() const {
    // Copy first: a handler may change the bindings (a button rebinding itself, say).
    const std::vector<EventBinding> calls = bindings;
    for (const EventBinding& b : calls) {
        // Resolved only when its turn comes, so a target destroyed by an earlier call is skipped.
        GameObject* target = b.target.get();
        if (target == nullptr) continue;
        bool found = false;
        for (std::size_t i = 0; i < target->componentCount(); ++i) {
            Component& c = target->component(i);
            if (!b.component.empty() && c.type().name() != b.component) continue;
            if (c.type().findMethod(b.method) == nullptr) continue;
            found = true;
            callMethod(c, b.method, b.argument);
            // A named class is called once, on its first component that has the method; without a
            // name every component with it is called.
            if (!b.component.empty()) break;
        }
        if (!found) {
            log::warn("event:: no " +
                      (b.component.empty() ? std::string("component") : b.component) + " on '" +
                      target->name() + "' has method " + b.method);
        }
    }
    // Copied after the bindings have run, so a listener they add is called in this same invoke,
    // while one added by another listener waits for the next.
    const auto listeners = listeners_;
    for (const auto& l : listeners)
        l();
}

}  // namespace engine
