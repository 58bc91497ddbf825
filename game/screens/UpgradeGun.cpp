/*
 * Decides whether the shop opens on a hint or on its normal page. SetText compares the
 * unlocked-level count with a table and checks the matching hint's stored flag. A due hint swaps
 * in its text and picture, writes its gun into UpgradeManager::carIndex and has a live shop
 * redraw; otherwise the panel deactivates itself. OkayBtnClicked clears the flag and gives the
 * page back.
 */
#include "game/screens/UpgradeGun.h"

#include <array>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "game/screens/UpgradeManager.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/PrefStore.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

// `gun` is the 0-based shop index, one below the number in the key: "gunhint2" puts gun 1 on show.
struct Hint {
    int levelsUnlocked;
    const char* key;
    int gun;
};

// Hint k (0-based) uses txt(k + 1) and spr(k + 1).
constexpr std::array<Hint, 4> kHints{{
    {5, "gunhint2", 1},
    {9, "gunhint3", 2},
    {13, "gunhint4", 3},
    {17, "gunhint5", 4},
}};

}  // namespace

void UpgradeGun::describe(engine::TypeBuilder<UpgradeGun>& t) {
    t.field("txt1", &UpgradeGun::txt1);
    t.field("txt2", &UpgradeGun::txt2);
    t.field("txt3", &UpgradeGun::txt3);
    t.field("txt4", &UpgradeGun::txt4);
    t.field("spr1", &UpgradeGun::spr1);
    t.field("spr2", &UpgradeGun::spr2);
    t.field("spr3", &UpgradeGun::spr3);
    t.field("spr4", &UpgradeGun::spr4);
    t.field("virusImg", &UpgradeGun::virusImg);
    t.field("upgradePage", &UpgradeGun::upgradePage);
    t.method("SetText", &UpgradeGun::SetText);
    t.method("OkayBtnClicked", &UpgradeGun::OkayBtnClicked);
}

// The count must match exactly: 5 gives "gunhint2", 6 gives an empty string.
std::string UpgradeGun::hintKeyFor(int levelsUnlocked) {
    for (const Hint& h : kHints) {
        if (h.levelsUnlocked == levelsUnlocked) return h.key;
    }
    return {};
}

void UpgradeGun::onCreate() {
    instance = handle<UpgradeGun>();
    for (const Hint& h : kHints) {
        // Only absent flags are written, so a hint dismissed with "false" stays dismissed.
        if (!prefstore::hasKey(h.key)) prefstore::setString(h.key, "true");
    }
}

void UpgradeGun::onStart() {
    SetText();
}

void UpgradeGun::SetText() {
    const std::array<const engine::Handle<engine::GameObject>*, 4> labels{&txt1, &txt2, &txt3,
                                                                          &txt4};
    const std::array<const std::string*, 4> pictures{&spr1, &spr2, &spr3, &spr4};
    const int unlocked = GameEnumsManager::LevelsUnlocked();
    for (std::size_t k = 0; k < kHints.size(); ++k) {
        const Hint& h = kHints[k];
        // Any stored value other than "true" suppresses the hint, while an absent flag counts as
        // due.
        if (unlocked != h.levelsUnlocked || prefstore::getString(h.key, "true") != "true") continue;
        for (std::size_t other = 0; other < labels.size(); ++other) {
            engine::setActive(*labels[other], other == k);
        }
        if (engine::Image* picture = virusImg.get()) picture->sprite = *pictures[k];
        // The page is authored shown, so its buttons take taps from the first frame when no
        // hint is due; a hint keeps it out of the way until OK.
        engine::setActive(upgradePage, false);
        // Must precede ShowGunOnShow, which takes the gun to draw from carIndex.
        UpgradeManager::carIndex = h.gun;
        engine::log::info("UpgradeGun:: hint " + std::string(h.key));
        // The panel sits over the shop: the gun it names is the one behind it.
        if (UpgradeManager* shop = UpgradeManager::Instance.get()) shop->ShowGunOnShow();
        return;
    }
    engine::setActive(upgradePage, true);
    gameObject().setActive(false);
}

void UpgradeGun::OkayBtnClicked() {
    SoundManager::clickIfPresent();
    const std::string key = hintKeyFor(GameEnumsManager::LevelsUnlocked());
    if (!key.empty()) prefstore::setString(key, "false");
    engine::setActive(upgradePage, true);
    gameObject().setActive(false);
}

}  // namespace game
