#pragma once
// The level's controls for either hand: with the player's left-handed setting the listed
// elements are mirrored across the screen (fire and scope to the left, pause to the right, and
// the counters that share their corners with them), and back again when it is turned off. The
// authored layout is the right-handed one; the setting is applied when the controls are created
// and on the frame after it changes (from the pause page's settings).

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class RectTransform;
}

namespace game {

class HandedLayout : public engine::Component {
public:
    std::vector<engine::Handle<engine::RectTransform>> mirrored;

    static void describe(engine::TypeBuilder<HandedLayout>& t);

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    bool isMirrored() const { return mirroredNow_; }

private:
    void apply();

    bool mirroredNow_ = false;
    std::uint64_t seen_ = 0;  // the settings revision last applied
};

}  // namespace game
