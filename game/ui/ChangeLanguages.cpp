/*
 * Turns a press on a language button into the current language and keeps the stored number, the
 * highlight and the open page's texts in step with it. OnButtonClick resolves the button's name to
 * a number, stores and selects it, then hands over to GetCurrentLanguage through mynum and
 * pressed_, which must both be set by then. Showing the panel rebuilds the highlight from the
 * preferences alone, while its start applies the language in effect once more.
 */
#include "game/ui/ChangeLanguages.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/text/Languages.h"
#include "engine/text/TextStore.h"
#include "engine/ui/Image.h"
#include "game/state/PrefStore.h"
#include "game/ui/TextLocalisation.h"

namespace game {

void LangButtonCount::describe(engine::TypeBuilder<LangButtonCount>& t) {
    t.field("languageButtonCount", &LangButtonCount::languageButtonCount);
    t.field("languageNumber", &LangButtonCount::languageNumber);
}

void ChangeLanguages::describe(engine::TypeBuilder<ChangeLanguages>& t) {
    t.field("allLanguageButtons", &ChangeLanguages::allLanguageButtons);
    t.field("langSelectedSpr", &ChangeLanguages::langSelectedSpr);
    t.field("normalSpr", &ChangeLanguages::normalSpr);
    t.method("OnButtonClick", &ChangeLanguages::OnButtonClick);
    t.method("GetCurrentLanguage", &ChangeLanguages::GetCurrentLanguage);
    t.method("CloseBtnClicked", &ChangeLanguages::CloseBtnClicked);
}

void ChangeLanguages::onStart() {
    // The number of the language in effect, English on a new install. Selecting English here
    // whatever was chosen would show the next screens in English until a press, and a player
    // who only looked at the list would lose their language.
    engine::TextStore* store = engine::TextStore::find(world());
    // English stands in twice: when the world has no text store, and when the current language has
    // no number.
    const int number =
        store != nullptr
            ? engine::languageNumber(store->currentLanguage()).value_or(engine::kEnglishNumber)
            : engine::kEnglishNumber;
    prefstore::setInt(kLanguageNumberKey, number);
    engine::log::info("language number::" + std::to_string(number));
    if (store != nullptr) store->selectLanguageByNumber(number);
}

void ChangeLanguages::onEnable() {
    if (!prefstore::hasKey(kFirstTimeKey)) prefstore::setString(kFirstTimeKey, "true");
    if (!prefstore::hasKey(kSelectedButtonKey)) prefstore::setInt(kSelectedButtonKey, 0);
    if (prefstore::getString(kFirstTimeKey, "true") == "true") {
        for (const auto& button : allLanguageButtons)
            highlight(button, false);
        if (!allLanguageButtons.empty()) highlight(allLanguageButtons.front(), true);
        return;
    }
    // The stored value is a language number, not a place in the list: with 5 stored, the button
    // whose languageNumber is 5 is lit wherever it stands. A button without LangButtonCount gets
    // the normal sprite.
    const int selected = prefstore::getInt(kSelectedButtonKey, 0);
    for (const auto& button : allLanguageButtons) {
        const engine::GameObject* object = button.get();
        const auto* count = object ? object->getComponent<LangButtonCount>() : nullptr;
        highlight(button, count != nullptr && count->languageNumber == selected);
    }
}

void ChangeLanguages::OnButtonClick(std::string btnName) {
    const std::optional<int> number = engine::languageNumber(btnName);
    // Returns before anything is written, so an unknown name leaves the language, the preferences
    // and the highlight as they were.
    if (!number) {
        engine::log::warn("ChangeLanguages:: no language is called '" + btnName + "'");
        return;
    }
    mynum = *number;
    prefstore::setInt(kLanguageNumberKey, mynum);
    if (engine::TextStore* store = engine::TextStore::find(world()))
        store->selectLanguageByNumber(mynum);
    // Set before the call below, which finds the pressed button by comparing object names with it.
    // The move leaves btnName unspecified, so don't read it after this.
    pressed_ = std::move(btnName);
    GetCurrentLanguage();
}

void ChangeLanguages::GetCurrentLanguage() {
    engine::TextStore* store = engine::TextStore::find(world());
    if (store != nullptr) store->setCurrentLanguage(store->currentLanguage());
    for (const auto& button : allLanguageButtons)
        highlight(button, false);
    engine::log::info("language is::" + std::to_string(prefstore::getInt(kLanguageNumberKey, 0)));
    // The pressed button is the one named after the language just picked.
    for (const auto& button : allLanguageButtons) {
        const engine::GameObject* object = button.get();
        const auto* count = object ? object->getComponent<LangButtonCount>() : nullptr;
        if (count != nullptr && object->name() == pressed_) btnCount = count->languageButtonCount;
    }
    prefstore::setInt(kSelectedButtonKey, mynum);
    // The index is authored on the button, so it is checked against the list: with 30 buttons 0 to
    // 29 pass, while 30 lights nothing. The sign is tested first because the cast would turn -1
    // into a huge number.
    if (btnCount >= 0 && static_cast<std::size_t>(btnCount) < allLanguageButtons.size())
        highlight(allLanguageButtons[static_cast<std::size_t>(btnCount)], true);
    // From now on onEnable goes by the stored number instead of lighting the first button.
    prefstore::setString(kFirstTimeKey, "false");
    if (TextLocalisation* page = TextLocalisation::instance.get())
        page->RefreshLanguageForAllTexts();
}

void ChangeLanguages::CloseBtnClicked() {
    gameObject().setActive(false);
}

// Skips a missing button or one without an Image, so callers can run through the whole list
// unchecked.
void ChangeLanguages::highlight(const engine::Handle<engine::GameObject>& button, bool selected) {
    engine::GameObject* object = button.get();
    auto* image = object ? object->getComponent<engine::Image>() : nullptr;
    if (image != nullptr) image->sprite = selected ? langSelectedSpr : normalSpr;
}

}  // namespace game
