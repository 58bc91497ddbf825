/*
 * Looks the store up again on each call through the current world, so no pointer is held beyond
 * the world that owns it, and a new world's store is used at once.
 */
#include "game/state/PrefStore.h"

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"

namespace game::prefstore {

// Null has two causes, no current world or a world without a Prefs service, and the accessors
// below treat both alike.
engine::Prefs* current() {
    engine::World* world = engine::World::tryCurrent();
    return world ? world->services().find<engine::Prefs>() : nullptr;
}

int getInt(std::string_view key, int defaultValue) {
    const engine::Prefs* p = current();
    return p ? p->getInt(key, defaultValue) : defaultValue;
}

float getFloat(std::string_view key, float defaultValue) {
    const engine::Prefs* p = current();
    return p ? p->getFloat(key, defaultValue) : defaultValue;
}

std::string getString(std::string_view key, std::string_view defaultValue) {
    const engine::Prefs* p = current();
    return p ? p->getString(key, defaultValue) : std::string(defaultValue);
}

bool hasKey(std::string_view key) {
    // Without a store each key counts as missing, so a caller that writes only missing keys goes
    // on to write, and that write is dropped as well.
    const engine::Prefs* p = current();
    return p && p->hasKey(key);
}

void setInt(std::string_view key, int value) {
    if (engine::Prefs* p = current()) p->setInt(key, value);
}

void setFloat(std::string_view key, float value) {
    if (engine::Prefs* p = current()) p->setFloat(key, value);
}

void setString(std::string_view key, std::string_view value) {
    if (engine::Prefs* p = current()) p->setString(key, value);
}

}  // namespace game::prefstore
