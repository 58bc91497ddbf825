#pragma once
// Internal to engine/prefs: the typed key-value map behind MemoryPrefs and the in-memory copy
// of SavedPrefs (SqlitePrefs, BrowserPrefs). Lookups take string_view without building a
// std::string.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine::prefs_detail {

using PrefValue = std::variant<int, float, std::string>;

class PrefsMap {
public:
    // The pointer refers into the map: it must not be used after the key is set again or erased,
    // or the map is cleared.
    template <class T>
    const T* find(std::string_view key) const {
        const auto it = values_.find(key);
        return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
    }

    bool contains(std::string_view key) const { return values_.find(key) != values_.end(); }

    void set(std::string_view key, PrefValue value) {
        const auto it = values_.find(key);
        if (it != values_.end()) {
            it->second = std::move(value);
        } else {
            values_.emplace(std::string(key), std::move(value));
        }
    }

    void erase(std::string_view key) {
        const auto it = values_.find(key);
        // An absent key gives end(), which must not be passed to erase.
        if (it != values_.end()) values_.erase(it);
    }

    std::size_t size() const { return values_.size(); }
    void clear() { values_.clear(); }

private:
    // std::less<> lets find compare a string_view with the stored keys directly; the default
    // comparator would demand a std::string.
    std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace engine::prefs_detail
