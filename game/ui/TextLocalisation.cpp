/*
 * Fills each listed label with the store's text for its word id, on every enable and on request;
 * entries whose object is gone are passed over silently, those without a label or word id with a
 * warning.
 */
#include "game/ui/TextLocalisation.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/text/TextStore.h"
#include "engine/ui/Text.h"

namespace game {

engine::Handle<TextLocalisation> TextLocalisation::instance;

void TextLocalisation::describe(engine::TypeBuilder<TextLocalisation>& t) {
    t.field("allPageTexts", &TextLocalisation::allPageTexts);
    t.method("RefreshLanguageForAllTexts", &TextLocalisation::RefreshLanguageForAllTexts);
}

void TextLocalisation::onCreate() {
    instance = engine::Handle<TextLocalisation>(this);
}

void TextLocalisation::onEnable() {
    RefreshLanguageForAllTexts();
}

void TextLocalisation::RefreshLanguageForAllTexts() {
    mystring.clear();
    engine::TextStore* store = engine::TextStore::find(world());
    for (const engine::Handle<engine::GameObject>& handle : allPageTexts) {
        engine::GameObject* object = handle.get();
        if (object == nullptr) continue;
        auto* label = object->getComponent<engine::Text>();
        if (label == nullptr || label->word.empty()) {
            engine::log::warn("TextLocalisation:: " + object->name() +
                              " is not a label with a word id");
            continue;
        }
        // Skipped entries add nothing, so an index into mystring need not match allPageTexts.
        // Without a text store the id is still recorded and the label keeps its text.
        mystring.push_back(label->word);
        if (store != nullptr) label->text = store->text(label->word);
    }
}

}  // namespace game
