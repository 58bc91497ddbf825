#pragma once
// The gun shop's hint panel: at four points of progress (5, 9, 13 and 17 levels unlocked) it
// opens over the shop once, says why the next gun helps with the levels to come, and puts that
// gun on show. Each hint has its own flag, "true" until the player dismissed it with OK.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class UpgradeGun : public engine::Component {
public:
    static inline engine::Handle<UpgradeGun> instance;

    // The panel texts, one per hint, and the pictures virusImg shows with them (sprite paths).
    engine::Handle<engine::GameObject> txt1;
    engine::Handle<engine::GameObject> txt2;
    engine::Handle<engine::GameObject> txt3;
    engine::Handle<engine::GameObject> txt4;
    std::string spr1;
    std::string spr2;
    std::string spr3;
    std::string spr4;
    engine::Handle<engine::Image> virusImg;
    engine::Handle<engine::GameObject> upgradePage;

    static void describe(engine::TypeBuilder<UpgradeGun>& t);

    // Writes the missing hint flags as "true".
    void onCreate() override;
    void onStart() override;

    // Shows the hint due at the unlocked count in place of the shop page, and puts its gun on
    // show in a live shop; with none due, shows the page and hides the panel.
    void SetText();
    // Dismisses the hint due at the unlocked count for good and shows the shop page.
    void OkayBtnClicked();

    // The flag of the hint due at `levelsUnlocked`; empty for counts without a hint.
    static std::string hintKeyFor(int levelsUnlocked);
};

}  // namespace game
