/*
 * Enters the prop components in the engine's registry, pairing each type with a string name. The
 * names are separate from the C++ identifiers, so renaming a class leaves its registered name as
 * it was until the string is changed too. A new prop component needs both its include and an add
 * call here.
 */
#include "game/props/PropComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/props/AirConFan.h"
#include "game/props/BarrigadeRotate.h"
#include "game/props/BottlesMove.h"
#include "game/props/BottlesThrowLeft.h"
#include "game/props/BottlesThrowRight.h"
#include "game/props/CharRotate.h"
#include "game/props/DoorsDrag.h"
#include "game/props/DroneAction.h"
#include "game/props/DroneMovement.h"
#include "game/props/FlyScript.h"
#include "game/props/Lightflicker.h"
#include "game/props/MoveHereThere.h"
#include "game/props/MoveObject.h"
#include "game/props/RandomMovement.h"
#include "game/props/RotateObject.h"
#include "game/props/SelfDestroy.h"
#include "game/props/WheelMoveRotate.h"

namespace game {

// Must run before anything looks these components up by name in the registry.
void registerPropComponents() {
    engine::ComponentRegistry& r = engine::componentRegistry();
    r.add<MoveObject>("MoveObject");
    // Registered separately although it inherits all its behaviour from MoveObject, so that both
    // names can be used.
    r.add<BoxDoorMove>("BoxDoorMove");
    r.add<BarrigadeRotate>("BarrigadeRotate");
    r.add<DoorsDrag>("DoorsDrag");
    r.add<DroneAction>("DroneAction");
    r.add<DroneMovement>("DroneMovement");
    r.add<MoveHereThere>("MoveHereThere");
    r.add<WheelMoveRotate>("WheelMoveRotate");
    r.add<BottlesMove>("BottlesMove");
    r.add<BottlesThrowLeft>("BottlesThrowLeft");
    r.add<BottlesThrowRight>("BottlesThrowRight");
    r.add<RotateObject>("RotateObject");
    r.add<AirConFan>("AirConFan");
    r.add<FlyScript>("FlyScript");
    r.add<RandomMovement>("RandomMovement");
    r.add<Lightflicker>("Lightflicker");
    r.add<CharRotate>("CharRotate");
    r.add<SelfDestroy>("SelfDestroy");
}

}  // namespace game
