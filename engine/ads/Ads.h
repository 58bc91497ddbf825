#pragma once
// The advertising facade: one shared object, a service of the world. The game never asks
// whether an advert is ready; it asks for one and is called back exactly once per request, on
// the main loop, never inside the call that asked. While an advert is on screen the game under
// it is suspended, as a phone suspends an app behind an advert.
//
// Every request and answer is traced as an "advert" event with `action` ("request" or
// "answer"), `kind` ("interstitial" or "rewarded"), the request's `id` and, for a rewarded
// answer, `completed`.

#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Cover.h"
#include "engine/core/Overlay.h"

namespace engine {

class World;

// Shown, an advert is the game's cover (engine/core/Cover.h): the frame loop suspends the world
// under it.
class Ads : public Cover {
public:
    using InterstitialClosed = std::function<void()>;
    using RewardedDone = std::function<void(bool completed)>;

    ~Ads() override = default;

    // The facade of `world`, or null when none was installed.
    static Ads* find(World& world);

    // Starts the networks. Whether adverts asked for before are served is the facade's choice;
    // either way every request is still answered once.
    virtual void initialize() = 0;
    virtual bool isInitialized() const = 0;

    // Whether the player has answered the consent question, on this or an earlier run.
    virtual bool consentRecorded() const = 0;
    // Stores the player's answer; it outlives the run.
    virtual void recordConsent(bool granted) = 0;
    virtual bool consentGranted() const = 0;

    // A full-screen advert; `closed` (optional) runs once it is closed.
    virtual void showInterstitial(InterstitialClosed closed = {}) = 0;
    // A rewarded video; `done(true)` only when it was watched to the end.
    virtual void showRewardedVideo(RewardedDone done) = 0;

    // An advert covers the game (isShowing, from Cover): the world is not stepped meanwhile.

    // Appends what covers the screen, in drawable pixels of `screenSize`, back to front.
    virtual void drawShown(glm::ivec2 screenSize, Overlay& out) const {
        (void)screenSize;
        (void)out;
    }
};

}  // namespace engine
