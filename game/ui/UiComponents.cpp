/*
 * Puts seven interface components into the engine's shared component registry, each under a string
 * equal to its class name, then hands over to registerPageTweenClasses(), so that one call of
 * registerUiComponents() covers both groups.
 */
#include "game/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/ButtonClickEffect.h"
#include "game/ui/ChangeLanguages.h"
#include "game/ui/PageTweenClasses.h"
#include "game/ui/PingPongAnim.h"
#include "game/ui/ScrollContent.h"
#include "game/ui/TextLocalisation.h"
#include "game/ui/TypeWriter.h"

namespace game {

void registerUiComponents() {
    engine::ComponentRegistry& r = engine::componentRegistry();
    r.add<ButtonClickEffect>("ButtonClickEffect");
    r.add<PingPongAnim>("PingPongAnim");
    r.add<TypeWriter>("TypeWriter");
    r.add<ScrollContent>("ScrollContent");
    r.add<ChangeLanguages>("ChangeLanguages");
    r.add<LangButtonCount>("LangButtonCount");
    r.add<TextLocalisation>("TextLocalisation");
    registerPageTweenClasses();
}

}  // namespace game
