/*
 * Answers every get from the in-memory map and sends every set and delete through change(), which
 * updates that map and then hands the change to the derived store's save(). Stores report a
 * change's progress through traceChange(), which picks the trace event by the value's type.
 */
#include "engine/prefs/SavedPrefs.h"

#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

using prefs_detail::PrefValue;

// After setFloat("x", 2.0f), getInt("x", 7) finds no int and returns 7, though hasKey("x") is
// true.
int SavedPrefs::getInt(std::string_view key, int defaultValue) const {
    const int* v = values_.find<int>(key);
    return v != nullptr ? *v : defaultValue;
}

float SavedPrefs::getFloat(std::string_view key, float defaultValue) const {
    const float* v = values_.find<float>(key);
    return v != nullptr ? *v : defaultValue;
}

std::string SavedPrefs::getString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = values_.find<std::string>(key);
    return v != nullptr ? *v : std::string(defaultValue);
}

bool SavedPrefs::hasKey(std::string_view key) const {
    return values_.contains(key);
}

void SavedPrefs::setInt(std::string_view key, int value) {
    change(key, PrefValue(value));
}

void SavedPrefs::setFloat(std::string_view key, float value) {
    change(key, PrefValue(value));
}

void SavedPrefs::setString(std::string_view key, std::string_view value) {
    change(key, PrefValue(std::string(value)));
}

void SavedPrefs::deleteKey(std::string_view key) {
    change(key, std::nullopt);
}

void SavedPrefs::change(std::string_view key, Change value) {
    if (value) {
        // Copied, since save() below still needs the value.
        values_.set(key, *value);
    } else {
        values_.erase(key);
    }
    // Last, so gets already see the change even if the store cannot write it.
    save(key, std::move(value));
}

void SavedPrefs::traceChange(std::string_view key, const Change& value, bool saved) {
    if (!value) {
        traceDelete(key, saved);
        return;
    }
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Must be constexpr: each instantiation compiles only the call that fits its type.
            if constexpr (std::is_same_v<T, int>) {
                traceSetInt(key, v, saved);
            } else if constexpr (std::is_same_v<T, float>) {
                traceSetFloat(key, v, saved);
            } else {
                traceSetString(key, v, saved);
            }
        },
        *value);
}

}  // namespace engine
