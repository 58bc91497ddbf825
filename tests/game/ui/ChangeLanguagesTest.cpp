// The language panel: its first opening, a press of a language button, a name that is no
// language, and the page texts that follow the language.

#include "game/ui/ChangeLanguages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/text/TextStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/RunValues.h"
#include "game/ui/TextLocalisation.h"
#include "tests/support/Assets.h"
#include "tests/support/Words.h"

namespace {

using game::ChangeLanguages;
using game::TextLocalisation;

// Opens the shipped language popup beside a small made-up page and checks what a choice does to
// prefs, button highlight and texts. Panel attaches the popup, builds one text listed in a
// TextLocalisation and one outside it, and steps a frame so they settle. Tests then call open()
// before pressing a button by name, and each helper steps a frame for the effects to land. The
// panel keeps its own keys in prefs, apart from the text store's save key.
constexpr float kFrame = 1.0f / 60.0f;

struct Panel {
    engine::World world;
    // Put in place before the text store and the popup are created, since members are initialised
    // in declaration order and the tests read both the store's and the panel's keys from here.
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    engine::TextStore& store = test_support::installGameWords(world);
    engine::AssetLibrary assets{world, test_support::gameAssets()};
    engine::GameObject* popup = nullptr;
    engine::Text* title = nullptr;  // a text of the open page, listed in its TextLocalisation
    engine::Text* other = nullptr;  // a label no list names

    Panel() {
        app::registerAllComponents();
        std::string error;
        engine::GameObject* prefab = assets.prefab("ui/LanguagesPopup", error);
        EXPECT_NE(prefab, nullptr) << error;
        popup = &world.instantiateDetached(*prefab);
        world.attach(*popup);

        engine::GameObject& page = world.createObject("MenuPage");
        title = &world.createObject("PlayBtn", &page).addComponent<engine::Text>();
        title->word = "PlayID";
        other = &world.createObject("Loose").addComponent<engine::Text>();
        other->word = "BackID";
        auto& list = page.addComponent<TextLocalisation>();
        // Only title goes on the list; leaving other out lets the Thai test compare the two routes
        // by which a text can follow the language.
        list.allPageTexts.emplace_back(&title->gameObject());
        world.step(kFrame);
    }
    ~Panel() { game::resetRunValues(); }

