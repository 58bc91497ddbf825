#pragma once
// The welcome bonus of the first start, offered once after the user agreement: taking it shows
// the claimed view, and its OK button pays the configuration's `WelcomeBonus` coins, records
// that the bonus was taken and moves on to the configuration's next scene.
//
// The bonus is recorded before the coins are added: should the store fail to save one of the two
// and the game stop before it catches up, the next start may be short of the bonus but never
// pays it a second time.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class WelcomeBonus : public engine::Component {
public:
    // Seconds the claimed view takes to grow to full size.
    static constexpr float kClaimedGrowSeconds = 0.5f;

    engine::Handle<engine::GameObject> bonusPopup;         // the offer
    engine::Handle<engine::GameObject> bonusClaimedPopup;  // shown once it is taken
    engine::Handle<engine::Text> description;              // authored; nothing changes it
    // Shows the configuration's amount, so the offer never promises other coins than it pays.
    engine::Handle<engine::Text> bonusAmountText;

    static void describe(engine::TypeBuilder<WelcomeBonus>& t);

    void onEnable() override;

    void TakeBounusBtn();
    // Pays at most once per install, however often it is pressed.
    void OkaybtnClicked();

    // True once the bonus was paid on this install.
    static bool taken();
};

}  // namespace game
