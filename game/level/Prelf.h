#pragma once
// The second-chance page: while it is shown its bar runs out in 4 s and the level fail screen
// follows, unless the player watches a rewarded video (play goes on with 15 more seconds or a
// refilled magazine) or declines first.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class Prelf : public engine::Component {
public:
    // Seconds a full bar lasts.
    static constexpr float kOfferSeconds = 4.0f;

    // The page created last; the video button's reward reaches it here.
    static inline engine::Handle<Prelf> instance;

    bool isPrelf = false;  // the bar runs
    engine::Handle<engine::Image> progressbar;

    static void describe(engine::TypeBuilder<Prelf>& t);

    void onCreate() override;
    // Every showing of the page starts the bar.
    void onEnable() override;
    void onUpdate() override;

    // The video was watched: the clock gets 15 s (a loss by time) or the magazine 3 bullets,
    // then the level controller resumes play, which refills the magazine fully.
    void PreLfSuccessEvent();
    // The decline button.
    void NoThanksBtnClicked();

private:
    // The level's way out after a loss (the fail screen, or back to the alternate menu).
    void loadFailScreen();
};

}  // namespace game
