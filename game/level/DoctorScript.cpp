/*
 * Chooses what follows a finished level: a health card or the level selection. The choice is made
 * when the component starts, and again whenever GameManager asks through the static instance, so
 * it must give a correct result when repeated. The level number is read afresh from
 * GameEnumsManager on each call.
 */
#include "game/level/DoctorScript.h"

#include <cstddef>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/level/PopIn.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/SceneLoads.h"
#include "game/state/Scenes.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {}  // namespace

void DoctorScript::describe(engine::TypeBuilder<DoctorScript>& t) {
    t.field("caronaPopups", &DoctorScript::caronaPopups);
    t.field("bg", &DoctorScript::bg);
    t.field("levelNum", &DoctorScript::levelNum);
    t.method("ShowDoctorPopup", &DoctorScript::ShowDoctorPopup);
    t.method("CloseBtnClicked", &DoctorScript::CloseBtnClicked);
}

void DoctorScript::onEnable() {
    instance = handle<DoctorScript>();
}

void DoctorScript::onStart() {
    ShowDoctorPopup();
}

void DoctorScript::ShowDoctorPopup() {
    if (engine::GameObject* back = bg.get()) back->setActive(true);
    levelNum = GameEnumsManager::currentLevelNumber;
    // Comparing with 0 rather than 1 also catches negative odd numbers, whose remainder in C++ is
    // -1.
    if (levelNum % 2 != 0) {
        scenes::load(world(), scenes::kLevelSelection);
        return;
    }
    // Level 6 gives card 3, held at index 2. Level 0 is even and gives card 0, which the range
    // test below turns away.
    const int card = levelNum / 2;
    engine::log::info("num:" + std::to_string(card));
    engine::GameObject* shown = nullptr;
    if (card >= 1 && static_cast<std::size_t>(card) <= caronaPopups.size()) {
        shown = caronaPopups[static_cast<std::size_t>(card - 1)].get();
    }
    // Covers both a card number out of range and an entry whose object is gone.
    if (shown == nullptr) {
        engine::log::error("DoctorScript:: no card for level " + std::to_string(levelNum) + " (" +
                           std::to_string(caronaPopups.size()) + " cards)");
        scenes::load(world(), scenes::kLevelSelection);
        return;
    }
    // Only the chosen card: one left over from an earlier call would sit behind it.
    for (const engine::Handle<engine::GameObject>& other : caronaPopups) {
        if (engine::GameObject* o = other.get(); o != nullptr && o != shown) o->setActive(false);
    }
    shown->setActive(true);
    popIn(*shown);
}

void DoctorScript::CloseBtnClicked() {
    SoundManager::clickIfPresent();
    scenes::load(world(), scenes::kLevelSelection);
}

}  // namespace game
