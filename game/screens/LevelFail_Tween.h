#pragma once
// The fail screen's reason line: the countdown text once any level of this run ran out of time,
// the other text otherwise.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class LevelFail_Tween : public engine::Component {
public:
    engine::Handle<engine::Text> Fail_Condition;
    // Entry 0 for a loss by the countdown, entry 1 for any other loss.
    std::vector<std::string> MyCondText;

    static void describe(engine::TypeBuilder<LevelFail_Tween>& t);

    // A missing entry is logged and leaves the label as authored.
    void onCreate() override;
};

}  // namespace game
