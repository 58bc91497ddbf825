/*
 * Turns a loop type's number, or its name in any case, into the enumerator, and gives nullopt for
 * a number outside 0 to 2 or an unknown name.
 */
#include "engine/tween/TweenParams.h"

#include "engine/tween/NameMatch.h"

namespace engine {

std::optional<LoopType> loopTypeFromNumber(int number) {
    if (number < 0 || number > 2) return std::nullopt;
    return static_cast<LoopType>(number);
}

std::optional<LoopType> loopTypeFromName(std::string_view name) {
    if (sameNameIgnoringCase(name, "none")) return LoopType::None;
    if (sameNameIgnoringCase(name, "loop")) return LoopType::Loop;
    if (sameNameIgnoringCase(name, "pingPong")) return LoopType::PingPong;
    return std::nullopt;
}

}  // namespace engine
