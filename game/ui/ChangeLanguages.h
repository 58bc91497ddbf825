#pragma once
// The language panel: one button per language, each named after its language in English
// ("Thai") and labelled in that language. A press makes the language current, stores it, moves
// the highlight to the pressed button and re-texts the open page.
//
// Its keys: "languagenumber" (the number last applied), "selectedLanguageButton" (the number
// of the highlighted button) and "firsttimetolang" ("true" until a language was picked, while
// the first button of the list is the highlighted one).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}

namespace game {

// On every language button: where it stands in the panel's list and which language it picks.
class LangButtonCount : public engine::Component {
public:
    std::int32_t languageButtonCount = 0;  // index in ChangeLanguages::allLanguageButtons
    std::int32_t languageNumber = 0;       // 0..29

    static void describe(engine::TypeBuilder<LangButtonCount>& t);
};

class ChangeLanguages : public engine::Component {
public:
    static constexpr std::string_view kLanguageNumberKey = "languagenumber";
    static constexpr std::string_view kSelectedButtonKey = "selectedLanguageButton";
    static constexpr std::string_view kFirstTimeKey = "firsttimetolang";

    std::vector<engine::Handle<engine::GameObject>> allLanguageButtons;
    std::string langSelectedSpr;  // sprite of the highlighted button
    std::string normalSpr;        // sprite of the others
    std::int32_t mynum = 0;       // language number of the last press
    std::int32_t btnCount = 0;    // index of the last pressed button in allLanguageButtons

    static void describe(engine::TypeBuilder<ChangeLanguages>& t);

    void onEnable() override;
    void onStart() override;

    void OnButtonClick(std::string btnName);
    void GetCurrentLanguage();
    void CloseBtnClicked();

private:
    void highlight(const engine::Handle<engine::GameObject>& button, bool selected);
    std::string pressed_;  // object name of the button being handled
};

}  // namespace game
