/*
 * Decides between starting the ad networks and asking for consent. InitializeAds checks whether an
 * answer is recorded, and both popup answers store theirs and go back through it, so starting the
 * facade and hiding the popup happen in one place.
 */
#include "game/rewards/AdsController.h"

#include "engine/ads/Ads.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace game {

void AdsController::describe(engine::TypeBuilder<AdsController>& t) {
    t.field("GDPRPopup", &AdsController::GDPRPopup);
    t.method("InitializeAds", &AdsController::InitializeAds);
    t.method("InterstitialBtnClicked", &AdsController::InterstitialBtnClicked);
    t.method("ConsentAccepted", &AdsController::ConsentAccepted);
    t.method("ConsentDeclined", &AdsController::ConsentDeclined);
}

void AdsController::onCreate() {
    instance = handle<AdsController>();
}

void AdsController::InitializeAds() {
    engine::Ads* ads = engine::Ads::find(world());
    engine::GameObject* popup = GDPRPopup.get();
    // The test is that an answer exists, not which one it was.
    if (ads != nullptr && ads->consentRecorded()) {
        ads->initialize();
        if (popup != nullptr) popup->setActive(false);
    } else if (popup != nullptr) {
        popup->setActive(true);
    }
}

void AdsController::InterstitialBtnClicked() {
    if (engine::Ads* ads = engine::Ads::find(world())) ads->showInterstitial();
}

void AdsController::ConsentAccepted() {
    if (engine::Ads* ads = engine::Ads::find(world())) ads->recordConsent(true);
    // The answer has to be recorded before this call, which reads it back to choose between
    // starting and asking.
    InitializeAds();
}

void AdsController::ConsentDeclined() {
    if (engine::Ads* ads = engine::Ads::find(world())) ads->recordConsent(false);
    InitializeAds();
}

}  // namespace game
