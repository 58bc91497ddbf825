#pragma once
// Writes one preference when one of its methods is called: lets authored buttons and timed
// calls store a value without code (tool and test scenes).

#include <string>

#include "engine/core/Component.h"

namespace engine {

class PrefWriter : public Component {
public:
    std::string key;

    static void describe(TypeBuilder<PrefWriter>& t);

    void writeInt(int value);
    void writeFloat(float value);
    void writeString(const std::string& value);
    // Adds one to the integer under the key (absent counts as 0); INT_MAX stays INT_MAX.
    void increment();
};

}  // namespace engine

namespace engine {

// Registers the preference components under the names scene files use.
void registerPrefsComponents();

}  // namespace engine
