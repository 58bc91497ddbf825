/*
 * Lights a level icon's star images from one character of the stored star string: onCreate makes
 * sure the string exists before onStart reads it, and onStart takes this icon's digit and hands it
 * to SetStars through StarCount.
 */
#include "game/screens/StarsManageLS.h"

#include <cstddef>

#include "engine/ui/Image.h"
#include "game/state/DigitString.h"
#include "game/state/PrefStore.h"
#include "game/state/StaticVariables.h"

namespace game {

void StarsManageLS::describe(engine::TypeBuilder<StarsManageLS>& t) {
    t.field("Stars", &StarsManageLS::Stars);
    t.field("LevelNo", &StarsManageLS::LevelNo);
    t.field("StarCount", &StarsManageLS::StarCount);
    t.method("SetStars", &StarsManageLS::SetStars);
}

void StarsManageLS::onCreate() {
    Instance = handle<StarsManageLS>();
    if (!prefstore::hasKey(StaticVariables::LevelStarsNew)) {
        prefstore::setString(StaticVariables::LevelStarsNew, StaticVariables::defaultStars());
    }
}

void StarsManageLS::onStart() {
    tempstars = prefstore::getString(StaticVariables::LevelStarsNew, "");
    // LevelNo counts from 1 and characters from 0, so level 1 reads character 0 and the last level
    // accepted equals the string's length.
    if (LevelNo < 1 || static_cast<std::size_t>(LevelNo) > tempstars.size()) return;
    StarCount = digits::starsAt(tempstars, LevelNo - 1);
    SetStars();
}

void StarsManageLS::SetStars() {
    for (std::size_t i = 0; i < Stars.size(); ++i) {
        engine::Image* star = Stars[i].get();
        if (star == nullptr) continue;
        bool shown = StarCount == 3 || (StarCount != 0 && i < 2);
        star->setEnabled(shown);
    }
}

}  // namespace game
