#pragma once
// The platform's persistent key-value store (a phone's app preferences): 32-bit integers, 32-bit
// floats and strings under case-sensitive keys. Keys and string values are arbitrary bytes (an
// empty key is a key like any other).
//
// - A get returns its default when the key is absent and never creates the key.
// - A value stored with another type reads as absent (the default), never as garbage; hasKey is
//   still true for it. A set replaces the value whatever type it had.
// - A set is seen by every later get at once. A store kept in a file saves it before the set
//   returns when it can; otherwise the change waits in memory and is saved later (SqlitePrefs).
// - Every set and delete emits a trace event "pref" with fields key, type ("int", "float",
//   "string" or "deleted"), value (absent for a delete) and saved: true only when the change is
//   on disk as the event is emitted. A waiting change that reaches the disk later is traced
//   again, then with saved true, so every event with saved true is a write that survives a
//   crash.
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
    virtual std::string getString(std::string_view key,
                                  std::string_view defaultValue = "") const = 0;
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

    // The "pref" trace events every implementation emits from its setters; `saved` says whether
    // the change is on disk.
    static void traceSetInt(std::string_view key, int value, bool saved);
    static void traceSetFloat(std::string_view key, float value, bool saved);
    static void traceSetString(std::string_view key, std::string_view value, bool saved);
    static void traceDelete(std::string_view key, bool saved);
};

}  // namespace engine
