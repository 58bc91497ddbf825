#pragma once
// The text store's marker on a label: the label shows the word `word` in the current language
// from its start, and again whenever the language is set.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

class LocalizedText : public Component {
public:
    std::string word;  // a word id of texts/en.po

    static void describe(TypeBuilder<LocalizedText>& t);
    void onStart() override;

    // Gives the label on this object its word; nothing without a store or a word.
    void retext();
};

// Registers the text store's components under the names scene files use.
void registerTextComponents();

}  // namespace engine
