#pragma once
// What a component class tells the engine about itself: its authored fields (read from scene
// files and copied when an object is spawned from a template) and its bindable methods (reached
// by name from buttons, timed calls, named messages and tweens).
//
// A component declares them in a static member:
//     static void describe(engine::TypeBuilder<Door>& t) {
//         t.field("speed", &Door::speed);
//         t.method("Open", &Door::Open);
//     }

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Value.h"

namespace engine {

class Component;
class GameObject;
class ComponentType;
class Event;
class Routine;
template <class T>
class AssetRef;
class AssetType;

enum class FieldKind {
    Int,
    Float,
    Bool,
    String,
    Enum,
    Vec2,
    Vec3,
    Color,
    ObjectRef,
    ComponentRef,
    AssetRef,
    Array,
    Event
};

// Lets maps keyed by std::string be searched with a string_view, without building a string.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class T>
using StringMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;

struct EnumEntry {
    const char* name;
    int value;
};

struct EnumDesc {
    std::string_view typeName;
    std::vector<EnumEntry> entries;
    const EnumEntry* find(std::string_view name) const;
    const EnumEntry* find(int value) const;
};

// Specialise for every enumeration used as a field:
//     template <> struct engine::EnumTraits<Mode> {
//         static constexpr std::string_view name = "Mode";
//         static constexpr std::array<engine::EnumEntry, 2> entries{{{"Off", 0}, {"On", 1}}};
//     };
template <class E>
struct EnumTraits;

// How to read, write and copy one field type without knowing it at compile time.
struct TypeDesc {
    FieldKind kind;
    std::string_view name;
    const EnumDesc* enumDesc = nullptr;
    const TypeDesc* element = nullptr;  // arrays
    void (*copy)(void* dst, const void* src) = nullptr;
    // Enums: stored as their underlying integer.
    int (*getEnum)(const void* field) = nullptr;
    void (*setEnum)(void* field, int value) = nullptr;
    // Arrays.
    std::size_t (*arraySize)(const void* field) = nullptr;
    void (*arrayResize)(void* field, std::size_t size) = nullptr;
    void* (*arrayAt)(void* field, std::size_t index) = nullptr;
    // Component references: which components fit, and how to store one.
    bool (*acceptsComponent)(Component& c) = nullptr;
    void (*setComponent)(void* field, Component* c) = nullptr;
    Component* (*getComponent)(const void* field) = nullptr;
    // Asset references.
    const AssetType* (*assetType)() = nullptr;
    void (*setAsset)(void* field, std::string path, std::shared_ptr<const void> asset) = nullptr;
};

struct FieldInfo {
    std::string name;
    const TypeDesc* type;
    std::function<void*(Component&)> address;
};

struct MethodInfo {
    std::string name;
    ValueKind param = ValueKind::None;
    std::function<void(Component&, const Value&)> call;
};

// Per-frame callbacks a class overrides; only those put it on the world's dispatch lists.
enum CallbackBits : std::uint32_t {
    kCallsUpdate = 1u << 0,
    kCallsLateUpdate = 1u << 1,
    kCallsFixedUpdate = 1u << 2,
    kCallsFocus = 1u << 3,
};

namespace detail {
template <class T>
const TypeDesc& typeDescOf();
}

class ComponentType {
public:
    const std::string& name() const { return name_; }
    // A new default instance; null for abstract classes or ones without a default constructor.
    std::unique_ptr<Component> create() const;
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* findField(std::string_view name) const;
    // Looks the name up in this class and the bases it declared.
    const MethodInfo* findMethod(std::string_view name) const;
    std::uint32_t callbacks() const { return callbacks_; }
    std::type_index typeIndex() const { return typeIndex_; }

    // The description of T, built on first use from T::describe.
    template <class T>
    static const ComponentType& of();

private:
    template <class T>
    friend class TypeBuilder;
    friend class ComponentRegistry;

