/*
 * Keeps a single instance alive through two statics that the first onCreate claims and that
 * instance's onDestroy releases. The SetHashPrefs methods do not use that state; they go straight
 * to prefstore.
 */
#include "game/state/RS_SetPrefsHash.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/state/PrefStore.h"

namespace game {

void RS_SetPrefsHash::describe(engine::TypeBuilder<RS_SetPrefsHash>&) {}

void RS_SetPrefsHash::onCreate() {
    // Tested before anything is claimed, so a duplicate neither becomes persistent nor replaces
    // myScript.
    if (Is_Created) {
        engine::log::debug("RS_SetPrefsHash:: duplicate removed on " + gameObject().name());
        world().destroy(gameObject());
        return;
    }
    world().markPersistent(gameObject());
    myScript = handle<RS_SetPrefsHash>();
    Is_Created = true;
}

void RS_SetPrefsHash::onDestroy() {
    // Only the survivor's end (the world going away) frees the place for a new one.
    if (myScript.get() == this) {
        myScript.reset();
        Is_Created = false;
    }
}

void RS_SetPrefsHash::SetHashPrefs_Int(std::string_view PrefVar, int Value) {
    // Presence decides, not the value: a stored 0 is kept even when Value is something else.
    if (!prefstore::hasKey(PrefVar)) prefstore::setInt(PrefVar, Value);
}

void RS_SetPrefsHash::SetHashPrefs_String(std::string_view PrefVar, std::string_view Value) {
    if (!prefstore::hasKey(PrefVar)) prefstore::setString(PrefVar, Value);
}

void RS_SetPrefsHash::SetHashPrefs_Float(std::string_view PrefVar, float Value) {
    if (!prefstore::hasKey(PrefVar)) prefstore::setFloat(PrefVar, Value);
}

}  // namespace game
