#pragma once
// On the player: shows the gun of the level, keeps the reserve per gun, shows the magazine count
// and the crosshair, and asks the level controller to fail the level one second after the
// magazine is empty.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/scene/AssetRef.h"

namespace engine {
class AudioSource;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class weaponselector : public engine::Component {
public:
    // The one created last.
    static inline engine::Handle<weaponselector> Instance;

    int currentWeapon = 0;  // index into `Weapons`
    // One per gun, in the gun shop's order.
    std::vector<engine::Handle<engine::GameObject>> Weapons;
    std::vector<bool> HaveWeapons;  // all true after start
    std::vector<int> WeaponsAmmo;   // reserve per gun; -1 hides the magazine count
    int grenade = 10;               // grenades left
    float lastGrenade = 0.0f;       // seconds since level load of the last throw
    // Seconds; authored but unused.
    float selectInterval = 2.0f;
    float nextselect = 2.0f;
    int previousWeapon = 0;  // index into `Weapons`
    engine::AssetRef<engine::AudioClip> switchsound;
    engine::Handle<engine::AudioSource> myaudioSource;
    bool canswitch = true;
    bool hideweapons = false;
    bool oldhideweapons = false;
    engine::Handle<engine::Text> ammotext;
    engine::Handle<engine::Text> grenadetext;
    // Mirrored from the gun every frame once it has started; until then no fail is asked for.
    int currentammo = 10;                    // bullets
    engine::Handle<engine::GameObject> AIM;  // the crosshair
    // Bullets last shown (magazine, reserve); -1 before the first.
    int oldAmmo = -1;
    int oldTotalAmmo = -1;

    static void describe(engine::TypeBuilder<weaponselector>& t);

    void onCreate() override;
    // A gun index outside `Weapons` is an authoring error: every gun stays hidden and the level
    // is abandoned.
    void onStart() override;
    void onUpdate() override;

    // Creates one reserve per gun when there are none, then adds `amountAmmo` to the current
    // gun's.
    void InitCurrentWeaponAmmo(int amountAmmo);
    // The level's allowance, shown from the level's first frame: the gun itself comes out only
    // half a second later and then keeps the count up to date.
    void showMagazine(int bullets);
    void UpdateCurrentWeaponAmmo(int amountAmmo);
    // Adds to a gun's reserve; the gun in hand is told its new reserve ("pickAmmo").
    void PickAmmo(int weaponNumber, int amountAmmo);
    void showAIM(bool show);
    // Retracts the gun shown, and 0.5 s later shows gun `index` and readies it.
    engine::Routine selectWeapon(int index);
    engine::Routine hidecurrentWeapon(int index);
    engine::Routine unhidecurrentWeapon(int index);
    void playSwithSound();

private:
    bool hasGun(int index) const;
    void refreshAmmoLabel();
    engine::GameObject* gun(int index) const;

    bool hiding_ = false;  // a hide or unhide is under way
};

}  // namespace game
