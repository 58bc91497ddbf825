#pragma once
// The level complete screen's "New best!": shown when the win just played beat an earlier best
// time or shot count of its level (game/rewards/Records.h), hidden otherwise.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}

namespace game {

class NewBestBadge : public engine::Component {
public:
    engine::Handle<engine::GameObject> newBestText;

    static void describe(engine::TypeBuilder<NewBestBadge>& t);

    void onStart() override;
};

}  // namespace game
