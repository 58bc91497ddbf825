#pragma once
// Prefs held in memory only, lost when the object goes. Tests and tools use it; SqlitePrefs falls
// back to the same behaviour when it cannot create a file.

#include <string>
#include <string_view>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsMap.h"

namespace engine {

class MemoryPrefs final : public Prefs {
public:
    MemoryPrefs() = default;

    int getInt(std::string_view key, int defaultValue = 0) const override;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const override;
    bool hasKey(std::string_view key) const override;

    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteKey(std::string_view key) override;

private:
    prefs_detail::PrefsMap values_;
};

}  // namespace engine
