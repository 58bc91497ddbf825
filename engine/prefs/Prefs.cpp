/*
 * Builds the "pref" trace events for the stores, one function per value type and one for deletes.
 * They only report: the caller changes its own data and says through `saved` whether the change is
 * on disk.
 */
#include "engine/prefs/Prefs.h"

#include <cstdint>

#include "engine/log/Trace.h"

namespace engine {

void Prefs::traceSetInt(std::string_view key, int value, bool saved) {
    // Tested first so that a set with tracing off doesn't pay for copying the key and building the
    // fields.
    if (!trace::enabled()) return;
    trace::emit("pref", {{"key", std::string(key)},
                         {"type", std::string("int")},
                         {"value", static_cast<std::int64_t>(value)},
                         {"saved", saved}});
}

void Prefs::traceSetFloat(std::string_view key, float value, bool saved) {
    if (!trace::enabled()) return;
    // Widening to double is exact, so it shows the float's real value: 0.1f is emitted as about
    // 0.100000001490116, not 0.1.
    trace::emit("pref", {{"key", std::string(key)},
                         {"type", std::string("float")},
                         {"value", static_cast<double>(value)},
                         {"saved", saved}});
}

void Prefs::traceSetString(std::string_view key, std::string_view value, bool saved) {
    if (!trace::enabled()) return;
    trace::emit("pref", {{"key", std::string(key)},
                         {"type", std::string("string")},
                         {"value", std::string(value)},
                         {"saved", saved}});
}

void Prefs::traceDelete(std::string_view key, bool saved) {
    if (!trace::enabled()) return;
    trace::emit("pref",
                {{"key", std::string(key)}, {"type", std::string("deleted")}, {"saved", saved}});
}

}  // namespace engine
