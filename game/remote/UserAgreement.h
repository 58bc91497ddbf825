#pragma once
// The user agreement page of the first screen, shown until the player accepts: links to the
// privacy policy and the licence agreement, two tick boxes that only show and hide their marks,
// and a button to continue as a guest, which records the acceptance and moves on to the welcome
// bonus or the next scene.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class UserAgreement : public engine::Component {
public:
    engine::Handle<engine::GameObject> PPTick;  // the privacy-policy box's mark
    engine::Handle<engine::GameObject> UATick;  // the agreement box's mark
    // Taps on each box, from 1: an odd count hides its mark, an even one shows it.
    int num = 1;
    int num2 = 1;

    static void describe(engine::TypeBuilder<UserAgreement>& t);

    // Accepting does not depend on the tick boxes.
    void GuestBtnClicked();
    void Checkbox_PP();
    void Checkbox_UA();
    void PPClicked();
    void AgreementClicked();
    // This game has no social login or language choice on this page: both do nothing.
    void FbLoginBtnClicked() {}
    void LanguagesBtnClicked() {}
};

}  // namespace game
