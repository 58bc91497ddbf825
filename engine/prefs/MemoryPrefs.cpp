/*
 * Answers the preference calls from one typed map and reports each change to the trace. Setters
 * update the map before they emit, so a get that follows sees the new value. Nothing here reaches
 * a disk, which is why the events carry saved as false.
 */
#include "engine/prefs/MemoryPrefs.h"

namespace engine {

int MemoryPrefs::getInt(std::string_view key, int defaultValue) const {
    // Null means either an absent key or a value of another type: after setFloat("a", 2.5f),
    // getInt("a", 7) gives 7 while hasKey("a") is true.
    const int* v = values_.find<int>(key);
    return v != nullptr ? *v : defaultValue;
}

float MemoryPrefs::getFloat(std::string_view key, float defaultValue) const {
    const float* v = values_.find<float>(key);
    return v != nullptr ? *v : defaultValue;
}

std::string MemoryPrefs::getString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = values_.find<std::string>(key);
    return v != nullptr ? *v : std::string(defaultValue);
}

bool MemoryPrefs::hasKey(std::string_view key) const {
    return values_.contains(key);
}

void MemoryPrefs::setInt(std::string_view key, int value) {
    values_.set(key, value);
    traceSetInt(key, value, /*saved=*/false);
}

void MemoryPrefs::setFloat(std::string_view key, float value) {
    values_.set(key, value);
    traceSetFloat(key, value, /*saved=*/false);
}

void MemoryPrefs::setString(std::string_view key, std::string_view value) {
    values_.set(key, std::string(value));
    traceSetString(key, value, /*saved=*/false);
}

void MemoryPrefs::deleteKey(std::string_view key) {
    values_.erase(key);
    traceDelete(key, /*saved=*/false);
}

}  // namespace engine
