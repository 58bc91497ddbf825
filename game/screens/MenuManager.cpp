/*
 * Runs the main menu as a set of pages switched on and off by button name. On a first start
 * control goes from the name page through ConfirmPlayerName to the doctor's page, and
 * ConfirmDoctor then opens the menu page. The stored ShowDoctor count decides between that path
 * and opening the menu at once. Either path reports the menu page to ORVENConfigs, if it is there,
 * when the menu page opens.
 */
#include "game/screens/MenuManager.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Saturating.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "game/remote/ORVENConfigs.h"
#include "game/remote/ORVENMoreGames.h"
#include "game/rewards/Records.h"
#include "game/screens/LevelCompleteManager.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/SceneLoads.h"
#include "game/state/Scenes.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {}  // namespace

void MenuManager::describe(engine::TypeBuilder<MenuManager>& t) {
    t.field("MenuPage", &MenuManager::MenuPage);
    t.field("SettingPage", &MenuManager::SettingPage);
    t.field("doctor_PlayernameObj", &MenuManager::doctor_PlayernameObj);
    t.field("inputTxt", &MenuManager::inputTxt);
    t.field("warningText", &MenuManager::warningText);
    t.field("doctorsPage", &MenuManager::doctorsPage);
    t.field("playerNameTxt", &MenuManager::playerNameTxt);
    t.field("totalCoinsTxt", &MenuManager::totalCoinsTxt);
    t.field("AchievementsPage", &MenuManager::AchievementsPage);
    t.field("LeaderboardPage", &MenuManager::LeaderboardPage);
    t.field("namePlaceholder", &MenuManager::namePlaceholder);
    t.method("OnButtonClicK", &MenuManager::OnButtonClicK);
    t.method("NameTyped", &MenuManager::NameTyped);
}

void MenuManager::onCreate() {
    Instance = handle<MenuManager>();
    // The loading page belongs to ORVENConfigs, not to this scene, so it has to be switched off
    // from here once the menu exists.
    if (ORVENConfigs* c = ORVENConfigs::instance.get()) engine::setActive(c->loadingPage, false);
    // Zero means the introduction has not been confirmed yet; any other count skips it.
    if (GameEnumsManager::ShowDoctor() != 0) {
        engine::setActive(MenuPage, true);
        ORVENConfigs::ifLive(&ORVENConfigs::RunActions, ORVENConfigs::Pagetype::menu, 0, 0);
    } else {
        // First start: the menu page is reported once the doctor's page is confirmed.
        engine::setActive(doctor_PlayernameObj, true);
    }
    LevelCompleteManager::restartMenuMusicIfBack();
}

void MenuManager::onStart() {
    // What was bought or collected since (guns, coins) may have earned an achievement.
    records::checkProgress(world());
    if (engine::Text* label = totalCoinsTxt.get()) {
        label->text = std::to_string(GameEnumsManager::TotalCoins());
    }
}

void MenuManager::OnButtonClicK(const std::string& btnName) {
    SoundManager::clickIfPresent();
    if (btnName == "PlayBtn") {
        scenes::load(world(), scenes::kLevelSelection);
        ORVENMoreGames::ifLive(&ORVENMoreGames::DisableRandomMGIcon);
    } else if (btnName == "SettingsBtn") {
        engine::setActive(MenuPage, false);
        engine::setActive(SettingPage, true);
        ORVENMoreGames::ifLive(&ORVENMoreGames::DisableRandomMGIcon);
    } else if (btnName == "Settings_BackBtn") {
        engine::setActive(MenuPage, true);
        engine::setActive(SettingPage, false);
    } else if (btnName == "RateUsBtn") {
        ORVENConfigs::ifLive(&ORVENConfigs::RateOurGame);
    } else if (btnName == "AchievementBtn") {
        // The game keeps its own records: the list opens here, not on a games service.
        engine::setActive(MenuPage, false);
        engine::setActive(AchievementsPage, true);
    } else if (btnName == "LeaderboardBtn") {
        engine::setActive(MenuPage, false);
        engine::setActive(LeaderboardPage, true);
    } else if (btnName == "Achievements_BackBtn" || btnName == "Leaderboard_BackBtn") {
        // Both back buttons share this branch and close both record pages, so it need not know
        // which one was open.
        engine::setActive(AchievementsPage, false);
        engine::setActive(LeaderboardPage, false);
        engine::setActive(MenuPage, true);
    } else if (btnName == "MoreGamesBtn" || btnName == "Settings_MoreGamesBtn") {
        ORVENConfigs::ifLive(&ORVENConfigs::ShowMoreGames);
    } else if (btnName == "Settings_LanguageBtn") {
        ORVENConfigs::ifLive(&ORVENConfigs::OpenLocalizePopup);
    } else if (btnName == "Settings_ShareBtn") {
        ORVENConfigs::ifLive(&ORVENConfigs::ShareOurGame);
    } else if (btnName == "Doctor_playerNameOkayBtn") {
        ConfirmPlayerName();
    } else if (btnName == "Doctors_OkayBtn") {
        ConfirmDoctor();
    }
    // "Ruvel_Logo" and every other name: the click only.
}

void MenuManager::ConfirmPlayerName() {
    const engine::TextInput* input = inputTxt.get();
    // A view, not a copy: it has to be used before the text it points into changes. A missing
    // input field gives an empty view and so ends in the warning below.
    const std::string_view name =
        input != nullptr ? engine::utf8::trimBlank(input->text) : std::string_view{};
    // A refused name stores nothing and leaves the name page open for another try.
    if (!engine::utf8::hasVisibleCharacter(name)) {
        engine::setActive(warningText, true);
        return;
    }
    GameEnumsManager::PlayerName(name);
    // The comma is for the label only. Typing "  Ana " stores "Ana" and shows "Ana,".
    if (engine::Text* label = playerNameTxt.get()) label->text = std::string(name) + ",";
    // The menu page stays off here; it waits for ConfirmDoctor.
    engine::setActive(doctorsPage, true);
    engine::setActive(doctor_PlayernameObj, false);
}

void MenuManager::ConfirmDoctor() {
    engine::setActive(doctorsPage, false);
    engine::setActive(MenuPage, true);
    // The report that onCreate held back on a first start.
    ORVENConfigs::ifLive(&ORVENConfigs::RunActions, ORVENConfigs::Pagetype::menu, 0, 0);
    // Going from 0 to 1 is what ends the first start. A player who leaves after typing a name but
    // before this point gets the whole introduction again next time, although the name is already
    // stored. The saturating add keeps a very high count at its limit instead of overflowing.
    GameEnumsManager::ShowDoctor(engine::saturatingAdd(GameEnumsManager::ShowDoctor(), 1));
}

void MenuManager::NameTyped() {
    const engine::TextInput* input = inputTxt.get();
    // A missing input field counts as empty, so the hint stays on.
    engine::setActive(namePlaceholder, input == nullptr || input->text.empty());
}

}  // namespace game
