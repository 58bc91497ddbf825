/*
 * Turns button names into page changes through one constant table. A click refreshes the coin
 * labels, looks its name up, and applies whichever of mode, remembered page and shown page the row
 * sets. Showing a page first sends out and shrinks all the pages, then restores the one asked for.
 * The remembered page is static, so it outlives the component, and start-up uses the same click
 * path as the buttons.
 */
#include "game/screens/MenuHandler.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "game/screens/PageAnimHandler.h"
#include "game/state/CashUpdateManager.h"
#include "game/state/PrefStore.h"
#include "game/state/SoundManager.h"
#include "game/state/StaticVariables.h"

namespace game {
namespace {

// What a button does to the menu: the page it opens, the mode it records and the page it
// leaves to come back to.
struct PageStep {
    std::string_view button;
    std::optional<MenuHandler::PageMode> mode;
    std::optional<int> page;
    std::optional<int> returnTo;
};

using Mode = MenuHandler::PageMode;
// An empty column leaves that piece of state alone. Btn_Settings remembers page 1; Btn_Rate then
// shows page 9 without touching that, so Check_EnablePage leads back to 1. The FreeCash rows are
// wholly empty: they change no page but count as known names, so they are not logged.
constexpr std::array kSteps{
    PageStep{"Btn_Back_To_Menu", Mode::MENU, 0, std::nullopt},
    PageStep{"Btn_Settings", Mode::SETTING, 1, 1},
    PageStep{"Btn_LevelSelect", Mode::LEVELSELECT, 4, 4},
    PageStep{"Btn_Play", Mode::UPGRADE, 5, 5},
    PageStep{"Btn_LSBack", Mode::UPGRADE, 5, std::nullopt},
    PageStep{"Btn_Rate", std::nullopt, 9, std::nullopt},
    PageStep{"Btn_RateYes", std::nullopt, 10, std::nullopt},
    PageStep{"Btn_RateNo", std::nullopt, 1, std::nullopt},
    PageStep{"Btn_BonusClaim", std::nullopt, 1, std::nullopt},
    PageStep{"FreeCash_Btn", std::nullopt, std::nullopt, std::nullopt},
    PageStep{"FreeCash_Back", std::nullopt, std::nullopt, std::nullopt},
};

}  // namespace

void MenuHandler::describe(engine::TypeBuilder<MenuHandler>& t) {
    t.field("Pages_UI", &MenuHandler::Pages_UI);
    t.field("Current_Page", &MenuHandler::Current_Page);
    t.field("DoubleReward_UI", &MenuHandler::DoubleReward_UI);
    t.method("OnBtnClick", &MenuHandler::OnBtnClick);
    t.method("Enable_UI_Page", &MenuHandler::Enable_UI_Page);
    t.method("Check_EnablePage", &MenuHandler::Check_EnablePage);
}

void MenuHandler::onCreate() {
    Instance = handle<MenuHandler>();
    engine::setActive(DoubleReward_UI, false);
}

void MenuHandler::onStart() {
    prefstore::setString(kSoundKey, kSoundOn);
    // The flag works once: it is cleared after opening the gun page, so the next start opens on
    // the menu page unless it is set again.
    if (StaticVariables::Is_ShowGuns) {
        OnBtnClick("Btn_Play");
        StaticVariables::Is_ShowGuns = false;
    } else {
        OnBtnClick("Btn_Back_To_Menu");
        // The Btn_Back_To_Menu row has no page to remember, so the static value from an earlier
        // visit has to be reset here.
        _iPackIndex = 0;
    }
    if (CashUpdateManager* cash = CashUpdateManager::Instance.get()) cash->UpdateCash();
}

void MenuHandler::OnBtnClick(const std::string& Btn_Name) {
    // Runs before the lookup, so even a name without a row refreshes the coins.
    if (CashUpdateManager* cash = CashUpdateManager::Instance.get()) cash->UpdateCash();
    for (const PageStep& step : kSteps) {
        if (step.button != Btn_Name) continue;
        if (step.mode) Current_Page = *step.mode;
        if (step.returnTo) _iPackIndex = *step.returnTo;
        if (step.page) Enable_UI_Page(*step.page);
        return;
    }
    engine::log::debug("MenuHandler:: no page for " + Btn_Name);
}

void MenuHandler::Enable_UI_Page(int iPackIndex) {
    for (const engine::Handle<engine::GameObject>& page : Pages_UI) {
        engine::GameObject* o = page.get();
        if (o == nullptr) continue;
        // The page about to be shown is sent out as well, so its hiding call always comes before
        // its showing call below.
        if (PageAnimHandler* anim = o->getComponent<PageAnimHandler>()) anim->Call_TweenOut();
        o->transform().setLocalScale(glm::vec3(0.0f));
    }
    // The negative test must come first: cast to size_t, -1 would become a huge index. By now the
    // pages are already out, so a bad number leaves none showing.
    if (iPackIndex < 0 || static_cast<std::size_t>(iPackIndex) >= Pages_UI.size()) return;
    engine::GameObject* shown = Pages_UI[static_cast<std::size_t>(iPackIndex)].get();
    if (shown == nullptr) return;
    shown->transform().setLocalScale(glm::vec3(1.0f));
    if (PageAnimHandler* anim = shown->getComponent<PageAnimHandler>()) anim->Call_TweenIn();
}

void MenuHandler::Check_EnablePage() {
    Enable_UI_Page(_iPackIndex);
}

}  // namespace game
