#include "game/screens/LevelFail_Tween.h"

#include <cstddef>
#include <string>

#include "engine/log/Log.h"
#include "engine/text/TextStore.h"
#include "engine/ui/Text.h"
#include "game/state/StaticVariables.h"

namespace game {

void LevelFail_Tween::describe(engine::TypeBuilder<LevelFail_Tween>& t) {
    t.field("Fail_Condition", &LevelFail_Tween::Fail_Condition);
    t.field("MyCondText", &LevelFail_Tween::MyCondText);
}

void LevelFail_Tween::onCreate() {
    // A third text, where authored, tells a death from the two losses the design names.
    const std::size_t entry = StaticVariables::From_Death && MyCondText.size() > 2 ? 2
                              : StaticVariables::From_Timer                        ? 0
                                                                                   : 1;
    if (entry >= MyCondText.size()) {
        engine::log::warn("LevelFail_Tween:: no reason text " + std::to_string(entry) + " of " +
                          std::to_string(MyCondText.size()));
        return;
    }
    // The reasons are word ids; authored English shows as it is.
    if (engine::Text* label = Fail_Condition.get())
        label->text = engine::TextStore::wordOr(MyCondText[entry], MyCondText[entry]);
}

}  // namespace game