    // Activating the popup is what counts as an opening; the frame after it lets the panel write
    // its keys and set the highlight.
    void open() {
        popup->setActive(true);
        world.step(kFrame);
    }
    ChangeLanguages& panel() { return *popup->getComponent<ChangeLanguages>(); }
    // Names of the buttons with the highlighted sprite.
    std::vector<std::string> highlighted() {
        std::vector<std::string> names;
        for (const auto& b : panel().allLanguageButtons) {
            const engine::GameObject* o = b.get();
            if (o != nullptr && o->getComponent<engine::Image>()->sprite == panel().langSelectedSpr)
                names.push_back(o->name());
        }
        return names;
    }
    // A name that matches no button clicks nothing and raises no failure, yet still steps a frame;
    // a misspelt name therefore shows up only in the checks that follow.
    void press(const std::string& name) {
        for (const auto& b : panel().allLanguageButtons)
            if (b.get() != nullptr && b.get()->name() == name)
                b.get()->getComponent<engine::Button>()->click();
        world.step(kFrame);
    }
};

TEST(ChangeLanguages, TheButtonsAreTheThirtyLanguagesEachLabelledInItsOwn) {
    Panel p;
    // Asserted rather than expected, because the loop below indexes up to 29 and must not run on a
    // shorter list.
    ASSERT_EQ(p.panel().allLanguageButtons.size(), 30u);
    for (std::size_t i = 0; i < 30; ++i) {
        const engine::GameObject* button = p.panel().allLanguageButtons[i].get();
        ASSERT_NE(button, nullptr);
        const engine::Language& language = engine::languages()[i];
        EXPECT_EQ(button->name(), language.englishName);
        EXPECT_EQ(button->getComponent<engine::Text>()->text, language.nativeName);
        const auto* count = button->getComponent<game::LangButtonCount>();
        ASSERT_NE(count, nullptr);
        // Position in the list, languageButtonCount and languageNumber must all agree: the button
        // at index 26 carries 26 twice. Reordering the buttons means renumbering them and keeping
        // step with engine::languages().
        EXPECT_EQ(count->languageButtonCount, static_cast<int>(i));
        EXPECT_EQ(count->languageNumber, static_cast<int>(i));
    }
}

TEST(ChangeLanguages, TheFirstOpeningHighlightsTheFirstButtonAndLeavesTheLanguageAlone) {
    Panel p;
    p.open();
    EXPECT_EQ(p.prefs.getString(ChangeLanguages::kFirstTimeKey), "true");
    // The default of -5 is a value no check expects, so a key the panel failed to write cannot
    // pass as 0.
    EXPECT_EQ(p.prefs.getInt(ChangeLanguages::kSelectedButtonKey, -5), 0);
    // On a first opening the two keys differ: button 0 is highlighted while language number 6 is
    // stored. After a press they agree, as with 26 and 26 for Thai.
    EXPECT_EQ(p.prefs.getInt(ChangeLanguages::kLanguageNumberKey, -5), 6);
    EXPECT_EQ(p.highlighted(), std::vector<std::string>{"Afrikaans"});
    EXPECT_EQ(p.store.currentLanguage(), engine::SupportedLanguages::English);
    EXPECT_EQ(p.prefs.getInt(engine::TextStore::kSaveKey), -1);
}

TEST(ChangeLanguages, PressingThaiStoresItHighlightsItAloneAndRetextsThePage) {
    Panel p;
    p.open();
    p.press("Thai");
    EXPECT_EQ(p.prefs.getInt(ChangeLanguages::kLanguageNumberKey), 26);
    EXPECT_EQ(p.prefs.getInt(ChangeLanguages::kSelectedButtonKey), 26);
    EXPECT_EQ(p.prefs.getString(ChangeLanguages::kFirstTimeKey), "false");
    // The store numbers languages in its own way: Thai is 36 here but 26 in the panel's keys. With
    // thirty buttons, 36 could not be a list index, so the two numbers must not be mixed.
    EXPECT_EQ(p.prefs.getInt(engine::TextStore::kSaveKey), 36);
    EXPECT_EQ(p.highlighted(), std::vector<std::string>{"Thai"});
    EXPECT_EQ(p.title->text, "เล่น");
    EXPECT_EQ(p.other->text, "กลับ") << "a label outside any list follows the store";
    // Holds the word IDs of the listed texts, not their translations, and "BackID" is absent
    // because its label was never listed.
    EXPECT_EQ(TextLocalisation::instance.get()->mystring, std::vector<std::string>{"PlayID"});
    EXPECT_EQ(p.popup->findChild("Frame")->findChild("Title")->getComponent<engine::Text>()->text,
              "เลือกภาษา");

    // Closed and opened again, the stored choice keeps the highlight.
    p.popup->getComponent<ChangeLanguages>()->CloseBtnClicked();
    // The popup is checked as closed one frame after the close call, and then reopened on the same
    // world, so the highlight has to come from the "Thai" choice and not from a first opening.
    p.world.step(kFrame);
    EXPECT_FALSE(p.popup->activeSelf());
    p.open();
    EXPECT_EQ(p.highlighted(), std::vector<std::string>{"Thai"});
    EXPECT_EQ(p.store.currentLanguage(), engine::SupportedLanguages::Thai);
}

TEST(ChangeLanguages, ANameThatIsNoLanguageChangesNothing) {
    Panel p;
    p.open();
    // Called directly because press() would find no button of this name and click nothing, leaving
    // the rejection untested.
    p.panel().OnButtonClick("Klingon");
    p.world.step(kFrame);
    // These are the values the first opening left: "true", 6 and -1. An accepted choice would have
    // changed all three, as Thai does with "false", 26 and 36.
    EXPECT_EQ(p.prefs.getString(ChangeLanguages::kFirstTimeKey), "true");
    EXPECT_EQ(p.prefs.getInt(ChangeLanguages::kLanguageNumberKey), 6);
    EXPECT_EQ(p.prefs.getInt(engine::TextStore::kSaveKey), -1);
    EXPECT_EQ(p.highlighted(), std::vector<std::string>{"Afrikaans"});
    EXPECT_EQ(p.title->text, "Play");
}

}  // namespace
