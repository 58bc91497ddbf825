/*
 * Builds, once per type, the tables that let code without the C++ type copy, read and write a
 * field. makeTypeDesc chooses a kind by matching the field type and installs captureless lambdas
 * that cast the untyped pointer back to it; typeDescOf caches the result, and an array's
 * descriptor points to its element's. ComponentType::of does the same for a whole component class,
 * then lets T::describe add to it through a TypeBuilder. Each table is built on first use and
 * stays at one address, so pointers to it can be kept.
 */
#pragma once
// Template machinery behind Reflect.h: one TypeDesc per field type, and ComponentType::of<T>.

#include <string>
#include <vector>

namespace engine {

// is_same_v accepts an incomplete type, so this declaration is enough here; instantiating
// copyAssign<Event> needs the full class.
class Event;

namespace detail {

// Runs T's own operator=, so dst must already hold a constructed T and src must point to the same
// type.
template <class T>
void copyAssign(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {
    using Asset = T;
};

template <class E>
const EnumDesc& enumDescOf() {
    static const EnumDesc desc = [] {
        EnumDesc d;
        d.typeName = EnumTraits<E>::name;
        for (const EnumEntry& e : EnumTraits<E>::entries)
            d.entries.push_back(e);
        return d;
    }();
    return desc;
}

// Matching is exact: a double or unsigned field reaches the static_assert at the end instead of
// passing as float or int. Hooks that a branch does not set keep the value d{} gave them.
template <class T>
TypeDesc makeTypeDesc() {
    TypeDesc d{};
    d.copy = &copyAssign<T>;
    if constexpr (std::is_same_v<T, int>) {
        d.kind = FieldKind::Int;
        d.name = "integer";
    } else if constexpr (std::is_same_v<T, float>) {
        d.kind = FieldKind::Float;
        d.name = "float";
    } else if constexpr (std::is_same_v<T, bool>) {
        d.kind = FieldKind::Bool;
        d.name = "boolean";
    } else if constexpr (std::is_same_v<T, std::string>) {
        d.kind = FieldKind::String;
        d.name = "string";
    } else if constexpr (std::is_enum_v<T>) {
        d.kind = FieldKind::Enum;
        d.name = EnumTraits<T>::name;
        d.enumDesc = &enumDescOf<T>();
        d.getEnum = [](const void* f) { return static_cast<int>(*static_cast<const T*>(f)); };
        d.setEnum = [](void* f, int v) { *static_cast<T*>(f) = static_cast<T>(v); };
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        d.kind = FieldKind::Vec2;
        d.name = "2-D vector";
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        d.kind = FieldKind::Vec3;
        d.name = "3-D vector";
    } else if constexpr (std::is_same_v<T, Color>) {
        d.kind = FieldKind::Color;
        d.name = "colour";
    } else if constexpr (std::is_same_v<T, Handle<GameObject>>) {
        // Must come before the general handle branch, whose static_assert admits only targets
        // derived from Component.
        d.kind = FieldKind::ObjectRef;
        d.name = "object reference";
    } else if constexpr (IsHandle<T>::value) {
        using Target = typename IsHandle<T>::Target;
        static_assert(std::is_base_of_v<Component, Target>,
                      "handle fields name objects or components");
        d.kind = FieldKind::ComponentRef;
        d.name = "component reference";
        d.acceptsComponent = [](Component& c) { return dynamic_cast<Target*>(&c) != nullptr; };
        // A component of the wrong type fails the dynamic_cast and is stored like null, as an
        // empty handle, so a caller that wants to report the mismatch must ask acceptsComponent
        // first.
        d.setComponent = [](void* f, Component* c) {
            *static_cast<T*>(f) = Handle<Target>(c ? dynamic_cast<Target*>(c) : nullptr);
        };
        d.getComponent = [](const void* f) -> Component* {
            return static_cast<const T*>(f)->get();
        };
    } else if constexpr (IsAssetRef<T>::value) {
        d.kind = FieldKind::AssetRef;
        d.name = "asset reference";
        d.assetType = &T::assetType;
        // `path` is moved into the field; clang-tidy does not see the move through the template.
        // NOLINTNEXTLINE(performance-unnecessary-value-param)
        d.setAsset = [](void* f, std::string path, std::shared_ptr<const void> asset) {
            auto& ref = *static_cast<T*>(f);
            ref.path = std::move(path);
            ref.asset =
                std::static_pointer_cast<const typename IsAssetRef<T>::Asset>(std::move(asset));
        };
    } else if constexpr (std::is_same_v<T, Event>) {
        d.kind = FieldKind::Event;
        d.name = "event";
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        d.kind = FieldKind::Array;
        d.name = "array";
        // Recursion handles nesting: std::vector<std::vector<int>> gives Array, whose element is
        // Array, whose element is Int.
        d.element = &typeDescOf<E>();
        d.arraySize = [](const void* f) { return static_cast<const T*>(f)->size(); };
        d.arrayResize = [](void* f, std::size_t n) { static_cast<T*>(f)->resize(n); };
        // Needs i below arraySize. The pointer goes into the vector's storage, so fetch it again
        // after arrayResize.
        d.arrayAt = [](void* f, std::size_t i) -> void* { return &(*static_cast<T*>(f))[i]; };
    } else {
        // The condition depends on T, so it fires only when this branch is instantiated; a plain
        // false could reject the template itself.
        static_assert(sizeof(T) == 0, "unsupported field type");
    }
    return d;
}

template <class T>
const TypeDesc& typeDescOf() {
    static const TypeDesc desc = makeTypeDesc<T>();
    return desc;
}

// A describe that cannot take this builder makes the concept false, and of() then skips it without
// a compile error.
template <class T>
concept Describable = requires(TypeBuilder<T>& b) {
    T::describe(b);
};

std::string readableTypeName(const std::type_info& info);

}  // namespace detail

// The lambda runs inside the initialisation of a static, so T::describe must not call of<T>() for
// the same T: re-entering that initialisation is undefined behaviour.
template <class T>
const ComponentType& ComponentType::of() {
    static_assert(std::is_base_of_v<Component, T>);
    static const ComponentType& type = *[] {
        auto* t = new ComponentType(std::type_index(typeid(T)));  // lives for the process
        t->name_ = detail::readableTypeName(typeid(T));
        // Abstract classes and those without a public default constructor still get a type, but no
        // factory.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            t->factory_ = [] { return std::unique_ptr<Component>(new T()); };
        }
        // A class that declares its own onUpdate has a member pointer of its own type; an
        // inherited no-op has the base's.
        using Base = Component;
        // A callback inherited from an intermediate class counts too: if B declares onUpdate and C
        // derives from B, &C::onUpdate has type void (B::*)(), which differs from Component's, so
        // C gets the bit.
        if constexpr (!std::is_same_v<decltype(&T::onUpdate), void (Base::*)()>)
            t->callbacks_ |= kCallsUpdate;
        if constexpr (!std::is_same_v<decltype(&T::onLateUpdate), void (Base::*)()>)
            t->callbacks_ |= kCallsLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::onFixedUpdate), void (Base::*)()>)
            t->callbacks_ |= kCallsFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::onApplicationFocus), void (Base::*)(bool)>)
            t->callbacks_ |= kCallsFocus;
        if constexpr (detail::Describable<T>) {
            TypeBuilder<T> builder(*t);
            T::describe(builder);
        }
        return t;
    }();
    return type;
}

}  // namespace engine
