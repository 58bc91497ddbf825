/*
 * Fills a label from the text store: onStart calls retext, which asks the world's TextStore for
 * the word in the current language and writes it to the Text component on the same object.
 */
#include "engine/text/LocalizedText.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/text/TextStore.h"
#include "engine/ui/Text.h"

namespace engine {

void LocalizedText::describe(TypeBuilder<LocalizedText>& t) {
    t.field("word", &LocalizedText::word);
}

void LocalizedText::onStart() {
    retext();
}

void LocalizedText::retext() {
    if (word.empty()) return;
    TextStore* store = TextStore::find(world());
    auto* label = gameObject().getComponent<Text>();
    // An object without a Text component is passed over silently.
    if (store != nullptr && label != nullptr) label->text = store->text(word);
}

void registerTextComponents() {
    componentRegistry().add<LocalizedText>("LocalizedText");
}

}  // namespace engine
