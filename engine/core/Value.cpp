/*
 * Gives each value kind a word for messages and fits a value to the kind a parameter wants,
 * telling kinds apart by the variant's index.
 */
#include "engine/core/Value.h"

namespace engine {

const char* valueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::None:
            return "nothing";
        case ValueKind::Int:
            return "integer";
        case ValueKind::Float:
            return "float";
        case ValueKind::Bool:
            return "boolean";
        case ValueKind::String:
            return "string";
        case ValueKind::Vec2:
            return "2-D vector";
        case ValueKind::Vec3:
            return "3-D vector";
        case ValueKind::Color:
            return "colour";
    }
    return "?";
}

bool convertValue(const Value& v, ValueKind want, Value& out) {
    // Relies on ValueKind listing its kinds in the same order as the alternatives of Value.
    const ValueKind have = kindOf(v);
    if (have == want) {
        out = v;
        return true;
    }
    if (want == ValueKind::Float && have == ValueKind::Int) {
        out = static_cast<float>(std::get<int>(v));
        return true;
    }
    if (want == ValueKind::Int && have == ValueKind::Float) {
        // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
        out = static_cast<int>(std::get<float>(v));
        return true;
    }
    // `out` is left untouched when no conversion applies.
    return false;
}

}  // namespace engine
