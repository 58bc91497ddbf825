#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/state/CashUpdateManager.h"
#include "game/state/RS_SetPrefsHash.h"
#include "game/ui/TweenHandler.h"

namespace game {

void registerGameComponents() {
    engine::ComponentRegistry& r = engine::componentRegistry();
    r.add<CashUpdateManager>("CashUpdateManager");
    r.add<RS_SetPrefsHash>("RS_SetPrefsHash");
    r.add<TweenHandler>("TweenHandler");
}

}  // namespace game
