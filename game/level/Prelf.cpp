/*
 * Runs the second-chance offer to one of three ends: the bar empties, the player declines, or the
 * reward arrives. The first two leave through loadFailScreen; the reward tops up the clock or the
 * magazine and hands over to the level controller. Each end clears isPrelf, which stops the
 * countdown.
 */
#include "game/level/Prelf.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "game/level/GameManager.h"
#include "game/level/TimerScript.h"
#include "game/state/SceneLoads.h"
#include "game/state/Scenes.h"
#include "game/state/SoundManager.h"
#include "game/weapon/genericShooter.h"

namespace game {

namespace {

constexpr float kExtraSeconds = 15.0f;
constexpr int kExtraBullets = 3;

}  // namespace

void Prelf::describe(engine::TypeBuilder<Prelf>& t) {
    t.field("isPrelf", &Prelf::isPrelf);
    t.field("progressbar", &Prelf::progressbar);
    t.method("PreLfSuccessEvent", &Prelf::PreLfSuccessEvent);
    t.method("NoThanksBtnClicked", &Prelf::NoThanksBtnClicked);
}

void Prelf::onCreate() {
    instance = handle<Prelf>();
}

void Prelf::onEnable() {
    isPrelf = true;
}

void Prelf::onUpdate() {
    if (!isPrelf) return;
    engine::Image* bar = progressbar.get();
    if (bar == nullptr) return;  // nothing runs out: the page waits for an answer
    // A full bar loses a quarter of its fill per second: a 0.1 s frame takes 0.025.
    bar->fillAmount -= world().time().deltaTime / kOfferSeconds;
    if (bar->fillAmount <= 0.0f) {
        // Cleared before leaving, so a further update cannot ask for the fail screen again.
        isPrelf = false;
        loadFailScreen();
    }
}

void Prelf::PreLfSuccessEvent() {
    isPrelf = false;
    if (engine::Image* bar = progressbar.get()) bar->fillAmount = 1.0f;  // full for a later offer
    GameManager* level = GameManager::Instance.get();
    TimerScript* clock = TimerScript::myScript.get();
    // The gun branch also runs when there is no controller to tell how the level was lost.
    if (level != nullptr && level->isfailedWithTimer) {
        if (clock != nullptr) clock->TimeInSec = kExtraSeconds;
    } else if (genericShooter* gun = genericShooter::Instance.get()) {
        gun->currentammo = kExtraBullets;
    }
    // The clock restarts after any kind of loss, even if no controller is found below.
    if (clock != nullptr) clock->TimerCanRun = true;
    if (level == nullptr) {
        engine::log::warn("Prelf:: second chance with no level controller");
        return;
    }
    // The controller brings the controls back, both clocks up to date and the full refill.
    level->PreLfSuccessEvent();
}

void Prelf::NoThanksBtnClicked() {
    SoundManager::clickIfPresent();
    isPrelf = false;
    loadFailScreen();
}

void Prelf::loadFailScreen() {
    if (GameManager* level = GameManager::Instance.get()) {
        level->loadFailScreen();
    } else {
        scenes::load(world(), scenes::kLevelFail);
    }
}

}  // namespace game
