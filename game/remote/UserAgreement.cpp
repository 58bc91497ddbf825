/*
 * Runs the agreement page: the guest button stores the acceptance and passes control to the
 * configuration's welcome bonus step, the two links go to the configuration as well, and the tick
 * boxes change just their marks and tap counters.
 */
#include "game/remote/UserAgreement.h"

#include "engine/core/GameObject.h"
#include "game/remote/ORVENConfigs.h"
#include "game/state/PrefStore.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

// The parity is read before the count goes up: from the initial 1, the first tap hides the mark
// and leaves 2, the second shows it and leaves 3.
void toggle(int& taps, const engine::Handle<engine::GameObject>& tick) {
    engine::setActive(tick, taps % 2 == 0);
    ++taps;
}

}  // namespace

void UserAgreement::describe(engine::TypeBuilder<UserAgreement>& t) {
    t.field("PPTick", &UserAgreement::PPTick);
    t.field("UATick", &UserAgreement::UATick);
    t.method("GuestBtnClicked", &UserAgreement::GuestBtnClicked);
    t.method("Checkbox_PP", &UserAgreement::Checkbox_PP);
    t.method("Checkbox_UA", &UserAgreement::Checkbox_UA);
    t.method("PPClicked", &UserAgreement::PPClicked);
    t.method("AgreementClicked", &UserAgreement::AgreementClicked);
    t.method("FbLoginBtnClicked", &UserAgreement::FbLoginBtnClicked);
    t.method("LanguagesBtnClicked", &UserAgreement::LanguagesBtnClicked);
}

void UserAgreement::GuestBtnClicked() {
    SoundManager::clickIfPresent();
    // Stored before the bonus step runs, so the acceptance is already kept whatever that step
    // leads to.
    prefstore::setString(ORVENConfigs::useragreement, "true");
    ORVENConfigs::ifLive(&ORVENConfigs::ShowWelcomeBonusPopup);
    gameObject().setActive(false);
}

void UserAgreement::Checkbox_PP() {
    toggle(num, PPTick);
}

void UserAgreement::Checkbox_UA() {
    toggle(num2, UATick);
}

void UserAgreement::PPClicked() {
    SoundManager::clickIfPresent();
    ORVENConfigs::ifLive(&ORVENConfigs::PrivacyPolicy);
}

void UserAgreement::AgreementClicked() {
    SoundManager::clickIfPresent();
    ORVENConfigs::ifLive(&ORVENConfigs::TermsOfService);
}

}  // namespace game
