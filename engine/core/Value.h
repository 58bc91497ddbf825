#pragma once
// The argument of a method reached by name: bound button handlers, timed calls, named messages
// and tween step handlers all pass one of these.

#include <string>
#include <variant>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"

namespace engine {

using Value =
    std::variant<std::monostate, int, float, bool, std::string, glm::vec2, glm::vec3, Color>;

enum class ValueKind { None, Int, Float, Bool, String, Vec2, Vec3, Color };

inline ValueKind kindOf(const Value& v) {
    return static_cast<ValueKind>(v.index());
}
const char* valueKindName(ValueKind kind);

// Converts `v` for a parameter of kind `want`. Integers and floats convert into each other;
// anything else must match. Returns false when it cannot.
bool convertValue(const Value& v, ValueKind want, Value& out);

}  // namespace engine
