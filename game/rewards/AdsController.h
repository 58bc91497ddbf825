#pragma once
// The consent gate in front of the advertising facade: the networks start only once the player
// has answered the consent question; until then the consent popup is shown.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}

namespace game {

class AdsController : public engine::Component {
public:
    static inline engine::Handle<AdsController> instance;

    engine::Handle<engine::GameObject> GDPRPopup;

    static void describe(engine::TypeBuilder<AdsController>& t);

    void onCreate() override;

    void InitializeAds();
    // Shows an interstitial with nothing to do when it closes.
    void InterstitialBtnClicked();
    // The popup's answers: store the choice, then start the facade.
    void ConsentAccepted();
    void ConsentDeclined();
};

}  // namespace game