    explicit ComponentType(std::type_index index) : typeIndex_(index) {}

    std::string name_;
    std::function<std::unique_ptr<Component>()> factory_;
    std::vector<FieldInfo> fields_;
    StringMap<MethodInfo> methods_;
    std::uint32_t callbacks_ = 0;
    std::type_index typeIndex_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    // An authored field: its value is read from scene files and copied on spawn.
    template <class F>
    TypeBuilder& field(std::string name, F T::*member) {
        type_.fields_.push_back(
            {std::move(name), &detail::typeDescOf<F>(),
             [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
        return *this;
    }

    // A method callable by name with no argument or one int, float, bool, string, vector or
    // colour. A method returning a Routine is started as a routine of the component.
    template <class R, class C>
    TypeBuilder& method(std::string name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        addMethod(std::move(name), ValueKind::None, [fn](Component& c, const Value&) {
            if constexpr (std::is_void_v<R>) {
                (static_cast<T&>(c).*fn)();
            } else {
                finish(c, (static_cast<T&>(c).*fn)());
            }
        });
        return *this;
    }
    template <class R, class C, class A>
    TypeBuilder& method(std::string name, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Arg = std::remove_cvref_t<A>;
        constexpr ValueKind kind = kindFor<Arg>();
        addMethod(std::move(name), kind, [fn](Component& c, const Value& v) {
            if constexpr (std::is_void_v<R>) {
                (static_cast<T&>(c).*fn)(argOf<Arg>(v));
            } else {
                finish(c, (static_cast<T&>(c).*fn)(argOf<Arg>(v)));
            }
        });
        return *this;
    }

    // Inherit the fields and methods that base class B declared.
    template <class B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        const ComponentType& b = ComponentType::of<B>();
        type_.fields_.insert(type_.fields_.end(), b.fields_.begin(), b.fields_.end());
        for (const auto& [name, m] : b.methods_)
            type_.methods_.try_emplace(name, m);
        return *this;
    }

private:
    template <class A>
    static constexpr ValueKind kindFor() {
        if constexpr (std::is_same_v<A, int>)
            return ValueKind::Int;
        else if constexpr (std::is_same_v<A, float>)
            return ValueKind::Float;
        else if constexpr (std::is_same_v<A, bool>)
            return ValueKind::Bool;
        else if constexpr (std::is_same_v<A, std::string>)
            return ValueKind::String;
        else if constexpr (std::is_same_v<A, glm::vec2>)
            return ValueKind::Vec2;
        else if constexpr (std::is_same_v<A, glm::vec3>)
            return ValueKind::Vec3;
        else if constexpr (std::is_same_v<A, Color>)
            return ValueKind::Color;
        else
            static_assert(sizeof(A) == 0, "unsupported method parameter type");
    }
    template <class A>
    static A argOf(const Value& v) {
        return std::get<A>(v);
    }
    template <class R>
    static void finish(Component& c, R&& result);

    void addMethod(std::string name, ValueKind kind,
                   std::function<void(Component&, const Value&)> call) {
        MethodInfo info{name, kind, std::move(call)};
        type_.methods_.insert_or_assign(std::move(name), std::move(info));
    }

    ComponentType& type_;
};

// Method call results: a Routine is started on the component, anything else is dropped.
void startRoutineFromCall(Component& c, Routine&& routine);

template <class T>
template <class R>
void TypeBuilder<T>::finish(Component& c, R&& result) {
    if constexpr (std::is_same_v<std::remove_cvref_t<R>, Routine>) {
        startRoutineFromCall(c, std::forward<R>(result));
    } else {
        (void)c;
        (void)result;
    }
}

// Calls `method` on `c` with `arg`, converting numbers. Returns false (and logs) when the class
// has no such method or the argument does not fit.
bool callMethod(Component& c, std::string_view method, const Value& arg = {});

}  // namespace engine

#include "engine/core/ReflectDetail.h"
