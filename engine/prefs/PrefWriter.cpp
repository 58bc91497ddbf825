/*
 * Stores values under the component's key in the Prefs found among its world's services. The store
 * is looked up again at each call and no pointer is kept; without one, a call logs a warning and
 * changes nothing. registerPrefsComponents adds the type to the component registry, and describe
 * binds its field and methods to names.
 */
#include "engine/prefs/PrefWriter.h"

#include "engine/core/Saturating.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace {

Prefs* prefsOf(const Component& c) {
    Prefs* prefs = c.world().services().find<Prefs>();
    if (prefs == nullptr) log::warn("PrefWriter:: no preference store in this world");
    return prefs;
}

}  // namespace

void PrefWriter::describe(TypeBuilder<PrefWriter>& t) {
    t.field("key", &PrefWriter::key);
    t.method("WriteInt", &PrefWriter::writeInt);
    t.method("WriteFloat", &PrefWriter::writeFloat);
    t.method("WriteString", &PrefWriter::writeString);
    t.method("Increment", &PrefWriter::increment);
}

void PrefWriter::writeInt(int value) {
    if (Prefs* p = prefsOf(*this)) p->setInt(key, value);
}

void PrefWriter::writeFloat(float value) {
    if (Prefs* p = prefsOf(*this)) p->setFloat(key, value);
}

void PrefWriter::writeString(const std::string& value) {
    if (Prefs* p = prefsOf(*this)) p->setString(key, value);
}

void PrefWriter::increment() {
    Prefs* p = prefsOf(*this);
    // The count is read with getInt, so a float or string under the key counts as 0 and is
    // replaced by the integer 1.
    if (p == nullptr) return;
    // A count at the top stays there rather than wrapping round to the most negative value.
    p->setInt(key, saturatingAdd(p->getInt(key, 0), 1));
}

}  // namespace engine

#include "engine/core/ComponentRegistry.h"

namespace engine {

void registerPrefsComponents() {
    componentRegistry().add<PrefWriter>("PrefWriter");
}

}  // namespace engine
