#pragma once
// The platform's persistent key-value store (a phone's app preferences): 32-bit integers, 32-bit
// floats and strings under case-sensitive keys. Keys and string values are arbitrary bytes (an
// empty key is a key like any other).
//
// - A get returns its default when the key is absent and never creates the key.
// - A value stored with another type reads as absent (the default), never as garbage; hasKey is
//   still true for it. A set replaces the value whatever type it had.
// - A set stores at once and durably (SqlitePrefs: committed to the file before it returns).
// - Every set and delete emits a trace event "pref" with fields key, type ("int", "float",
//   "string" or "deleted") and value (absent for a delete).
//
// Not thread-safe: use a store from one thread (the game's main thread).

#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    virtual ~Prefs() = default;

    virtual int getInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float getFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string getString(std::string_view key, std::string_view defaultValue = "") const = 0;
    virtual bool hasKey(std::string_view key) const = 0;

    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    // For tools and tests; the game never deletes. Deleting an absent key does nothing but trace.
    virtual void deleteKey(std::string_view key) = 0;

protected:
    Prefs() = default;
    Prefs(const Prefs&) = default;
    Prefs& operator=(const Prefs&) = default;

    // The "pref" trace events every implementation emits from its setters.
    static void traceSetInt(std::string_view key, int value);
    static void traceSetFloat(std::string_view key, float value);
    static void traceSetString(std::string_view key, std::string_view value);
    static void traceDelete(std::string_view key);
};

}  // namespace engine
