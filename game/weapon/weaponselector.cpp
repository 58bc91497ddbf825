/*
 * Brings out one gun for the level and keeps the on-screen counts in step with it. Starting hides
 * the guns, takes the gun index from the level controller and runs a timed swap that retracts the
 * old gun and readies the new one. From then on the update polls plain fields: the magazine count,
 * the grenade count and the hide flag. The sequences talk to guns by message alone, look each gun
 * up again after a wait and treat a missing one as nothing to do.
 */
#include "game/weapon/weaponselector.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"

namespace game {

// `currentWeapon` and `grenade` are registered, yet onStart overwrites both, so values set here
// before the start do not last.
void weaponselector::describe(engine::TypeBuilder<weaponselector>& t) {
    t.field("currentWeapon", &weaponselector::currentWeapon);
    t.field("Weapons", &weaponselector::Weapons);
    t.field("WeaponsAmmo", &weaponselector::WeaponsAmmo);
    t.field("grenade", &weaponselector::grenade);
    t.field("selectInterval", &weaponselector::selectInterval);
    t.field("nextselect", &weaponselector::nextselect);
    t.field("switchsound", &weaponselector::switchsound);
    t.field("myaudioSource", &weaponselector::myaudioSource);
    t.field("ammotext", &weaponselector::ammotext);
    t.field("grenadetext", &weaponselector::grenadetext);
    t.field("AIM", &weaponselector::AIM);
    t.method("showAIM", &weaponselector::showAIM);
    t.method("selectWeapon", &weaponselector::selectWeapon);
    t.method("playSwithSound", &weaponselector::playSwithSound);
}

// With 5 guns the indices 0 to 4 pass; a negative one is refused before the cast to unsigned.
bool weaponselector::hasGun(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < Weapons.size();
}

// Null means either an index out of range or a gun object that is gone; callers test for it and do
// not tell the two apart.
engine::GameObject* weaponselector::gun(int index) const {
    return hasGun(index) ? Weapons[static_cast<std::size_t>(index)].get() : nullptr;
}

void weaponselector::onCreate() {
    Instance = handle<weaponselector>();
}

void weaponselector::onStart() {
    for (const auto& w : Weapons) {
        if (engine::GameObject* o = w.get()) o->setActive(false);
    }
    grenade = 10;
    currentWeapon = GameManager::Gun_Present;
    canswitch = true;
    HaveWeapons.assign(Weapons.size(), true);
    // Filled only when empty, so reserves authored or added by InitCurrentWeaponAmmo before the
    // start are kept.
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);

    if (!hasGun(currentWeapon) || gun(currentWeapon) == nullptr) {
        const std::string why = "gun " + std::to_string(currentWeapon) + " is not one of the " +
                                std::to_string(Weapons.size()) + " guns of the player";
        // Switched off before reporting, and the return skips selectWeapon, so no gun comes out.
        setEnabled(false);
        if (GameManager* level = GameManager::Instance.get()) {
            level->abortLevel(why);
        } else {
            engine::log::error("weaponselector:: " + why);
        }
        return;
    }
    // A reserve list authored shorter than the guns would be read past its end.
    if (WeaponsAmmo.size() < Weapons.size()) WeaponsAmmo.resize(Weapons.size(), 0);
    startRoutine(selectWeapon(currentWeapon));
}

void weaponselector::onUpdate() {
    refreshAmmoLabel();
    if (currentammo <= 0) {
        // Asked again every frame while empty; the first request that comes due ends the level.
        if (GameManager* level = GameManager::Instance.get()) level->invoke("LevelFail_M", 1.0f);
    }
    if (engine::Text* label = grenadetext.get()) label->text = std::to_string(grenade);
    // The two flags differ from the request until its routine ends; `hiding_` keeps the frames in
    // between from starting further routines.
    if (hideweapons != oldhideweapons && !hiding_) {
        hiding_ = true;
        startRoutine(hideweapons ? hidecurrentWeapon(currentWeapon)
                                 : unhidecurrentWeapon(currentWeapon));
    }
}

