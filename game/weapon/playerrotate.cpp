/*
 * Pairs the address of each look setting with a string name for the engine's type builder, so
 * renaming a C++ member leaves the registered string as it was.
 */
#include "game/weapon/playerrotate.h"

namespace game {

void playerrotate::describe(engine::TypeBuilder<playerrotate>& t) {
    t.field("sensitivityX", &playerrotate::sensitivityX);
    t.field("aimSens", &playerrotate::aimSens);
    t.field("normalSens", &playerrotate::normalSens);
    t.field("rotationX", &playerrotate::rotationX);
    t.field("speed", &playerrotate::speed);
    t.field("smooth", &playerrotate::smooth);
    t.field("minimumX", &playerrotate::minimumX);
    t.field("maximumX", &playerrotate::maximumX);
}

}  // namespace game
