#pragma once
// The preference store of the living world, for the static accessors that have no component at
// hand. Without a world or a store, reads give their defaults and writes are dropped, so early
// or headless callers never crash.

#include <string>
#include <string_view>

namespace engine {
class Prefs;
}

namespace game::prefstore {

engine::Prefs* current();

int getInt(std::string_view key, int defaultValue);
float getFloat(std::string_view key, float defaultValue);
std::string getString(std::string_view key, std::string_view defaultValue);
bool hasKey(std::string_view key);

void setInt(std::string_view key, int value);
void setFloat(std::string_view key, float value);
void setString(std::string_view key, std::string_view value);

}  // namespace game::prefstore