void weaponselector::showMagazine(int bullets) {
    currentammo = bullets;
    refreshAmmoLabel();
}

void weaponselector::refreshAmmoLabel() {
    // Before the first start the reserves may not exist yet; a gun without one shows its count.
    const int reserve =
        hasGun(currentWeapon) && static_cast<std::size_t>(currentWeapon) < WeaponsAmmo.size()
            ? WeaponsAmmo[static_cast<std::size_t>(currentWeapon)]
            : 0;
    // Text is rebuilt only when a number changed. A magazine of 6 with reserve 0 shows " 6"; a
    // reserve of -1 leaves the label empty.
    if (currentammo == oldAmmo && reserve == oldTotalAmmo) return;
    oldAmmo = currentammo;
    oldTotalAmmo = reserve;
    if (engine::Text* label = ammotext.get()) {
        label->text.clear();
        if (reserve != -1) label->text.append(" ").append(std::to_string(currentammo));
    }
}

void weaponselector::InitCurrentWeaponAmmo(int amountAmmo) {
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
    if (!hasGun(currentWeapon)) return;
    WeaponsAmmo[static_cast<std::size_t>(currentWeapon)] += amountAmmo;
}

// Overwrites the reserve where InitCurrentWeaponAmmo adds to it, and does nothing until there is
// one reserve per gun.
void weaponselector::UpdateCurrentWeaponAmmo(int amountAmmo) {
    if (!hasGun(currentWeapon) || WeaponsAmmo.size() < Weapons.size()) return;
    WeaponsAmmo[static_cast<std::size_t>(currentWeapon)] = amountAmmo;
}

void weaponselector::PickAmmo(int weaponNumber, int amountAmmo) {
    if (!hasGun(weaponNumber) || WeaponsAmmo.size() < Weapons.size()) return;
    int& reserve = WeaponsAmmo[static_cast<std::size_t>(weaponNumber)];
    reserve += amountAmmo;
    if (weaponNumber != currentWeapon) return;
    // The message carries the new total, not the amount picked up: 40 in reserve plus 20 sends 60.
    if (engine::GameObject* o = gun(weaponNumber)) o->broadcastMessage("pickAmmo", reserve);
}

void weaponselector::showAIM(bool show) {
    if (engine::GameObject* crosshair = AIM.get()) crosshair->setActive(show);
}

engine::Routine weaponselector::selectWeapon(int index) {
    if (engine::GameObject* old = gun(previousWeapon)) old->sendMessage("doRetract");
    co_await engine::wait(0.5);
    // The old gun goes off before the new one comes on. When both are the same index, as when gun
    // 0 is chosen at the start, the reverse order would leave it hidden.
    if (engine::GameObject* old = gun(previousWeapon)) old->setActive(false);
    // The gun's controller is created here and starts in the next frame.
    if (engine::GameObject* next = gun(index)) {
        next->setActive(true);
        next->sendMessage("doNormal");
        previousWeapon = index;
    }
}

engine::Routine weaponselector::hidecurrentWeapon(int index) {
    if (engine::GameObject* o = gun(index)) o->sendMessage("doRetract");
    co_await engine::wait(0.15);
    if (engine::GameObject* o = gun(index)) o->setActive(false);
    // The request counts as handled only here, after the gun is off, which lets onUpdate see the
    // next change.
    oldhideweapons = hideweapons;
    hiding_ = false;
}

engine::Routine weaponselector::unhidecurrentWeapon(int index) {
    co_await engine::wait(0.15);
    if (engine::GameObject* o = gun(index)) {
        // Activated before the message, as in selectWeapon, so that the gun is live when told to
        // ready itself.
        o->setActive(true);
        o->sendMessage("doNormal");
    }
    oldhideweapons = hideweapons;
    hiding_ = false;
}

// Silent unless a clip is assigned and the source exists and is active.
void weaponselector::playSwithSound() {
    engine::AudioSource* source = myaudioSource.get();
    if (source != nullptr && switchsound && source->isActiveAndEnabled()) {
        source->playOneShot(switchsound);
    }
}

}  // namespace game
