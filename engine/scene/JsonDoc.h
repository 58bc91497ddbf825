#pragma once
// A read-only JSON document for scene and prefab files. A level holds thousands of small objects,
// and a general-purpose DOM spends most of a load allocating and freeing its nodes; this one keeps
// every value in one array, every container's children in another, and strings as views into the
// source text (an escaped string is decoded into one buffer owned by the document).
//
// Duplicate keys are an error: in authored content they are always a mistake.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonDoc;

enum class JsonKind : std::uint8_t { Null, Bool, Integer, Number, String, Array, Object };

// A value inside a JsonDoc, cheap to copy; valid while the document lives. A default one stands
// for "absent" (what find returns for a missing key) and is false in a boolean context.
class Json {
public:
    Json() = default;

    explicit operator bool() const { return doc_ != nullptr; }
    JsonKind kind() const;
    bool isNull() const { return kind() == JsonKind::Null; }
    bool isBool() const { return kind() == JsonKind::Bool; }
    bool isInteger() const { return kind() == JsonKind::Integer; }
    // Integers and numbers with a fraction or exponent.
    bool isNumber() const { return kind() == JsonKind::Integer || kind() == JsonKind::Number; }
    bool isString() const { return kind() == JsonKind::String; }
    bool isArray() const { return kind() == JsonKind::Array; }
    bool isObject() const { return kind() == JsonKind::Object; }

    bool asBool() const;
    std::int64_t asInteger() const;
    double asNumber() const;
    std::string_view asString() const;

    // Elements of an array or members of an object.
    std::size_t size() const;
    Json at(std::size_t index) const;
    // The member name of a value reached through an object.
    std::string_view key() const;
    Json find(std::string_view key) const;

    // The value as written (strings quoted), for messages.
    std::string describe() const;
    // "null", "boolean", "integer", "number", "string", "array", "object".
    const char* typeName() const;

private:
    friend class JsonDoc;
    Json(const JsonDoc* doc, std::uint32_t index) : doc_(doc), index_(index) {}

    const JsonDoc* doc_ = nullptr;
    std::uint32_t index_ = 0;
};

class JsonDoc {
public:
    // Parses `text`, which must outlive the document. False with `error` set ("line 3, column
    // 7: ...") when it is not valid JSON.
    bool parse(std::string_view text, std::string& error);
    Json root() const { return nodes_.empty() ? Json() : Json(this, 0); }

private:
    friend class Json;
    friend class JsonParser;

    struct Node {
        JsonKind kind = JsonKind::Null;
        bool boolean = false;
        std::uint32_t size = 0;
        std::uint32_t firstChild = 0;  // into children_
        std::string_view key;
        std::string_view text;  // strings: the value; numbers: the literal
        std::int64_t integer = 0;
        double number = 0.0;
    };

    std::vector<Node> nodes_;
    std::vector<std::uint32_t> children_;
    std::string decoded_;  // escaped strings, decoded; reserved once so views stay valid
};

}  // namespace engine
